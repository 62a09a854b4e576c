#!/usr/bin/env python3
"""`tessaly play` end to end: a script on standard input reads the fixture
book from page 2 to an ending, the state file it keeps (6,844 bytes, the
Windows reader's layout) resumes the next session on the same page, files
that are no state file (or no plain file, or cannot be read) are refused
and left unchanged, a second session on the same file is refused, a killed
or failing save leaves no stray file, and one session runs in a real
terminal (tmux). Usage: play_test.py TESSALY SOURCE_DIR"""
import json
import os
import pwd
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = SOURCE + "/tests/books/check"
SIZE, VERSION_AT, VERSION = 6844, 28, 203


def play(state, script, book=BOOK, user=None):
    command = [TESSALY, "play", book, "--state", state]
    if user is not None:
        who = pwd.getpwnam(user)
        command = ["setpriv", f"--reuid={who.pw_uid}", f"--regid={who.pw_gid}", "--clear-groups"] + command
    return subprocess.run(command, input=script, capture_output=True, text=True, timeout=60)


def good_image(page=181):
    image = bytearray(SIZE)
    struct.pack_into("<h", image, 0, page)
    struct.pack_into("<I", image, VERSION_AT, VERSION)
    return bytes(image)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def fingerprint(path):
    """What stands at `path`, and for a link what its target holds."""
    if os.path.islink(path):
        target = os.readlink(path)
        return ("link", target, read_bytes(target) if os.path.isfile(target) else None)
    if os.path.isdir(path):
        return ("directory", sorted(os.listdir(path)))
    if os.path.exists(path) and not os.path.isfile(path):
        return ("other", os.stat(path).st_mode)
    return ("file", read_bytes(path)) if os.path.exists(path) else None


def wait_for_prompt(reader):
    text = b""
    while not text.endswith(b"> "):
        c = reader.stdout.read(1)
        if not c:
            break
        text += c
    return text.decode()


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

    def test_an_answer_is_what_its_box_holds(self):
        # The riddle's box holds five characters: "Sevenfold" is typed as "Seven".
        run = play(self.state, "2\n1\nSevenfold\nq\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("-- page 22 --", run.stdout)

    def test_keys_for_the_menu_pages_return_and_wrong_input(self):
        # Return, Next and Prev are keys only where the icon bar has them enabled.
        run = play(self.state, "9\nx\nb\nn\np\nR\nb\nq\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count("(not a key here; ? shows the keys)"), 5)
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

    def test_what_is_no_plain_file_or_cannot_be_read_is_refused_and_left_as_it_is(self):
        elsewhere = self.folder + "/elsewhere.dat"
        with open(elsewhere, "wb") as f:
            f.write(good_image())
        nobody = os.geteuid() == 0 and shutil.which("setpriv") is not None
        # what, how it is made, the reason given, the user play runs as
        cases = [
            ("a directory", lambda: os.mkdir(self.state), "is not a state file of this reader: it is a directory",
             None),
            ("a link to a state file", lambda: os.symlink(elsewhere, self.state),
             "is not a state file of this reader: it is a symbolic link", None),
            ("a link to nothing", lambda: os.symlink(self.folder + "/gone", self.state),
             "is not a state file of this reader: it is a symbolic link", None),
            # A FIFO that no one writes: refused at once, not waited on.
            ("a FIFO", lambda: os.mkfifo(self.state), "is not a state file of this reader: it is a FIFO", None),
        ]
        if nobody:
            # Root reads any file, so an unreadable one is shown to another user.
            def unreadable():
                with open(self.state, "wb") as f:
                    f.write(good_image())
                os.chmod(self.state, 0)
                os.chmod(self.folder, 0o777)
            cases.append(("a file that cannot be read", unreadable, "cannot be read (Permission denied)", "nobody"))
        for what, make, says, user in cases:
            make()
            before = fingerprint(self.state)
            run = play(self.state, "1\nq\n", user=user)
            self.assertEqual(run.returncode, 2, what)
            self.assertEqual(run.stderr, f"tessaly play: {self.state} {says}; it is left as it is\n", what)
            self.assertEqual(fingerprint(self.state), before, what)
            self.assertEqual(sorted(os.listdir(self.folder)), sorted(["elsewhere.dat", os.path.basename(self.state)]),
                             what)
            if os.path.isdir(self.state) and not os.path.islink(self.state):
                os.rmdir(self.state)
            else:
                os.remove(self.state)
        if not nobody:
            print("skipped the unreadable file: it needs root and setpriv to run play as another user")

    def test_a_second_session_on_the_same_file_is_refused(self):
        first = subprocess.Popen([TESSALY, "play", BOOK, "--state", self.state], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE)
        try:
            wait_for_prompt(first)
            with open(self.state, "rb") as f:
                saved = f.read()
            second = play(self.state, "2\nq\n")
            self.assertEqual(second.returncode, 2)
            self.assertEqual(second.stderr,
                             f"tessaly play: {self.state} is open in another tessaly play; end that one first\n")
            with open(self.state, "rb") as f:
                self.assertEqual(f.read(), saved)
            first.stdin.write(b"2\n")
            first.stdin.flush()
            self.assertIn("-- page 21 --", wait_for_prompt(first))
        finally:
            first.stdin.close()
            first.wait(timeout=60)
            first.stdout.close()
        self.assertEqual(first.returncode, 0)
        # The lock goes with the session; the next one may start.
        self.assertEqual(os.listdir(self.folder), [os.path.basename(self.state)])
        self.assertEqual(play(self.state, "q\n").returncode, 0)

    def test_a_session_ended_by_a_signal_leaves_only_a_whole_state_file(self):
        # Keys that change the page as fast as play reads them, each page a save.
        keys = b"R\nb\n" * 10000  # within a pipe's buffer, so the write does not wait
        dice = random.Random(7)
        saves = 0
        for n in range(30):
            sig = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP][n % 3]
            reader = subprocess.Popen([TESSALY, "play", BOOK, "--state", self.state], stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
            try:
                reader.stdin.write(keys)
            except BrokenPipeError:
                pass
            time.sleep(dice.uniform(0.0, 0.05))
            reader.send_signal(sig)
            reader.wait(timeout=60)
            reader.stdin.close()
            # Nothing at all when the signal came before the first save.
            self.assertIn(os.listdir(self.folder), ([], [os.path.basename(self.state)]), f"run {n}, {sig!r}")
            if not os.path.exists(self.state):
                continue
            saves += 1
            with open(self.state, "rb") as f:
                image = f.read()
            self.assertEqual(len(image), SIZE)
            self.assertEqual(struct.unpack_from("<I", image, VERSION_AT)[0], VERSION)
        self.assertGreater(saves, 0)

    def test_a_link_planted_at_a_temporary_name_is_never_written_through(self):
        victim = self.folder + "/victim.txt"
        with open(victim, "w") as f:
            f.write("not to be written\n")
        for name in [".new", ".tmp", ".XXXXXX"]:
            os.symlink(victim, self.state + name)
        run = play(self.state, "2\nq\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(victim) as f:
            self.assertEqual(f.read(), "not to be written\n")
        with open(self.state, "rb") as f:
            self.assertEqual(struct.unpack_from("<h", f.read(), 0)[0], 21)

    @unittest.skipIf(os.geteuid() != 0, "a full disk is a small tmpfs, which only root can mount")
    def test_a_save_that_fails_leaves_the_old_file_and_no_temporary(self):
        disk = self.folder + "/disk"
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", disk], capture_output=True).returncode:
            self.skipTest("cannot mount a tmpfs here")
        try:
            state = disk + "/state.dat"
            with open(state, "wb") as f:
                f.write(good_image(21))
            try:
                with open(disk + "/filler", "wb") as f:
                    f.write(bytes(1 << 20))
            except OSError:
                pass
            run = play(state, "q\n")
            self.assertEqual(run.returncode, 2)
            self.assertIn(f"tessaly play: cannot save the state file {state} (No space left on device)", run.stderr)
            with open(state, "rb") as f:
                self.assertEqual(f.read(), good_image(21))
            self.assertEqual(sorted(os.listdir(disk)), ["filler", "state.dat"])
        finally:
            subprocess.run(["umount", disk], check=True)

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
