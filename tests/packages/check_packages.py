#!/usr/bin/env python3
"""Checks what the release packages hold.

    check_packages.py WIN_ZIP [WEB_ZIP] [--names BOOK_NAMES]

The Windows zip: the program, a PE32 GUI program for i386 (a -win32 zip) or
a PE32+ one for x86-64 (-win64), and ReadMe.txt, which says how to start it
and where the state file is kept; nothing else. The names are the shipped
book's (GlassHarbour.exe, TSY7The_Glass_Harbor.dat, GlassHarbour-*.zip), or
those of the book-names.txt of a build of another book. The web zip, named
<package>-<version>-web.zip: the page, named by the book's title, its script
and style, the compiled reader (reader.js, reader.wasm, a real WebAssembly
module), media.json and every picture and sound that media.json names, as PNG
and WAVE files.
Prints each check and ends with "packages: N passed, N failed".
"""
import html
import json
import os
import re
import struct
import sys
import zipfile

# The shipped book's names, which its packages must keep.
NAMES = {'title': 'The Glass Harbour', 'program_name': 'GlassHarbour', 'package_name': 'GlassHarbour',
         'state_file': 'TSY7The_Glass_Harbor.dat'}

passed = failed = 0


def check(what, good):
    global passed, failed
    if good:
        passed += 1
        print(f'  ok {what}')
    else:
        failed += 1
        print(f'  FAIL {what}')


def windows(path):
    print(f'{path}:')
    program = NAMES['program_name'] + '.exe'
    zip_name = os.path.basename(path)
    wide = zip_name.endswith('-win64.zip')
    check(f'{zip_name} is named {NAMES["package_name"]}-<version>-win32.zip or -win64.zip',
          zip_name.startswith(NAMES['package_name'] + '-') and (wide or zip_name.endswith('-win32.zip')))
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        check(f'holds {program} and ReadMe.txt only (holds {names})', names == sorted([program, 'ReadMe.txt']))
        if program in names:
            exe = z.read(program)
            pe = struct.unpack_from('<I', exe, 0x3c)[0] if exe[:2] == b'MZ' else 0
            machine, = struct.unpack_from('<H', exe, pe + 4) if pe else (0,)
            magic, = struct.unpack_from('<H', exe, pe + 24) if pe else (0,)
            subsystem, = struct.unpack_from('<H', exe, pe + 24 + 68) if pe else (0,)
            if wide:
                check(f'{program} is a PE32+ program for x86-64',
                      exe[pe:pe + 4] == b'PE\0\0' and machine == 0x8664 and magic == 0x20b)
            else:
                check(f'{program} is a PE32 program for i386',
                      exe[pe:pe + 4] == b'PE\0\0' and machine == 0x14c and magic == 0x10b)
            check(f'{program} is a GUI program', subsystem == 2)
        if 'ReadMe.txt' in names:
            text = z.read('ReadMe.txt').decode('ascii')
            check('ReadMe.txt says how to start the reader', f'double-click {program}' in text)
            check('ReadMe.txt names the state file', NAMES['state_file'] in text)
            check('ReadMe.txt has Windows line ends', '\r\n' in text and '\n' not in text.replace('\r\n', ''))


def web(path):
    print(f'{path}:')
    zip_name = os.path.basename(path)
    check(f'{zip_name} is named {NAMES["package_name"]}-<version>-web.zip',
          zip_name.startswith(NAMES['package_name'] + '-') and zip_name.endswith('-web.zip'))
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        for name in ('index.html', 'main.js', 'numbers.js', 'reader.js', 'reader.wasm', 'book.tsyimage', 'media.json',
                     'favicon.ico', 'manifest.webmanifest', 'sw.js'):
            check(f'holds {name}', name in names)
        if 'ReadMe.txt' in names:  # tessaly ship's package: how to host it, where it keeps the reading
            readme = z.read('ReadMe.txt').decode('utf-8')
            check('its ReadMe names the book and where it keeps the reading',
                  NAMES['title'] in readme and NAMES['web_storage_key'] in readme)
        if 'sw.js' in names:
            listed = re.search(r'const Files = (\[.*?\]);', z.read('sw.js').decode('utf-8'))
            files = json.loads(listed.group(1)) if listed else []
            # The browser keeps the worker itself; a package's ReadMe is for the
            # one who hosts it, not part of the site the reader caches.
            site = {n for n in names if not n.endswith('/') and n not in ('sw.js', 'ReadMe.txt')}
            check('the offline worker lists every file of the site and no other',
                  files and set(f for f in files if f != './') == site)
        if 'reader.wasm' in names:
            check('reader.wasm is a WebAssembly module', z.read('reader.wasm')[:4] == b'\0asm')
        if 'book.tsyimage' in names:
            check('book.tsyimage is a book image', z.read('book.tsyimage')[:8] == b'TSYBOOK\0')
        if 'index.html' in names:
            page = z.read('index.html').decode('utf-8')
            check('index.html loads main.js and reader.js',
                  'type="module" src="main.js"' in page and 'src="reader.js"' in page)
            check('index.html holds its style', '<style>' in page and 'rel="stylesheet"' not in page)
            title = html.escape(NAMES['title'], quote=False).replace('"', '&quot;')
            check(f'index.html is titled "{NAMES["title"]}"', f'<title>{title}</title>' in page)
        if 'media.json' not in names:
            return
        media = json.loads(z.read('media.json'))
        pictures, sounds = media['pictures'], media['sounds']
        missing = [p[2] for p in pictures.values() if p[2] not in names]
        check(f'all {len(pictures)} pictures named in media.json are there', pictures and not missing)
        bad = [p[2] for p in pictures.values() if p[2] in names and z.read(p[2])[:8] != b'\x89PNG\r\n\x1a\n']
        check('every picture is a PNG', not bad)
        sized = all(struct.unpack('>II', z.read(p[2])[16:24]) == (p[0], p[1]) for p in pictures.values() if p[2] in names)
        check('every picture has the size media.json gives', sized)
        icons = [f'icons/{i}.png' for i in range(1107, 1116)]
        check('the nine icon-bar bitmaps are there', all(i in names for i in icons))
        missing = [s for s in sounds.values() if s not in names]
        check(f'all {len(sounds)} sounds named in media.json are there', sounds and not missing)
        bad = [s for s in sounds.values() if s in names and z.read(s)[8:12] != b'WAVE']
        check('every sound is a WAVE file', not bad)


if __name__ == '__main__':
    args = sys.argv[1:]
    if '--names' in args:
        at = args.index('--names')
        if at + 1 >= len(args):
            sys.exit(__doc__)
        with open(args[at + 1], encoding='utf-8') as f:
            NAMES = dict(line.rstrip('\n').split(' = ', 1) for line in f if ' = ' in line)
        del args[at:at + 2]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    windows(args[0])
    if len(args) == 2:
        web(args[1])
    print(f'packages: {passed} passed, {failed} failed')
    sys.exit(1 if failed else 0)
