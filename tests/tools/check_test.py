#!/usr/bin/env python3
"""`tessaly check` end to end: its text and JSON reports, --strict, the marks
of intended.tsv and its exit statuses. Usage: check_test.py TESSALY SOURCE_DIR"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
CLEAN = SOURCE + "/tests/books/check"


def check(book, *args):
    return subprocess.run([TESSALY, "check", book, *args], capture_output=True, text=True)


class Book:
    """The clean fixture book copied to a temporary folder, with one case's text."""

    def __init__(self, case=None, intended=None):
        self.folder = tempfile.mkdtemp()
        self.path = self.folder + "/book"
        shutil.copytree(CLEAN, self.path, ignore=shutil.ignore_patterns("cases"))
        if case:
            shutil.copy(f"{CLEAN}/cases/{case}.txt", self.path + "/text/000-book.txt")
        if intended is not None:
            with open(self.path + "/intended.tsv", "w") as f:
                f.write(intended)

    def __enter__(self):
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.folder)


class CheckTest(unittest.TestCase):
    def test_a_clean_book_passes_even_strictly(self):
        for args in [[], ["--strict"]]:
            run = check(CLEAN, *args)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertEqual(run.stdout, "")
            self.assertIn("0 faults, 0 warnings", run.stderr)

    def test_warnings_fail_only_a_strict_check(self):
        with Book("dead-end") as book:
            run = check(book)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stdout.splitlines(), [
                "text/000-book.txt:22: warning: paragraph 22 is a story page with no way on; an ending leads on "
                "to a menu page, such as <g \"Choose a restart point\" 2> [dead-end]"])
            self.assertEqual(check(book, "--strict").returncode, 1)

    def test_json_lists_faults_and_warnings(self):
        with Book("restart-unsaved") as book:
            run = check(book, "--json")
            self.assertEqual(run.returncode, 0, run.stderr)
            entries = json.loads(run.stdout)
            self.assertEqual([(e["severity"], e["kind"], e["file"], e["line"], e["subject"]) for e in entries], [
                ("warning", "point-never-saved", "restart.tsv", 2, "point 0"),
                ("warning", "restart-unsaved", "text/000-book.txt", 11, "paragraph 2"),
            ])
        faults = json.loads(check(SOURCE + "/tests/books/faults", "--json").stdout)
        self.assertTrue(faults)
        self.assertTrue(all(e["severity"] == "fault" for e in faults))
        self.assertEqual(faults[0]["file"], "items.tsv")

    def test_a_mark_in_intended_tsv_leaves_a_warning_out(self):
        with Book("unused-sound", "warning\tsubject\twhy\nunused-sound\tsound 0\tkept for the sequel\n") as book:
            run = check(book, "--strict")
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertIn("1 more marked intended", run.stderr)
        with Book(None, "warning\tsubject\twhy\nunused-sound\tsound 0\tno longer true\n") as book:
            run = check(book, "--strict")
            self.assertEqual(run.returncode, 1)
            self.assertRegex(run.stdout, r"^intended\.tsv:2: warning: this mark matches no warning")

    def test_faults_exit_1_and_bad_arguments_exit_2(self):
        run = check(SOURCE + "/tests/books/faults")
        self.assertEqual(run.returncode, 1)
        self.assertRegex(run.stdout.splitlines()[0], r"^[\w./-]+:\d+: ")
        for args in [[], ["--frobnicate"], [CLEAN, CLEAN], [SOURCE + "/tests/books/none"]]:
            run = subprocess.run([TESSALY, "check", *args], capture_output=True, text=True)
            self.assertEqual(run.returncode, 2, args)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1, (args, run.stderr))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
