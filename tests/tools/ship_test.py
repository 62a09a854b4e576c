#!/usr/bin/env python3
"""`tessaly ship` end to end, as far as it goes without a web build: a book
with faults is not shipped, and without a reader kit it says what to build.
(tests/run-all ships the second book for real once the web build has left
its reader kit.) Arguments: the tessaly program, the source folder."""
import os
import subprocess
import sys
import tempfile
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]


def ship(book, out, *extra, env=None):
    return subprocess.run([TESSALY, "ship", book, "-o", out, *extra], capture_output=True, text=True, env=env,
                          timeout=120)


class ShipTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.temp.name, "out")

    def tearDown(self):
        self.temp.cleanup()

    def test_a_book_with_faults_is_not_shipped(self):
        run = ship(os.path.join(SOURCE, "tests/books/faults"), self.out)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("has faults; nothing is shipped", run.stderr)
        self.assertFalse(os.path.exists(self.out) and os.listdir(self.out))

    def test_without_a_reader_kit_it_says_what_to_build(self):
        for extra, env in [(["--kit", self.temp.name], None),
                           ([], dict(os.environ, TSY_READER_KIT=self.temp.name))]:
            run = ship(os.path.join(SOURCE, "tests/books/lamplighter"), self.out, *extra, env=env)
            self.assertEqual(run.returncode, 2, run.stderr)
            self.assertIn("no reader kit found", run.stderr)
            self.assertEqual(os.listdir(self.out), [])

    def test_arguments(self):
        for args, said in [([], "no book folder"), ([os.path.join(SOURCE, "tests/books/lamplighter")], "-o"),
                           ([os.path.join(SOURCE, "tests/books/lamplighter"), "-o", self.out, "--zip"], "--zip")]:
            run = subprocess.run([TESSALY, "ship", *args], capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 2, args)
            self.assertIn(said, run.stderr, args)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
