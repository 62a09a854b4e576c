#!/usr/bin/env python3
"""`tessaly graph` end to end: the DOT of a fixture book, SVG and HTML through
Graphviz, the HTML page loaded in headless Chromium, and the message when
Graphviz is missing. Usage: graph_test.py TESSALY SOURCE_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = SOURCE + "/tests/books/check"
CHROMIUM = shutil.which("chromium")


def graph(*args, env=None):
    return subprocess.run([TESSALY, "graph", BOOK, *args], capture_output=True, text=True, env=env)


class GraphTest(unittest.TestCase):
    def test_the_dot_names_every_paragraph_and_link(self):
        run = graph()
        self.assertEqual(run.returncode, 0, run.stderr)
        dot = run.stdout
        self.assertTrue(dot.startswith('digraph "The Checked Harbour" {'))
        self.assertIn('subgraph "cluster_0" {\n    label="text/000-book.txt"', dot)
        nodes = re.findall(r'^    p(\d+) \[id="p\d+", label="([^"]*)"', dot, re.M)
        self.assertEqual([n for n, _ in nodes], ["1", "2", "5", "10", "20", "21", "22"])
        labels = dict(nodes)
        self.assertEqual(labels["20"], "20\\nThe hall")
        self.assertIn("(restart point 0)", labels["1"])
        self.assertIn("(ending)", labels["21"])
        self.assertNotIn("(ending)", labels["20"])
        edges = re.findall(r'^  p(\d+) -> p(\d+) \[(.*)\];$', dot, re.M)
        by_pair = {}
        for a, b, attrs in edges:
            by_pair.setdefault((a, b), []).append(attrs)
        self.assertEqual(by_pair[("1", "20")], ['label="Count the coins"', 'label="Walk to the hall"'])
        self.assertEqual(by_pair[("20", "21")], ['label="typed \\"seven\\""', 'label="typed \\"7\\""'])
        self.assertEqual(by_pair[("20", "22")], ['label="typed anything else"'])
        # A restart choice shows only when its point is saved: dashed; it does not shape the layout.
        self.assertEqual(by_pair[("2", "1")], ['label="The quay", style=dashed'])
        # Endings open a menu page as a side page.
        self.assertEqual(by_pair[("21", "2")], ['label="Choose a restart point", constraint=false, arrowhead=empty'])
        self.assertEqual(len(edges), 8)

    def test_svg_and_html_through_graphviz(self):
        with tempfile.TemporaryDirectory() as out:
            run = graph("-o", out + "/map.svg")
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out + "/map.svg") as f:
                svg = f.read()
            self.assertIn('<g id="p20" class="node">', svg)
            run = graph("--format", "html")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn('<g id="p20" class="node">', run.stdout)
            self.assertIn('"20":{"title":"The hall","file":"text/000-book.txt:16","text":"A riddle is cut in the stone.",'
                          '"parts":[["","A riddle is cut in the stone."]]}', run.stdout)
            # The text panel shows which words stand inside a condition.
            self.assertIn('"parts":[["","The Quay Gulls wheel over the harbour."],["if (X %0)","Your lantern is lit."],'
                          '["if (%2 = 1)","You feel uneasy."],["if (%1 x 3)","You are rich."],["else","You are poor."]]',
                          run.stdout)

    @unittest.skipIf(CHROMIUM is None, "chromium is not installed")
    def test_the_html_page_runs_in_headless_chromium(self):
        with tempfile.TemporaryDirectory() as out:
            page = out + "/map.html"
            self.assertEqual(graph("-o", page).returncode, 0)
            run = subprocess.run([CHROMIUM, "--no-sandbox", "--headless=new", "--disable-gpu", "--user-data-dir=" + out,
                                  "--dump-dom", "file://" + page + "#p20"], capture_output=True, text=True, timeout=120)
            dom = run.stdout
            # The page's script marks the body when it ran to its end, and notes any error there.
            self.assertIn('<body data-ready="yes">', dom, run.stderr[-2000:])
            self.assertIn('<h1 id="title">Paragraph 20: The hall</h1>', dom)
            self.assertIn("A riddle is cut in the stone.", dom)
            self.assertRegex(dom, r'<g id="p20" class="node chosen">')

    def test_a_missing_graphviz_is_named(self):
        env = dict(os.environ, PATH="/nonexistent")
        for args in [["--format", "svg"], ["-o", "map.html"]]:
            run = graph(*args, env=env)
            self.assertEqual(run.returncode, 2, args)
            self.assertIn("needs Graphviz's dot program", run.stderr)
            self.assertIn("apt-get install graphviz", run.stderr)
        self.assertEqual(graph(env=env).returncode, 0)

    def test_a_choice_to_an_unwritten_paragraph_is_a_broken_edge(self):
        with tempfile.TemporaryDirectory() as folder:
            book = folder + "/book"
            shutil.copytree(BOOK, book, ignore=shutil.ignore_patterns("cases"))
            with open(book + "/text/000-book.txt") as f:
                text = f.read()
            with open(book + "/text/000-book.txt", "w") as f:
                f.write(text.replace("<S (seven) 21 (7) 21 22>", '<S (seven) 21 (7) 21 22> <M "Go on" 40>'))
            run = subprocess.run([TESSALY, "graph", book], capture_output=True, text=True)
            # The book has a fault, and the map is drawn all the same.
            self.assertEqual(run.returncode, 1)
            self.assertIn("target paragraph 40 is not written", run.stderr)
            self.assertIn('  m40 [id="m40", label="40\\nmissing", shape=box, style="filled,dashed", color="#c62828"',
                          run.stdout)
            self.assertIn('  p20 -> m40 [label="Go on", color="#c62828", fontcolor="#c62828", penwidth=2];', run.stdout)

    def test_bad_arguments_exit_2_and_faults_1(self):
        for args in [["--format", "png"], ["-o"], ["--frobnicate"]]:
            run = graph(*args)
            self.assertEqual(run.returncode, 2, args)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1, (args, run.stderr))
        run = subprocess.run([TESSALY, "graph", SOURCE + "/tests/books/faults"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
