#!/usr/bin/env python3
"""`tessaly walk` end to end on the fixture book of tests/books/check: endings
and their counts, the same result for the same seed, a loop, a page with no
way on, --replay and --json, and the exit statuses.
Usage: walk_test.py TESSALY SOURCE_DIR"""
import json
import shutil
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
CLEAN = SOURCE + "/tests/books/check"


def walk(book, *args):
    return subprocess.run([TESSALY, "walk", book, *args], capture_output=True, text=True)


class Book:
    """The check fixture book with another text."""

    def __init__(self, text):
        self.folder = tempfile.mkdtemp()
        self.path = self.folder + "/book"
        shutil.copytree(CLEAN, self.path, ignore=shutil.ignore_patterns("cases"))
        shutil.copy(text, self.path + "/text/000-book.txt")

    def __enter__(self):
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.folder)


def report(book, *args):
    run = walk(book, "--json", *args)
    if run.returncode != 0:
        raise AssertionError(run.stderr)
    return json.loads(run.stdout)


class WalkTest(unittest.TestCase):
    def test_every_ending_is_reached_and_counted(self):
        out = report(CLEAN, "--runs", "300", "--seed", "7")
        self.assertEqual(out["runs"], 300)
        endings = {e["paragraph"]: e for e in out["endings"]}
        self.assertEqual(sorted(endings), [21, 22])
        self.assertEqual(endings[21]["count"] + endings[22]["count"], 300)
        for e in endings.values():
            self.assertGreater(e["count"], 0)
            self.assertLessEqual(e["shortest"], e["longest"])
            self.assertGreaterEqual(e["shortest"], 2)  # the hall, then the riddle
        self.assertEqual(out["loops"], 0)
        self.assertEqual(out["stuck"], 0)
        self.assertEqual(out["messages"], [])
        self.assertGreater(out["visits"]["20"], 0)
        self.assertEqual(set(out["visits"]), {"1", "2", "10", "20", "21", "22"})

    def test_the_same_seed_gives_the_same_walk(self):
        first = report(CLEAN, "--runs", "50", "--seed", "3")
        again = report(CLEAN, "--runs", "50", "--seed", "3")
        other = report(CLEAN, "--runs", "50", "--seed", "4")
        for r in (first, again, other):
            del r["seconds"]
        self.assertEqual(first, again)
        self.assertNotEqual(first, other)

    def test_a_circle_is_reported_as_a_loop_with_its_pages(self):
        with Book(SOURCE + "/tests/books/walk/loop.txt") as book:
            out = report(book, "--runs", "40", "--steps", "60")
            self.assertGreater(out["loops"], 0)
            self.assertTrue(set(out["loopRuns"][0]["pages"]) >= {22, 23}, out["loopRuns"][0])
            text = walk(book, "--runs", "40", "--steps", "60").stdout
            self.assertRegex(text, r"run \d+ went round:.* 22 .*23|run \d+ went round:.* 23 .*22")

    def test_a_page_with_no_way_on_stops_a_run(self):
        with Book(CLEAN + "/cases/dead-end.txt") as book:
            out = report(book, "--runs", "100")
            self.assertGreater(out["stuck"], 0)
            self.assertEqual([e["paragraph"] for e in out["endings"]], [21])  # 22 is no ending now

    def test_replay_prints_a_run_step_by_step(self):
        out = report(CLEAN, "--runs", "20", "--seed", "5")
        ending = {e["paragraph"]: e for e in out["endings"]}[21]
        run = walk(CLEAN, "--seed", "5", "--replay", str(ending["shortestRun"]))
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual(lines[0], f"run {ending['shortestRun']}: start on paragraph 1")
        self.assertEqual(lines[-1], f"run {ending['shortestRun']}: ending 21 after {ending['shortest']} turns")
        self.assertRegex(run.stdout, r'\n +\d+  20  typed "(seven|7)"  -> 21\n')

    def test_no_progress_bar_when_not_on_a_terminal(self):
        run = walk(CLEAN, "--runs", "30")
        self.assertEqual(run.stderr, "")
        self.assertTrue(run.stdout.startswith("walk: 30 runs, "))

    def test_bad_arguments_exit_2_and_faults_1(self):
        for args in [[], ["--runs", "0"], ["--steps", "x"], ["--replay", "1", "--json"], ["--frobnicate"]]:
            run = subprocess.run([TESSALY, "walk", *([CLEAN] if args else []), *args], capture_output=True, text=True)
            self.assertEqual(run.returncode, 2, args)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1, (args, run.stderr))
        self.assertEqual(walk(SOURCE + "/tests/books/faults").returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
