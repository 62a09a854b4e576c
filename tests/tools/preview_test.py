#!/usr/bin/env python3
"""tessaly preview end to end: on a copy of a test book it serves the book
image, the site's files and the change endpoint on 127.0.0.1; a save on disk
gives a new image within 2 s, a fault gives the fault list (JSON, HTML and
the paragraph's source) instead of the book, and mending it brings the book
back. Paths that leave the site folder are refused. Run once with inotify
and once with --poll, on a site given with --site. Without --site it makes
the book's own site from a reader kit (a small one here, with the kit's
make_site.py and stand-ins for the page and the reader) and makes it again
when pictures.tsv or the names change, not for a text save.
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


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def make_kit(folder):
    """A reader kit with the real site builder and stand-ins for the page and the reader."""
    os.makedirs(folder)
    shutil.copyfile(os.path.join(SOURCE, "web", "tools", "make_site.py"), os.path.join(folder, "make_site.py"))
    write(os.path.join(folder, "page", "index.html"), "<!DOCTYPE html><title>@TITLE@</title>\n@MODULES@\n")
    write(os.path.join(folder, "page", "sw.js"), "const cache = '@CACHE@', prefix = '@PREFIX@', files = '@FILES@';\n")
    write(os.path.join(folder, "reader.js"), "// the reader\n")
    write(os.path.join(folder, "reader.wasm"), "wasm")
    write(os.path.join(folder, "numbers.json"),
          json.dumps({"sources": [], "numbers": {"BitmapId": {"OpeningPicture": 1100}}}))
    return folder


class Preview:
    """A running tessaly preview on a copy of the book (or on `book` as it is), on the site given or,
    with `kit`, on the book's own site kept under `cache`."""

    def __init__(self, work, poll, kit=None, cache=None, book=None):
        if book:
            self.book = book
        else:
            self.book = os.path.join(work, "book")
            shutil.copytree(BOOK, self.book)
        self.site = os.path.join(work, "site")
        if not kit:
            os.makedirs(os.path.join(self.site, "sub"))
            with open(os.path.join(self.site, "index.html"), "w") as out:
                out.write("<!DOCTYPE html><title>reader</title>\n")
            os.symlink(work, os.path.join(self.site, "link"))
        with open(os.path.join(work, "secret.txt"), "w") as out:
            out.write("SECRET beside the site\n")
        args = [TESSALY, "preview", self.book, "--port", "0"] + (["--kit", kit] if kit else ["--site", self.site])
        env = dict(os.environ, XDG_CACHE_HOME=cache or os.path.join(work, "cache"))
        self.process = subprocess.Popen(args + (["--poll"] if poll else []), stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, env=env)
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

    def edit(self, change, by_rename=False, name=TEXT):
        """Saves a file of the book (TEXT) changed, in place or (as many editors save) as a new file renamed over it."""
        path = os.path.join(self.book, name)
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
        self.check_outside_refused(preview, ["/link/secret.txt"])

    def check_outside_refused(self, preview, more=()):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/sub/%2E%2E/%2E%2E/secret.txt",
                     "/..%2fsecret.txt", "/..\\secret.txt", "/%5c..%5csecret.txt", *more]:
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


def names_of(book):
    out = subprocess.run([TESSALY, "names", book], capture_output=True, text=True, check=True).stdout
    return dict(line.split(" = ", 1) for line in out.splitlines())


class PreviewSiteTest(unittest.TestCase):
    """The book's own site, made from the reader kit."""

    def site_of(self, preview):
        """The page's title, the script's storage key and the pictures of the site served."""
        page = preview.get("/")[1].decode()
        numbers = preview.get("/numbers.js")[1].decode()
        media = preview.json("/media.json")[1]
        return (re.search(r"<title>(.*)</title>", page).group(1), re.search(r'storageKey: "([^"]*)"', numbers).group(1),
                {int(id) for id, entry in media["pictures"].items() if entry[2].startswith("pictures/")})

    def wait_for_change(self, preview, after, edit):
        return PreviewTest.wait_for_change(self, preview, after, edit)

    def test_the_books_own_site(self):
        with tempfile.TemporaryDirectory() as work:
            kit = make_kit(os.path.join(work, "kit"))
            cache = os.path.join(work, "cache")
            preview = Preview(work, False, kit=kit, cache=cache)
            try:
                self.check_made_and_remade(preview)
                PreviewTest.check_outside_refused(self, preview)
            finally:
                self.assertEqual(preview.stop(), 0, "".join(preview.log))
            log = "".join(preview.log)
            # At start, for the new picture, the refused row and the new title; not for the text save nor
            # for the row mended back to the one the site has.
            self.assertEqual(log.count("making the book's site"), 4, log)

            # Stopped and started again: the site kept in the cache is current, and nothing is left on the way.
            folder = os.path.join(cache, "tessaly", "preview")
            [book_folder] = os.listdir(folder)
            self.assertEqual(sorted(os.listdir(os.path.join(folder, book_folder))), ["lock", "site", "site.stamp"])
            again = Preview(work, False, kit=kit, cache=cache, book=preview.book)
            try:
                self.assertEqual(self.site_of(again)[0], "The Lamplighter's Round Again")
            finally:
                self.assertEqual(again.stop(), 0, "".join(again.log))
            self.assertNotIn("making the book's site", "".join(again.log))

    def test_no_site_until_book_ini_can_be_read(self):
        with tempfile.TemporaryDirectory() as work:
            book = os.path.join(work, "book")
            shutil.copytree(BOOK, book)
            with open(os.path.join(book, "book.ini"), "a", encoding="utf-8") as out:
                out.write("no key here\n")
            preview = Preview(work, False, kit=make_kit(os.path.join(work, "kit")), book=book)
            try:
                first = preview.json("/preview/status")[1]
                self.assertEqual(first["state"], "faults")
                code, _, headers = preview.get("/")
                self.assertEqual((code, headers["Location"]), (302, "/preview/faults.html"))
                self.assertEqual(preview.get("/media.json")[0], 404)
                mended, _ = self.wait_for_change(
                    preview, first["generation"],
                    lambda: preview.edit(lambda t: t.replace("no key here\n", ""), name="book.ini"))
                self.assertEqual(mended["state"], "ready", mended)
                self.assertEqual(self.site_of(preview)[0], "The Lamplighter's Round")
            finally:
                self.assertEqual(preview.stop(), 0, "".join(preview.log))

    def check_made_and_remade(self, preview):
        names = names_of(preview.book)
        first = preview.json("/preview/status")[1]
        self.assertEqual(first["state"], "ready", "".join(preview.log))
        title, key, pictures = self.site_of(preview)
        self.assertEqual((title, key), (names["title"], names["web_storage_key"]))
        self.assertEqual(pictures, {1100, 1864, 1701, 1702, 1703, 1704})
        code, png, _ = preview.get("/pictures/1701.png")
        self.assertEqual((code, png[:4]), (200, b"\x89PNG"))

        # A text save: the new book within 2 s, the site as it was.
        changed, seconds = self.wait_for_change(
            preview, first["generation"], lambda: preview.edit(lambda t: paragraph_text(t, 1, "Zzyzxword glimmers.")))
        self.assertEqual(changed["state"], "ready")
        self.assertLess(seconds, 2.0)
        self.assertEqual(preview.get("/pictures/1701.png")[1], png)

        # A new picture row: a new generation once its picture is in the site.
        row = "6\t1705\t90\t90\ta lantern on an iron post in the snow\n"
        pictured, _ = self.wait_for_change(
            preview, changed["generation"], lambda: preview.edit(lambda t: t + row, name="pictures.tsv"))
        self.assertEqual(pictured["state"], "ready", pictured)
        self.assertIn(1705, self.site_of(preview)[2])
        self.assertEqual(preview.get("/pictures/1705.png")[0], 200)

        # A word the picture generator refuses (the compiler does not read vocabulary.tsv): the site's fault
        # in the fault list, the site as it was; mended, the book again.
        faulty, _ = self.wait_for_change(
            preview, pictured["generation"],
            lambda: preview.edit(lambda t: t + "lamp-post\tpost\n", name="vocabulary.tsv"))
        self.assertEqual(faulty["state"], "faults", faulty)
        [fault] = faulty["faults"]
        self.assertIn("vocabulary.tsv", fault["text"])
        self.assertIn("lamp-post", fault["text"])
        self.assertEqual(preview.get("/pictures/1705.png")[0], 200)
        self.assertEqual(preview.get("/book.tsyimage")[0], 409)
        mended, _ = self.wait_for_change(
            preview, faulty["generation"],
            lambda: preview.edit(lambda t: t.replace("lamp-post\tpost\n", ""), name="vocabulary.tsv"))
        self.assertEqual(mended["state"], "ready", mended)

        # A new title in book.ini: the page's title and the storage key follow it.
        retitled, _ = self.wait_for_change(
            preview, mended["generation"],
            lambda: preview.edit(lambda t: t.replace("Round\n", "Round Again\n", 1), name="book.ini"))
        self.assertEqual(retitled["title"], "The Lamplighter's Round Again")
        names = names_of(preview.book)
        self.assertEqual(self.site_of(preview)[:2], (names["title"], names["web_storage_key"]))
        self.assertNotEqual(names["web_storage_key"], key)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
