#!/usr/bin/env python3
"""Every tessaly sub-command reads its arguments the same way: --help prints
its usage and exits 0; an unknown option, an option given twice, a missing
value and a second book folder each exit 2 with one line naming the fault.
Usage: arguments_test.py TESSALY SOURCE_DIR"""
import subprocess
import sys
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = SOURCE + "/tests/books/check"

COMMANDS = ["compile", "check", "graph", "play", "walk", "render", "preview"]

# A sub-command, its arguments, and what the one line says.
FAULTS = [
    ("compile", [BOOK, "-o"], "-o needs an output folder"),
    ("compile", [BOOK, "-o", "a", "-o", "b"], "-o is given twice"),
    ("compile", [BOOK, BOOK, "-o", "a"], "more than one book folder"),
    ("compile", [BOOK, "--image"], "--image needs a file for the book image"),
    ("compile", [BOOK], "no output folder or image file"),
    ("check", [BOOK, "--json", "--json"], "--json is given twice"),
    ("check", [BOOK, "--frobnicate"], "unknown option --frobnicate"),
    ("graph", [BOOK, "--format"], "--format needs dot, svg or html"),
    ("graph", [BOOK, "-o", "a", "-o", "b"], "-o is given twice"),
    ("play", [BOOK, "--state", "a", "--state", "b"], "--state is given twice"),
    ("play", [BOOK, BOOK], "more than one book folder"),
    ("walk", [BOOK, "--runs", "2", "--runs", "3"], "--runs is given twice"),
    ("walk", [BOOK, "--steps"], "--steps needs a number from 1 to 1000000"),
    ("walk", [BOOK, "--seed", "-1"], "--seed needs a number from 0 to 2000000000, not '-1'"),
    ("render", ["--book", BOOK, "--book", BOOK, "--page", "2"], "--book is given twice"),
    ("render", ["--book", BOOK, "--page"], "--page needs a number"),
    ("render", ["--book", BOOK, "--page", "2", BOOK], "unexpected argument"),
    ("preview", [BOOK, "--port", "65536"], "--port needs a number from 0 to 65535, not '65536'"),
    ("preview", [BOOK, "--poll", "--poll"], "--poll is given twice"),
    ("preview", [], "no book folder"),
    ("preview", [BOOK, "--kit", "k", "--site", "s"], "--kit and --site together"),
    ("preview", [BOOK, "--kit", "/nonexistent-kit"], "no reader kit found in /nonexistent-kit"),
]


def run(*args):
    return subprocess.run([TESSALY, *args], capture_output=True, text=True, input="q\n", timeout=60)


class ArgumentsTest(unittest.TestCase):
    def test_help_prints_the_usage(self):
        for command in COMMANDS:
            out = run(command, "--help")
            self.assertEqual(out.returncode, 0, command)
            self.assertIn("tessaly " + command, out.stdout, command)

    def test_each_fault_is_one_line_and_exit_2(self):
        for command, args, says in FAULTS:
            out = run(command, *args)
            self.assertEqual(out.returncode, 2, (command, args))
            lines = out.stderr.strip().splitlines()
            self.assertEqual(len(lines), 1, (command, args, out.stderr))
            self.assertTrue(lines[0].startswith(f"tessaly {command}: {says}"), (says, lines[0]))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
