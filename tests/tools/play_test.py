#!/usr/bin/env python3
"""`tessaly play` end to end: a script on standard input reads the fixture
book from page 2 to an ending, the state file it keeps (6,844 bytes, the
Windows reader's layout) resumes the next session on the same page, files
that are no state file are refused and left unchanged, and one session runs
in a real terminal (tmux). Usage: play_test.py TESSALY SOURCE_DIR"""
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = SOURCE + "/tests/books/check"
SIZE, VERSION_AT, VERSION = 6844, 28, 203


def play(state, script, book=BOOK):
    return subprocess.run([TESSALY, "play", book, "--state", state], input=script, capture_output=True, text=True,
                          timeout=60)


class PlayTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.state = self.folder + "/TSY7The_Glass_Harbor.dat"

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_a_script_reads_to_an_ending_and_the_next_session_goes_on_there(self):
        # The quay: [1] count the coins, [2] walk to the hall; the hall: [1] the answer box.
        run = play(self.state, "2\n1\nSeven\nq\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        out = run.stdout
        self.assertIn("-- page 2 --", out)
        self.assertIn("The Quay\n========", out)
        self.assertIn("[picture: a torn map]", out)
        self.assertIn("(sound: ARROW)", out)
        self.assertIn("[1] Count the coins", out)
        self.assertIn("[2] Walk to the hall", out)
        self.assertIn("-- page 21 --", out)
        self.assertIn("[1] type an answer", out)
        self.assertIn("your answer > ", out)
        self.assertIn("-- page 22 --\nYou answered well, and the lamp is lit.", out)
        with open(self.state, "rb") as f:
            image = f.read()
        self.assertEqual(len(image), SIZE)
        self.assertEqual(struct.unpack_from("<h", image, 0)[0], 22)
        self.assertEqual(struct.unpack_from("<I", image, VERSION_AT)[0], VERSION)
        self.assertEqual(image[2], 1)  # sound on, as a new reader starts
        again = play(self.state, "q\n")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("(going on where you stopped)", again.stdout)
        self.assertIn("-- page 22 --", again.stdout)
        self.assertNotIn("-- page 2 --", again.stdout)

    def test_keys_for_the_menu_pages_return_and_wrong_input(self):
        run = play(self.state, "9\nx\nR\nb\nq\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count("(not a key here; ? shows the keys)"), 2)
        self.assertIn("-- page 3, a side page --", run.stdout)
        self.assertEqual(run.stdout.count("-- page 2 --"), 2)  # Return leads back to the story

    def test_a_file_that_is_no_state_file_is_refused_and_left_unchanged(self):
        good = bytearray(SIZE)
        struct.pack_into("<I", good, VERSION_AT, VERSION)
        old = bytearray(good)
        struct.pack_into("<I", old, VERSION_AT, 202)
        cases = [
            (b"", "has 0 bytes"),
            (bytes(100), "has 100 bytes"),
            (bytes(good) + b"x", "has 6845 bytes"),
            (bytes(old), "its version is 202, not 203"),
        ]
        for content, says in cases:
            with open(self.state, "wb") as f:
                f.write(content)
            run = play(self.state, "1\nq\n")
            self.assertEqual(run.returncode, 2, says)
            self.assertIn("is not a state file of this reader", run.stderr)
            self.assertIn(says, run.stderr)
            self.assertIn("it is left as it is", run.stderr)
            self.assertEqual(len(run.stderr.strip().splitlines()), 1)
            with open(self.state, "rb") as f:
                self.assertEqual(f.read(), content, says)
            self.assertFalse(os.path.exists(self.state + ".new"))

    def test_bad_arguments_exit_2_and_faults_1(self):
        for args in [[], ["--state"], [BOOK, "--frobnicate"], [BOOK, BOOK]]:
            run = subprocess.run([TESSALY, "play", *args], input="q\n", capture_output=True, text=True)
            self.assertEqual(run.returncode, 2, args)
        run = play(self.state, "q\n", book=SOURCE + "/tests/books/faults")
        self.assertEqual(run.returncode, 1)
        self.assertFalse(os.path.exists(self.state))

    def test_without_state_the_books_own_state_file_is_kept_in_the_current_folder(self):
        # Each book's own name, so that two books in one folder keep their readings apart.
        for book, name in [(BOOK, "TSY7The_Checked_Harbour.dat"),
                           (SOURCE + "/tests/books/lamplighter", "TSY7The_Lamplighters_Round.dat")]:
            run = subprocess.run([TESSALY, "play", book], input="q\n", capture_output=True, text=True, timeout=60,
                                 cwd=self.folder)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(os.path.getsize(os.path.join(self.folder, name)), SIZE)
        self.assertEqual(sorted(os.listdir(self.folder)),
                         ["TSY7The_Checked_Harbour.dat", "TSY7The_Lamplighters_Round.dat"])

    def test_the_shipped_book_is_read_from_page_2_to_an_ending(self):
        # A reader at the keyboard: at each prompt a choice at random (seeded),
        # Return half the time on a side page, in an answer box mostly an answer
        # the page accepts (asked of `tessaly render`) and sometimes a wrong one.
        # The run ends on a story page whose only choices lead to the menu's pages.
        shipped = SOURCE + "/book/glass_harbour"
        reader = subprocess.Popen([TESSALY, "play", shipped, "--state", self.state], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, env=dict(os.environ, COLUMNS="200"))

        def prompt():
            text = b""
            while not text.endswith(b"> "):
                c = reader.stdout.read(1)
                if not c:
                    break
                text += c
            return text.decode()

        dice = random.Random(2)
        out, page_text, ending = prompt(), "", None
        try:
            for _ in range(3000):
                if "-- page" in out:
                    page_text = out.rsplit("-- page", 1)[1]
                header = page_text.split("\n", 1)[0]
                page, side = int(header.split()[0].rstrip(",")), "side page" in header
                choices = re.findall(r"\[(\d+)\] ([^\[\n]*)", page_text)
                if out.endswith("your answer > "):
                    key = "no idea"
                    if dice.random() < 0.7:
                        built = subprocess.run([TESSALY, "render", "--book", shipped, "--page", str(page)],
                                               capture_output=True, text=True)
                        answers = [a for c in json.loads(built.stdout)["choices"] if c["kind"] == "S"
                                   for a in c["answers"] if a]
                        key = dice.choice(answers) if answers else key
                elif not side and choices and all("restart point" in label for _, label in choices):
                    ending = page
                    break
                elif side and (not choices or dice.random() < 0.5):
                    key = "b"
                elif choices:
                    key = dice.choice(choices)[0]
                else:
                    key = "n" if "n, " in out else "p"
                reader.stdin.write((key + "\n").encode())
                reader.stdin.flush()
                out = prompt()
        finally:
            reader.stdin.close()
            reader.wait(timeout=60)
        self.assertIsNotNone(ending, "no ending within 3000 keys")
        with open(SOURCE + "/book/glass_harbour/endings.tsv") as f:
            rows = [line.split("\t") for line in f.read().splitlines()[1:] if line.strip()]
        # Pages of the endings and of their epilogues.
        endings = {int(n) + 1 for row in rows for n in [row[0]] + (row[3].split() if len(row) > 3 else [])}
        self.assertIn(ending, endings)
        with open(self.state, "rb") as f:
            self.assertEqual(struct.unpack_from("<h", f.read(), 0)[0], ending)

    @unittest.skipIf(shutil.which("tmux") is None, "tmux is not installed")
    def test_a_session_in_a_real_terminal(self):
        session = f"tessaly-play-{os.getpid()}"
        tmux = ["tmux", "-L", session]
        command = f"{TESSALY} play {BOOK} --state {self.state}"
        subprocess.run(tmux + ["new-session", "-d", "-s", session, "-x", "70", "-y", "50", command], check=True)
        try:
            def screen():
                return subprocess.run(tmux + ["capture-pane", "-p", "-t", session], capture_output=True,
                                      text=True).stdout

            def wait_for(text):
                for _ in range(100):
                    if text in screen():
                        return
                    time.sleep(0.1)
                self.fail(f"{text!r} never showed:\n{screen()}")

            wait_for("2, menu R O C I H, q >")
            # Wrapped to the pane's 70 columns.
            self.assertTrue(all(len(line) <= 70 for line in screen().splitlines()))
            subprocess.run(tmux + ["send-keys", "-t", session, "2", "Enter"], check=True)
            wait_for("A riddle is cut in the stone.")
            subprocess.run(tmux + ["send-keys", "-t", session, "q", "Enter"], check=True)
            for _ in range(100):
                if subprocess.run(tmux + ["has-session", "-t", session], capture_output=True).returncode != 0:
                    break
                time.sleep(0.1)
        finally:
            subprocess.run(tmux + ["kill-server"], capture_output=True)
        with open(self.state, "rb") as f:
            self.assertEqual(struct.unpack_from("<h", f.read(), 0)[0], 21)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
