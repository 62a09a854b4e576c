#!/usr/bin/env python3
"""`tessaly walk` end to end on the fixture book of tests/books/check: endings
and their counts, the same result for the same seed, a loop, a page with no
way on, a road found only through saved readings, --replay and what the
reader does in it, --json, and the exit statuses.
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
        # Every run ends somewhere; many go back to the quay after an ending and end again.
        self.assertEqual(out["runsEnded"], 300)
        self.assertGreater(endings[21]["count"] + endings[22]["count"], 300)
        for e in endings.values():
            self.assertGreater(e["count"], 0)
            self.assertLessEqual(e["shortest"], e["longest"])
            self.assertGreaterEqual(e["shortest"], 2)  # the hall, then the riddle
        self.assertEqual(out["loops"], 0)
        self.assertEqual(out["stuck"], 0)
        self.assertEqual(out["messages"], [])
        self.assertGreater(out["visits"]["20"], 0)
        self.assertEqual(set(out["visits"]), {"1", "2", "5", "10", "20", "21", "22"})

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

    def test_a_road_built_up_ledge_by_ledge_is_found_through_saved_readings(self):
        with Book(SOURCE + "/tests/books/walk/climb.txt") as book:
            out = report(book, "--runs", "400", "--seed", "2")
            endings = {e["paragraph"]: e for e in out["endings"]}
            self.assertEqual(sorted(endings), [30, 40])
            self.assertGreater(endings[30]["count"], 0)
            self.assertEqual(out["visits"]["29"] > 0, True)
            self.assertGreaterEqual(endings[30]["shortest"], 11)  # turns from the quay, not from the reading
            run = walk(book, "--seed", "2", "--replay", str(endings[30]["shortestRun"]))
            self.assertRegex(run.stdout.splitlines()[0], r"^run \d+: start from the reading saved in run \d+ after \d+ turns, on paragraph 2\d$")
            self.assertIn("ending 30 after", run.stdout)

    def test_replay_prints_a_run_step_by_step(self):
        out = report(CLEAN, "--runs", "20", "--seed", "5")
        ending = {e["paragraph"]: e for e in out["endings"]}[21]
        run = walk(CLEAN, "--seed", "5", "--replay", str(ending["shortestRun"]))
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertRegex(lines[0], rf"^run {ending['shortestRun']}: start (on paragraph 1|from the reading saved in run \d+ after \d+ turns, on paragraph \d+)$")
        self.assertIn(f"        ending 21 after {ending['shortest']} turns", lines)
        self.assertRegex(lines[-1], rf"^run {ending['shortestRun']}: (stopped|loop|stuck) after \d+ turns$")
        self.assertRegex(run.stdout, r'\n +\d+  20  typed "(seven|7)"  -> 21\n')

    def test_answers_are_typed_into_the_box_as_it_holds_them(self):
        # The box of "(no)" holds two characters: the reader's wrong answer,
        # "no idea", is typed as "no", which the riddle takes, so the dark
        # ending (for a wrong answer only) is never reached.
        with open(CLEAN + "/text/000-book.txt") as clean:
            text = clean.read().replace("(seven) 21 (7) 21 22", "(no) 21 22")
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
            file.write(text)
            file.flush()
            with Book(file.name) as book:
                out = report(book, "--runs", "100", "--seed", "1")
                replays = "".join(walk(book, "--seed", "1", "--replay", str(r)).stdout for r in range(1, 11))
        endings = {e["paragraph"]: e["count"] for e in out["endings"]}
        self.assertGreater(endings[21], 0)
        self.assertEqual(endings[22], 0)
        self.assertRegex(replays, r'\n +\d+  20  typed "no idea"  -> 21\n')

    def test_the_reader_looks_up_new_items_and_goes_back_to_restart_points(self):
        ledger = open(SOURCE + "/tests/books/walk/ledger.txt").read()
        written = ledger.replace(":: 5 special", ':: 5 Information\nWhat you carry: <g "Your things" 10> <G>')
        # The reader's own Information screen, and a book's written Information page that links to the item.
        for text, click in [(ledger, "ledger: Lantern"), (written, 'ledger: "Your things"')]:
            with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
                file.write(text)
                file.flush()
                with Book(file.name) as book:
                    replays = "".join(walk(book, "--seed", "1", "--replay", str(r)).stdout for r in range(1, 6))
            # The lantern, found in the hall, read about on its page from the Information page.
            self.assertRegex(replays, r"\n +\d+  20  menu: Information \(to look at Lantern\)  -> 5 \(side\)\n"
                                      rf" +\d+  5 \(side\)  {click}  -> 10 \(side\)\n")
            # After the ending, back to the only restart point, the quay, and on.
            self.assertRegex(replays, r"\n +\d+  21  menu: Restart, then <u> restart point 0  -> 1\n")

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
