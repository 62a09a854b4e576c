#!/usr/bin/env python3
"""The book's names as the build reads them at configure time
(cmake/BookNames.cmake) and as the book compiler makes them (`tessaly names`)
are the same, for the two books and for titles and given names that test the
rules: apostrophes, letters outside A-Z, blanks and punctuation at the ends,
a ';', long titles cut to the bound, a byte order mark and CR LF lines.
Usage: book_names_test.py TESSALY SOURCE_DIR CMAKE"""
import os
import subprocess
import sys
import tempfile

TESSALY, SOURCE, CMAKE = sys.argv[1], sys.argv[2], sys.argv[3]

REST = ('copyright = C\nlanguage = English\nauthor = A\nopening_picture = 0\nextra_credits = " "\n'
        'book_picture = 1\nweb_site = www.example.org\ncontact = c@example.org\nsupport = s@example.org\n')

# (what, book.ini text, bytes before it)
CASES = [
    ('plain title', 'title = The Lamplighter\'s Round\n' + REST, b''),
    ('typographic apostrophe and accents', 'title = Caf\u00e9 at 9 o\u2019clock, \u00c9t\u00e9\n' + REST, b''),
    ('punctuation at the ends', 'title = "  -- Dark! --  "\n' + REST, b''),
    ('a semicolon', 'title = Night; Day\n' + REST, b''),
    ('a long title', 'title = ' + ' '.join(['lantern'] * 40) + '\n' + REST, b''),
    ('a cut at a word end', 'title = ' + 'a' * 55 + ' b c\n' + REST, b''),
    ('given class and program', REST + 'window_class = Lamp\nprogram_name = Lamps\ntitle = X\n', b''),
    ('all given', 'title = T\n' + REST + 'window_class = A\nstate_file = b.dat\nprogram_name = C\n'
     'package_name = D\nweb_storage_key = e.dat\nweb_lock_key = F\n', b''),
    ('byte order mark, CR LF and a comment', ('# a comment\ntitle = Bells\n' + REST).replace('\n', '\r\n'),
     b'\xef\xbb\xbf'),
]


def names(folder, out):
    tessaly = subprocess.run([TESSALY, 'names', folder], capture_output=True)
    cmake = subprocess.run([CMAKE, '-DTSY_BOOK=' + folder, '-DOUT=' + out, '-P',
                            os.path.join(SOURCE, 'cmake', 'BookNames.cmake')], capture_output=True)
    from_cmake = open(out, 'rb').read() if cmake.returncode == 0 else b'cmake failed: ' + cmake.stderr
    if tessaly.returncode != 0:
        return b'tessaly failed: ' + tessaly.stderr, from_cmake
    return tessaly.stdout, from_cmake


passed = failed = 0


def check(what, ok, detail=''):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f'FAILED {what}\n{detail}')


with tempfile.TemporaryDirectory() as tmp:
    # The books' folders are only read: what CMake makes goes to the temporary folder.
    out = os.path.join(tmp, 'cmake-names.txt')
    for book in ('book/glass_harbour', 'tests/books/lamplighter'):
        a, b = names(os.path.join(SOURCE, book), out)
        check(book, a == b, f'tessaly:\n{a.decode(errors="replace")}cmake:\n{b.decode(errors="replace")}')
    for n, (what, ini, prefix) in enumerate(CASES):
        folder = os.path.join(tmp, str(n))
        os.mkdir(folder)
        with open(os.path.join(folder, 'book.ini'), 'wb') as f:
            f.write(prefix + ini.encode('utf-8'))
        a, b = names(folder, out)
        check(what, a == b, f'tessaly:\n{a.decode(errors="replace")}cmake:\n{b.decode(errors="replace")}')
print(f'book_names_agree: {passed} passed, {failed} failed')
sys.exit(1 if failed else 0)
