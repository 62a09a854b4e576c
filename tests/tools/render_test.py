#!/usr/bin/env python3
"""`tessaly render` end to end: its JSON for fixture pages and markup, and its
exit statuses. Usage: render_test.py TESSALY SOURCE_DIR"""
import json
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = SOURCE + "/tests/books/engine"


def render(*args, book=BOOK):
    run = subprocess.run([TESSALY, "render", "--book", book, *args], capture_output=True, text=True)
    return run


def page(*args):
    run = render(*args)
    if run.returncode != 0:
        raise AssertionError(f"exit {run.returncode}: {run.stderr}")
    return json.loads(run.stdout)


class RenderTest(unittest.TestCase):
    def test_a_story_page(self):
        out = page("--page", "2")
        kinds = [entry["kind"] for entry in out["display"]]
        self.assertEqual(kinds[:2], ["Heading", "Text"])
        self.assertEqual(out["display"][0]["text"], "The Quay")
        self.assertIn("ParagraphBreak", kinds)
        self.assertEqual(out["controls"][0], {"type": "button", "id": 5000, "label": "Walk the mole", "bold": False})
        self.assertEqual([c["kind"] for c in out["choices"]], ["M", "M", "N", "g"])
        self.assertEqual(out["choices"][2], {"kind": "N", "control": 5002, "target": 22, "item": 0})
        self.assertEqual(out["sounds"], [{"play": "STORM"}])
        self.assertIsNone(out["next"])
        self.assertIsNone(out["prev"])
        self.assertEqual(len(out["items"]), 179)
        self.assertEqual(out["restart"][7], {"saved": 1, "paragraph": 1})
        self.assertEqual(out["restart"][0], {"saved": 0, "paragraph": 20})
        self.assertEqual(out["messages"], [])

    def test_paragraph_is_page_minus_one(self):
        self.assertEqual(page("--paragraph", "1"), page("--page", "2"))

    def test_items_restart_points_and_sound_setting(self):
        out = page("--page", "6", "--set", "1=25", "--set", "4=-1", "--carry", "0", "--set", "2=2")
        texts = " ".join(e.get("text", "") for e in out["display"])
        self.assertIn("Gold:  25", texts)
        self.assertIn("Health:  -1", texts)
        self.assertIn("The gate is open now.", texts)
        self.assertIn("You carry the lantern.", texts)
        self.assertEqual(out["items"][4], [255, 255])
        restart = page("--page", "3", "--saved", "4", "--saved", "8")
        self.assertEqual([c["item"] for c in restart["choices"]], [4, 8])
        self.assertEqual(page("--page", "2", "--sound", "off")["sounds"], [])

    def test_choices_resolve_with_their_effects(self):
        take = page("--page", "2", "--choose", "5002")
        self.assertEqual(take["resolved"], {"paragraph": 22, "mode": "Follow"})
        self.assertEqual(take["items"][0], [1, 0])
        side = page("--page", "2", "--choose", "5003")
        self.assertEqual(side["resolved"], {"paragraph": 10, "mode": "Side"})
        riddle = page("--page", "22", "--choose", "4000", "--answer", "A Clock")
        self.assertEqual(riddle["resolved"]["paragraph"], 25)
        wrong = page("--page", "22", "--choose", "4000", "--answer", "a watch")
        self.assertEqual(wrong["resolved"]["paragraph"], 26)

    def test_an_answer_is_cut_at_the_boxs_limit(self):
        # The box of "(ab)" holds two characters, so "a b" is typed as "a ".
        for typed, paragraph in [("a b", 31), ("ab", 30), ("A B", 31), ("abc", 30)]:
            out = page("--markup", "<S (ab) 30 31><G> ", "--choose", "4000", "--answer", typed)
            self.assertEqual(out["resolved"], {"paragraph": paragraph, "mode": "Follow"}, typed)

    def test_a_control_not_on_the_page_exits_2_naming_the_pages_controls(self):
        cases = [
            (["--page", "2", "--choose", "5009"], "no control 5009; its controls are 5000, 5001, 5002 and 5003"),
            (["--markup", "x <G> ", "--choose", "4000"], "the page has no controls"),
            (["--page", "2", "--choose", "5002", "--choose", "5007"], "no control 5007; its controls are 5000"),
            (["--page", "2", "--choose", "5000", "--answer", "x"], "5000 is not an answer box"),
        ]
        for args, says in cases:
            run = render(*args)
            self.assertEqual(run.returncode, 2, args)
            self.assertEqual(run.stdout, "", args)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1, (args, run.stderr))
            self.assertIn(says, run.stderr, args)

    def test_one_choice_a_page(self):
        # The first choice leads out of the book and the reader stays: the
        # page has taken its choice, and the second click is ignored.
        pages = page("--markup", '<M "Far" 800> <M "Near" 30> <G> ', "--choose", "5000", "--choose", "5001")["pages"]
        self.assertEqual(pages[0]["resolved"], {"paragraph": 800, "mode": "Follow"})
        self.assertEqual(pages[1]["messages"], ["Paragraph 801 does not exist"])
        self.assertEqual(pages[1]["display"], pages[0]["display"])
        self.assertIsNone(pages[1]["resolved"])
        self.assertTrue(pages[1]["latched"])
        self.assertNotIn("latched", pages[0])

    def test_repeated_choices_replay_a_path_page_by_page(self):
        out = page("--page", "2", "--choose", "5002", "--choose", "5000")
        pages = out["pages"]
        self.assertEqual([p["page"] for p in pages], [2, 23, 2])
        self.assertEqual([p.get("resolved") for p in pages], [
            {"paragraph": 22, "mode": "Follow"}, {"paragraph": 1, "mode": "Follow"}, None])
        # Each page as the reader built it: its own text, controls and items on arrival.
        self.assertEqual(pages[1]["display"][0], {"kind": "Heading", "text": "Lantern"})
        self.assertEqual(pages[1]["controls"], [{"type": "button", "id": 5000, "label": "Back", "bold": False}])
        self.assertEqual([p["items"][0] for p in pages], [[0, 0], [1, 0], [1, 0]])
        self.assertEqual([p["sounds"] for p in pages], [[{"play": "STORM"}], [], [{"play": "STORM"}]])
        # The message boxes each build showed, on the page that showed them.
        markup = "w" * 301 + ' <M "Go" 1> <G> '
        path = page("--markup", markup, "--choose", "5000", "--choose", "5002")["pages"]
        self.assertIsNone(path[0]["page"])
        self.assertEqual(path[0]["messages"][0], "300 is Too many letters in word")
        self.assertEqual(path[1]["messages"], [])
        self.assertEqual(path[1]["page"], 2)
        self.assertEqual(path[1]["resolved"], {"paragraph": 22, "mode": "Follow"})
        self.assertEqual(path[2]["page"], 23)
        for args in [["--page", "2", "--answer", "x", "--choose", "4000"],
                     ["--page", "2", "--choose", "4000", "--answer", "x", "--answer", "y"]]:
            self.assertEqual(render(*args).returncode, 2, args)

    def test_seeded_draws_repeat(self):
        markup = '<d "Roll" (50) 100 (30) 101 102><R %1 z><G> '
        first = page("--markup", markup, "--seed", "1", "--choose", "5000")
        again = page("--markup", markup, "--seed", "1", "--choose", "5000")
        self.assertEqual(first, again)
        # Seeded with 1 the draws are 41 (for z: 41 mod 401) and 18467 (18467 mod 100 + 1 = 68).
        self.assertEqual(first["items"][1], [41, 0])
        self.assertEqual(first["resolved"], {"paragraph": 101, "mode": "Follow"})
        chance = first["choices"][0]
        self.assertEqual((chance["value"], chance["bound2"], chance["bound3"]), (50, 80, 0))

    def test_markup_is_read_exactly(self):
        out = page("--markup", "<S (dark blue) 30 31><l %99>x<G> ")
        self.assertEqual(out["controls"], [{"type": "answer", "id": 4000, "limit": 9}])
        self.assertEqual(out["choices"][0]["answers"], ["dark blue", "", ""])
        self.assertEqual(out["display"][-1], {"kind": "Text", "text": "x"})
        self.assertEqual(page("--markup", "<A 99><C><G> ")["sounds"], [{"stop": True}])

    def test_engine_messages_are_reported(self):
        out = page("--markup", "w" * 301 + " <G> ")
        self.assertEqual(out["messages"][0], "300 is Too many letters in word")

    def test_bad_arguments_exit_2_with_one_line(self):
        cases = [
            [],
            ["--page", "2", "--markup", "x"],
            ["--page", "714"],
            ["--page", "two"],
            ["--page", "2", "--set", "1"],
            ["--page", "2", "--set", "500=1"],
            ["--page", "2", "--saved", "9"],
            ["--page", "2", "--answer", "x"],
            ["--page", "2", "--sound", "loud"],
            ["--page", "2", "--frobnicate", "1"],
            ["--page", "2", "--set", "50=1"],  # the fixture has ten items
        ]
        for args in cases:
            run = render(*args)
            self.assertEqual(run.returncode, 2, args)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1, (args, run.stderr))
        with tempfile.TemporaryDirectory() as empty:
            run = render("--page", "2", book=empty + "/missing")
            self.assertEqual(run.returncode, 2)

    def test_a_faulty_book_lists_its_faults_and_exits_1(self):
        run = render("--page", "2", book=SOURCE + "/tests/books/faults")
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertRegex(run.stderr.splitlines()[0], r"^[\w./-]+:\d+: ")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
