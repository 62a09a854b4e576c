#!/usr/bin/env python3
"""`tessaly walk --readers` end to end on the crossroads book of
tests/books/readers (its README gives each reader's win rate): the win rates,
the endings, the deadliest pages, losses met by a chance with and without a
warning, the shortest win, the last fight's strengths, the same result for the
same seed, warning rows that stand for nothing, a book without endings.tsv,
and the exit statuses.
Usage: readers_test.py TESSALY SOURCE_DIR"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
CHECK = SOURCE + "/tests/books/check"
FIXTURE = SOURCE + "/tests/books/readers"


class Book:
    """The check fixture book with the crossroads text and its tables."""

    def __init__(self, endings=True, warnings=None):
        self.folder = tempfile.mkdtemp()
        self.path = self.folder + "/book"
        shutil.copytree(CHECK, self.path, ignore=shutil.ignore_patterns("cases"))
        shutil.copy(FIXTURE + "/crossroads.txt", self.path + "/text/000-book.txt")
        if endings:
            shutil.copy(FIXTURE + "/endings.tsv", self.path)
        if warnings is None:
            shutil.copy(FIXTURE + "/warnings.tsv", self.path)
        else:
            with open(self.path + "/warnings.tsv", "w") as f:
                f.write("paragraph\tchoice\thint\n" + warnings)

    def __enter__(self):
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.folder)


def readers(book, *args):
    return subprocess.run([TESSALY, "walk", book, "--readers", *args], capture_output=True, text=True)


def report(book, *args):
    run = readers(book, "--json", *args)
    if run.returncode != 0:
        raise AssertionError(run.stderr)
    out = json.loads(run.stdout)
    return out, {r["reader"]: r for r in out["readers"]}


def share(part, whole):
    return 100.0 * part / whole


class ReadersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with Book() as book:
            cls.out, cls.by = report(book, "--runs", "4000", "--seed", "5", "--fight", "20:1")

    def test_each_reader_wins_as_often_as_the_book_allows(self):
        for name, rate, within in (("random", 37.5, 3.5), ("careful", 83.3, 3.0), ("wary", 100.0, 0.0)):
            r = self.by[name]
            self.assertEqual(r["runs"], 4000)
            self.assertEqual(r["wins"] + r["losses"] + r["unended"], 4000)
            self.assertEqual(r["unended"], 0)
            self.assertAlmostEqual(share(r["wins"], r["runs"]), rate, delta=within, msg=name)

    def test_the_endings_are_counted_by_reader(self):
        endings = {name: {e["paragraph"]: e["runs"] for e in r["endings"]} for name, r in self.by.items()}
        # A random reader leaps a quarter of the time and falls climbing one time in sixteen.
        self.assertAlmostEqual(share(endings["random"][30], 4000), 31.25, delta=3.5)
        self.assertAlmostEqual(share(endings["random"][31], 4000), 31.25, delta=3.5)
        # The careful reader never drinks the poison: its 31 and 30 come only from the river.
        self.assertAlmostEqual(endings["careful"][30], endings["careful"][31], delta=200)
        self.assertEqual(endings["wary"], {21: 4000})

    def test_the_deadliest_pages_are_those_a_loss_follows(self):
        deadly = {name: {d["paragraph"]: d for d in r["deadliest"]} for name, r in self.by.items()}
        self.assertEqual(set(deadly["random"]), {1, 20, 40})
        self.assertEqual(deadly["random"][1]["through"], 4000)
        self.assertEqual(deadly["random"][1]["deaths"], self.by["random"]["losses"])
        self.assertEqual(deadly["careful"][40]["deaths"], self.by["careful"]["losses"])
        self.assertAlmostEqual(share(deadly["careful"][40]["deaths"], deadly["careful"][40]["through"]), 50, delta=5)
        self.assertEqual(deadly["wary"], {})

    def test_losses_by_chance_are_told_apart_by_the_warnings(self):
        for name in ("random", "careful"):
            r = self.by[name]
            chances = {c["choice"]: c for c in r["chanceDeaths"]}
            self.assertEqual(set(chances), {"Swim across", "Climb the rocks"})
            self.assertTrue(chances["Swim across"]["warned"])
            self.assertFalse(chances["Climb the rocks"]["warned"])
            self.assertEqual(r["unwarnedDeaths"], chances["Climb the rocks"]["deaths"])
        gambles = [(g["paragraph"], g["choice"], g["losingChance"], g["warned"]) for g in self.out["gambles"]]
        self.assertEqual(sorted(gambles), [(40, "Climb the rocks", 50, False), (40, "Swim across", 50, True)])
        self.assertEqual(self.out["stale"], [])
        self.assertEqual(self.out["unlistedEndings"], [])

    def test_the_shortest_win_and_the_fight_strengths(self):
        for name, r in self.by.items():
            self.assertEqual(r["shortestWin"]["turns"], 2, name)
            self.assertIn(r["shortestWin"]["path"], ([1, 20, 21], [1, 40, 21]))
            strengths = {s["strength"]: s["runs"] for s in r["fightStrengths"]}
            self.assertEqual(set(strengths), {5, 9})
            self.assertEqual(sum(strengths.values()), r["fightReached"])
            self.assertAlmostEqual(strengths[5], strengths[9], delta=0.1 * r["fightReached"])
        self.assertAlmostEqual(share(self.by["random"]["fightReached"], 4000), 50, delta=4)
        self.assertEqual(self.by["wary"]["fightReached"], 4000)

    def test_the_same_seed_gives_the_same_report(self):
        with Book() as book:
            first, _ = report(book, "--runs", "300", "--seed", "3")
            again, _ = report(book, "--runs", "300", "--seed", "3")
            other, _ = report(book, "--runs", "300", "--seed", "4")
        for r in (first, again, other):
            del r["seconds"]
        self.assertEqual(first, again)
        self.assertNotEqual(first, other)

    def test_one_reader_alone_and_the_text_report(self):
        with Book() as book:
            out, by = report(book, "--runs", "200", "--reader", "wary")
            self.assertEqual(list(by), ["wary"])
            text = readers(book, "--runs", "200", "--fight", "20:1").stdout
        self.assertRegex(text, r"random reader: won \d+ of 200 runs")
        self.assertIn('40 "Climb the rocks": loses 50 in 100, no warning', text)
        self.assertRegex(text, r"last fight at 20 \(item 1\): reached in \d+ runs")
        self.assertIn("shortest win: 2 turns", text)

    def test_warning_rows_that_stand_for_nothing(self):
        rows = "40\tFly across\tThe water is black and fast here.\n40\tClimb the rocks\tThe rocks are loose.\n"
        with Book(warnings=rows) as book:
            run = readers(book, "--runs", "50", "--json")
        self.assertEqual(run.returncode, 1, run.stderr)
        stale = json.loads(run.stdout)["stale"]
        self.assertEqual(len(stale), 2, stale)
        self.assertIn('warnings.tsv:2: paragraph 40 has no chance choice "Fly across"', stale[0])
        self.assertIn('warnings.tsv:3: the words "The rocks are loose." are not on paragraph 40', stale[1])
        self.assertIn("warnings.tsv:2:", run.stderr)
        with Book(warnings="forty\tSwim across\n") as book:
            run = readers(book, "--runs", "50")
        self.assertEqual(run.returncode, 1)
        self.assertIn("warnings.tsv:2: needs a paragraph number", run.stderr)

    def test_a_book_without_endings_tsv_counts_every_ending_a_loss(self):
        with Book(endings=False) as book:
            out, by = report(book, "--runs", "200")
        self.assertEqual(out["unlistedEndings"], [21, 30, 31])
        for r in by.values():
            self.assertEqual(r["wins"], 0)
            self.assertEqual(r["losses"], 200)

    def test_bad_arguments(self):
        with Book() as book:
            for args in (["--runs", "0"], ["--fight", "20"], ["--reader", "bold"], ["--bogus"], [book]):
                run = readers(book, *args)
                self.assertEqual(run.returncode, 2, args)
                self.assertIn("usage:", run.stderr)
        alone = subprocess.run([TESSALY, "walk", "--readers"], capture_output=True, text=True)
        self.assertEqual(alone.returncode, 2)
        self.assertIn("no book folder", alone.stderr)
        self.assertEqual(readers(SOURCE + "/no-such-book").returncode, 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
