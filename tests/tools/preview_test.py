#!/usr/bin/env python3
"""tessaly preview end to end: on a copy of a test book it serves the book
image, the site's files and the change endpoint on 127.0.0.1; a save on disk
gives a new image within 2 s, a fault gives the fault list (JSON, HTML and
the paragraph's source) instead of the book, and mending it brings the book
back. Paths that leave the site folder are refused. Run once with inotify
and once with --poll.
Usage: preview_test.py TESSALY SOURCE_DIR"""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

TESSALY, SOURCE = sys.argv[1], sys.argv[2]
BOOK = os.path.join(SOURCE, "tests", "books", "lamplighter")
TEXT = "text/100-round.txt"


class Preview:
    """A running tessaly preview on a copy of the book."""

    def __init__(self, work, poll):
        self.book = os.path.join(work, "book")
        shutil.copytree(BOOK, self.book)
        self.site = os.path.join(work, "site")
        os.makedirs(os.path.join(self.site, "sub"))
        with open(os.path.join(self.site, "index.html"), "w") as out:
            out.write("<!DOCTYPE html><title>reader</title>\n")
        with open(os.path.join(work, "secret.txt"), "w") as out:
            out.write("SECRET beside the site\n")
        os.symlink(work, os.path.join(self.site, "link"))
        args = [TESSALY, "preview", self.book, "--port", "0", "--site", self.site] + (["--poll"] if poll else [])
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.port = None
        self.log = []
        found = threading.Event()

        def read():
            for line in self.process.stdout:
                self.log.append(line)
                match = re.search(r"serving http://127\.0\.0\.1:(\d+)/", line)
                if match:
                    self.port = int(match.group(1))
                    found.set()

        threading.Thread(target=read, daemon=True).start()
        if not found.wait(20):
            self.stop()
            raise AssertionError("tessaly preview did not start: " + "".join(self.log))

    def get(self, path, timeout=10):
        """(status, body bytes, headers) of a GET of `path` as given, without normalising it."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        connection.request("GET", path)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, body, response.headers

    def json(self, path, timeout=10):
        status, body, _ = self.get(path, timeout)
        return status, json.loads(body)

    def edit(self, change, by_rename=False):
        """Saves TEXT changed, in place or (as many editors save) as a new file renamed over it."""
        path = os.path.join(self.book, TEXT)
        with open(path, encoding="utf-8") as source:
            text = source.read()
        target = path + ".new" if by_rename else path
        with open(target, "w", encoding="utf-8") as out:
            out.write(change(text))
        if by_rename:
            os.replace(target, path)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def paragraph_text(text, number, new_line):
    """The text with `new_line` put after the header of paragraph `number`."""
    match = re.search(r"^:: %d\b.*$" % number, text, re.M)
    assert match, number
    return text[:match.end()] + "\n" + new_line + text[match.end():]


class PreviewTest(unittest.TestCase):
    def run_preview(self, poll):
        with tempfile.TemporaryDirectory() as work:
            preview = Preview(work, poll)
            try:
                self.check_book_and_saves(preview)
                self.check_site_files(preview)
            finally:
                status = preview.stop()
            self.assertEqual(status, 0, "".join(preview.log))

    def wait_for_change(self, preview, after, edit):
        """Starts a wait on the change endpoint, makes the edit, and gives the new status and the seconds it took."""
        result = {}

        def wait():
            result["status"] = preview.json("/preview/changes?after=%d" % after, timeout=30)[1]
            result["at"] = time.monotonic()

        waiter = threading.Thread(target=wait)
        waiter.start()
        time.sleep(0.3)  # the wait is in place before the save
        saved = time.monotonic()
        edit()
        waiter.join(30)
        self.assertIn("status", result, "no change reported: " + "".join(preview.log))
        return result["status"], result["at"] - saved

    def check_book_and_saves(self, preview):
        status, first = preview.json("/preview/status")
        self.assertEqual(status, 200)
        self.assertEqual(first["state"], "ready")
        self.assertEqual(first["faults"], [])
        self.assertEqual(first["title"], "The Lamplighter's Round")
        code, image, headers = preview.get("/book.tsyimage")
        self.assertEqual(code, 200)
        self.assertEqual(image[:8], b"TSYBOOK\0")
        self.assertEqual(len(image), first["imageSize"])
        self.assertEqual(headers["X-Tessaly-Generation"], str(first["generation"]))
        # The same bytes as tessaly compile --image writes.
        written = os.path.join(os.path.dirname(preview.book), "compiled.tsyimage")
        subprocess.run([TESSALY, "compile", preview.book, "--image", written], check=True)
        with open(written, "rb") as source:
            self.assertEqual(source.read(), image)

        # A paragraph's text changed on disk: a new image with the new words, within 2 s.
        changed, seconds = self.wait_for_change(
            preview, first["generation"], lambda: preview.edit(lambda t: paragraph_text(t, 1, "Zzyzxword glimmers.")))
        self.assertEqual(changed["state"], "ready")
        self.assertGreater(changed["generation"], first["generation"])
        self.assertLess(seconds, 2.0)
        code, new_image, _ = preview.get(changed["image"])
        self.assertEqual(code, 200)
        self.assertNotEqual(new_image, image)
        self.assertIn(b"Zzyzxword", new_image)

        # A fault: the fault list, not the old book.
        faulty, seconds = self.wait_for_change(
            preview, changed["generation"],
            lambda: preview.edit(lambda t: paragraph_text(t, 1, 'A broken <M "Onwards" 9999> link.'), by_rename=True))
        self.assertEqual(faulty["state"], "faults")
        self.assertLess(seconds, 2.0)
        self.assertIsNone(faulty["image"])
        fault = faulty["faults"][0]
        self.assertEqual(fault["file"], TEXT)
        self.assertEqual(fault["line"], 2)
        self.assertEqual(fault["paragraph"], 1)
        self.assertEqual(fault["text"], "%s:2: %s" % (TEXT, fault["message"]))
        self.assertIn("9999", fault["message"])
        self.assertEqual(fault["link"], "/preview/paragraph/1#line-2")
        code, body, _ = preview.get("/book.tsyimage")
        self.assertEqual(code, 409)
        self.assertEqual(json.loads(body)["faults"], faulty["faults"])
        code, page, _ = preview.get("/preview/faults.html")
        self.assertEqual(code, 200)
        self.assertIn(b'<a href="/preview/paragraph/1#line-2">' + TEXT.encode() + b":2</a>", page)
        code, page, _ = preview.get("/preview/paragraph/1")
        self.assertEqual(code, 200)
        self.assertIn(b'id="line-2" class="fault"', page)
        self.assertIn(b"A broken &lt;M &quot;Onwards&quot; 9999&gt; link.", page)
        self.assertEqual(preview.get("/preview/paragraph/700")[0], 404)

        # Mended: the book again, as it was before the fault.
        mended, seconds = self.wait_for_change(
            preview, faulty["generation"],
            lambda: preview.edit(lambda t: t.replace('A broken <M "Onwards" 9999> link.\n', "")))
        self.assertEqual(mended["state"], "ready")
        self.assertLess(seconds, 2.0)
        self.assertEqual(preview.get(mended["image"])[1], new_image)

    def check_site_files(self, preview):
        self.assertEqual(preview.get("/")[0], 200)
        self.assertEqual(preview.get("/index.html")[0], 200)
        self.assertEqual(preview.get("/sub/")[0], 404)
        self.assertEqual(preview.get("/missing.js")[0], 404)
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/sub/%2E%2E/%2E%2E/secret.txt",
                     "/..%2fsecret.txt", "/link/secret.txt", "/..\\secret.txt", "/%5c..%5csecret.txt"]:
            status, body, _ = preview.get(path)
            self.assertIn(status, (400, 403), path)
            self.assertNotIn(b"SECRET", body, path)

        # Loopback only: the machine's other address does not answer.
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.connect(("192.0.2.1", 9))  # no packet is sent
            address = probe.getsockname()[0]
        except OSError:
            address = None
        finally:
            probe.close()
        if address and not address.startswith("127."):
            with self.assertRaises(OSError):
                socket.create_connection((address, preview.port), timeout=2).close()

    def test_inotify(self):
        self.run_preview(poll=False)

    def test_polling(self):
        self.run_preview(poll=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
