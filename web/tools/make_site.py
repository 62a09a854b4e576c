#!/usr/bin/env python3
"""Puts the web reader's site together from the reader kit: the page
(index.html, style, script modules), the reader (reader.js, reader.wasm, one
for every book), the book's image (book.tsyimage), the book's pictures
and the icon-bar bitmaps converted from BMP to PNG, the sounds as they are,
media.json, which tells the page each picture's size, file and subject and
each sound's file, numbers.js, the ids and layout numbers of the C++ headers
and the book's names for the script, the app icons, and the offline worker
with the list of every file of the site. The page, the manifest and the
worker take the book's title and names from the build's book-names.txt
(as `tessaly names` prints them). Prints the sizes of the pictures as BMP
and as PNG.

The BMPs are those the asset generator writes: uncompressed, 8 bits with a
palette or 24 bits, bottom-up or top-down. Only the standard library is used.

The build first writes the reader kit (--make-kit DIR with --page, --numbers
and --program): the page templates in page/, reader.js and reader.wasm, the
numbers of the C++ headers in numbers.json and this script. A site for any
book is then made from the kit alone:

  python3 KIT/make_site.py --kit KIT --book BOOK_DIR --image BOOK.tsyimage
      --assets ASSETS_DIR --names NAMES_FILE --version V --site OUT_DIR
"""
import argparse
import hashlib
import html
import json
import os
import re
import shutil
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise ValueError(f'{path}: not a BMP file')
    offset = struct.unpack_from('<I', data, 10)[0]
    header_size, width, height, _planes, bpp, compression = struct.unpack_from('<IiiHHI', data, 14)
    colours_used = struct.unpack_from('<I', data, 46)[0]
    if compression != 0 or bpp not in (8, 24):
        raise ValueError(f'{path}: {bpp}-bit BMP with compression {compression} is not handled')
    top_down = height < 0
    height = abs(height)
    palette = None
    if bpp == 8:
        count = colours_used or 256
        start = 14 + header_size
        palette = [data[start + 4 * i:start + 4 * i + 3][::-1] for i in range(count)]
    stride = (width * bpp // 8 + 3) & ~3
    rows = []
    for y in range(height):
        source = y if top_down else height - 1 - y
        row = data[offset + source * stride:offset + source * stride + width * bpp // 8]
        if bpp == 24:
            pixels = bytearray(row)
            pixels[0::3], pixels[2::3] = row[2::3], row[0::3]  # BGR to RGB
            row = bytes(pixels)
        rows.append(row)
    return width, height, palette, rows, len(data)


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)


def sub_filter(row, step):
    out = bytearray(row)
    for i in range(len(row) - 1, step - 1, -1):
        out[i] = (row[i] - row[i - step]) & 0xff
    return bytes(out)


def write_png(path, width, height, palette, rows):
    if palette is not None:
        header = struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0)
        raw = b''.join(b'\x00' + row for row in rows)
        extra = chunk(b'PLTE', b''.join(palette))
    else:
        header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
        raw = b''.join(b'\x01' + sub_filter(row, 3) for row in rows)
        extra = b''
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra + chunk(b'IDAT', zlib.compress(raw, 9)) +
           chunk(b'IEND', b''))
    with open(path, 'wb') as out:
        out.write(png)
    return len(png)


def parse_numbers(paths):
    """The constexpr numbers of each namespace in the headers (and the
    #defines they name), so that the script never retypes one."""
    macros = {}
    spaces = {}
    for path in paths:
        text = open(path, encoding='utf-8').read()
        text = re.sub(r'//[^\n]*', '', text)
        text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
        for name, value in re.findall(r'^#define (\w+) (\S+)$', text, re.M):
            macros[name] = value
        for space, body in re.findall(r'namespace (\w+) \{(.*?)\}', text, re.S):
            table = spaces.setdefault(space, {})
            for declaration in re.findall(r'constexpr [\w:]+ ([^;]+);', body):
                for part in declaration.split(','):
                    name, value = [x.strip() for x in part.split('=')]
                    value = str(table.get(macros.get(value, value), macros.get(value, value))).rstrip('f')
                    try:
                        table[name] = float(value) if '.' in value else int(value, 0)
                    except ValueError:
                        raise ValueError(f'{path}: {space}::{name} = {value} is not a number') from None
    return spaces


def read_names(path):
    """The book's title and names, `key = value` lines."""
    names = {}
    with open(path, encoding='utf-8-sig') as lines:
        for line in lines:
            key, equals, value = line.rstrip('\n').partition(' = ')
            if equals:
                names[key] = value
    missing = [k for k in ('title', 'web_storage_key', 'web_lock_key') if not names.get(k)]
    if missing:
        raise ValueError(f'{path} gives no {", ".join(missing)}')
    return names


def short_title(title):
    """The title without a leading article, for the app's short name."""
    words = title.split(' ', 1)
    return words[1] if len(words) == 2 and words[0] in ('The', 'A', 'An') and words[1].strip() else title


def cache_prefix(names):
    """The start of the offline cache's name, one for each book, so that a
    book's worker deletes its own old caches and never another book's on the
    same site: the short title's words in small letters joined by '-'."""
    words = re.findall(r'[a-z0-9]+', short_title(names['title']).lower().replace("'", '').replace('\u2019', ''))
    return '-'.join(words or [names['web_lock_key'].lower()]) + '-'


def book_table(names):
    """What the script needs of the book's names."""
    return {'title': json.dumps(names['title']), 'storageKey': json.dumps(names['web_storage_key']),
            'lockKey': json.dumps(names['web_lock_key'])}


def write_numbers(path, spaces, sources):
    lines = [f'// Made by make_site.py from {", ".join(sources)}: do not edit.']
    for space in sorted(spaces):
        body = ', '.join(f'{name}: {value}' for name, value in spaces[space].items())
        lines.append(f'export const {space} = Object.freeze({{ {body} }});')
    open(path, 'w', encoding='utf-8').write('\n'.join(lines) + '\n')


def read_subjects(book):
    """Each picture's resource id and subject, from the book's picture table."""
    subjects = {}
    with open(os.path.join(book, 'pictures.tsv'), encoding='utf-8') as table:
        header = table.readline().rstrip('\n').split('\t')
        for line in table:
            fields = dict(zip(header, line.rstrip('\n').split('\t')))
            if fields.get('resource_id'):
                subjects[fields['resource_id']] = fields.get('subject', '')
    return subjects


def write_app_icon(path, size, picture):
    """The opening emblem, scaled up by whole pixels and centred on a square."""
    width, height, palette, rows = picture
    step = 1 if palette is not None else 3  # bytes per pixel
    scale = max(1, size // max(width, height))
    left, top = (size - width * scale) // 2, (size - height * scale) // 2
    blank = rows[0][:step] * size  # the emblem's corner colour fills the square
    out = [blank] * size
    for y in range(height * scale):
        row = rows[y // scale]
        wide = b''.join(row[x * step:(x + 1) * step] * scale for x in range(width))
        out[top + y] = blank[:left * step] + wide + blank[(left + width * scale) * step:]
    write_png(path, size, size, palette, out)


def write_worker(site, template, prefix):
    """The offline worker: the site's files and a cache name from the book and their contents."""
    files, digest = [], hashlib.sha256()
    for folder, _dirs, names in sorted(os.walk(site)):
        for name in sorted(names):
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, site).replace(os.sep, '/')
            files.append(relative)
            digest.update(relative.encode() + open(full, 'rb').read())
    files.sort()
    text = open(template, encoding='utf-8').read()
    text = text.replace('@CACHE@', prefix + digest.hexdigest()[:16])  # letters, digits and '-' only
    text = text.replace('@PREFIX@', prefix)
    text = text.replace("'@FILES@'", json.dumps(['./'] + files, separators=(',', ':')))
    open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8').write(text)
    return len(files)


def imported_modules(page, names):
    """`names` and every module they import, each once, a module after
    the ones it imports (numbers.js is written into the site, not in `page`)."""
    order = []

    def visit(name):
        if name in order:
            return
        path = os.path.join(page, name)
        if os.path.exists(path):
            for imported in re.findall(r"from '\./([^']+)'", open(path, encoding='utf-8').read()):
                visit(imported)
        order.append(name)
    for name in names:
        visit(name)
    return order


def page_text(source, page, version, title, lock_key):
    """The page with the book's title, its style inlined, so that the
    loading sign paints with the first response, and every script module
    preloaded at once instead of one import after another."""
    text = open(source, encoding='utf-8').read().replace('@VERSION@', version)
    text = text.replace('@TITLE@', html.escape(title, quote=False).replace('"', '&quot;'))  # text and "attributes"
    text = text.replace('"@LOCK_KEY@"', json.dumps(lock_key))  # a checked name: letters, digits, _ - .
    for name in sorted(os.listdir(page)):
        if name.endswith('.css'):
            link = f'<link rel="stylesheet" href="{name}">'
            if link not in text:
                raise ValueError(f'{source} does not link {name}')
            style = open(os.path.join(page, name), encoding='utf-8').read()
            text = text.replace(link, f'<style>\n{style}</style>')
    classic = set(re.findall(r'<script src="([^"]+)"', text))  # reader.js runs as a plain script
    modules = sorted(n for n in os.listdir(page) if n.endswith('.js') and n != 'sw.js' and n not in classic)
    modules.append('numbers.js')
    # The first module the page runs (load.js) and what it imports are asked for before the rest, so
    # that it can start the downloads as soon as they are there.
    first = re.findall(r'<script type="module" src="([^"]+)"', text)[:1]
    ahead = imported_modules(page, first)
    modules = ahead + [n for n in modules if n not in ahead]
    if '@MODULES@' not in text:
        raise ValueError(f'{source} has no @MODULES@ for the module preloads')
    return text.replace('@MODULES@', '\n'.join(f'<link rel="modulepreload" href="{n}">' for n in modules))


def make_kit(args):
    """The reader kit: what a site for any book needs of this build, so that
    another book's site needs neither the C++ sources nor Emscripten."""
    kit = args.make_kit
    if os.path.isdir(kit):
        shutil.rmtree(kit)
    shutil.copytree(args.page, os.path.join(kit, 'page'))
    shutil.copyfile(args.program, os.path.join(kit, 'reader.js'))
    shutil.copyfile(args.program[:-3] + '.wasm', os.path.join(kit, 'reader.wasm'))
    with open(os.path.join(kit, 'numbers.json'), 'w', encoding='utf-8') as out:
        json.dump({'sources': [os.path.basename(p) for p in args.numbers], 'numbers': parse_numbers(args.numbers)},
                  out, indent=1)
    shutil.copyfile(os.path.abspath(__file__), os.path.join(kit, 'make_site.py'))
    print(f'reader kit in {kit}')
    return 0


def read_kit_numbers(kit):
    table = json.load(open(os.path.join(kit, 'numbers.json'), encoding='utf-8'))
    return table['numbers'], table['sources']


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--kit', help='the reader kit (page templates, reader.js and .wasm, numbers.json)')
    parser.add_argument('--make-kit', help='write the reader kit to this folder from --page, --numbers and --program')
    parser.add_argument('--page', help='web/site: index.html, style and script')
    parser.add_argument('--program', help='reader.js; reader.wasm lies beside it')
    parser.add_argument('--numbers', nargs='+', help='C++ headers whose numbers the script needs')
    parser.add_argument('--assets', help="the asset generator's output folder (tsy-assets BOOK_DIR ASSETS_DIR)")
    parser.add_argument('--site', help='the folder to fill')
    parser.add_argument('--book', help="the book's folder, for its picture table")
    parser.add_argument('--image', help="the book's image (tessaly compile BOOK_DIR --image FILE)")
    parser.add_argument('--names', help="the book's title and names (what tessaly names BOOK_DIR prints)")
    parser.add_argument('--version')
    args = parser.parse_args()
    if args.make_kit:
        missing = [o for o in ('page', 'program', 'numbers') if not getattr(args, o)]
        if missing:
            parser.error('--make-kit needs ' + ', '.join('--' + o for o in missing))
        return make_kit(args)
    missing = [o for o in ('kit', 'assets', 'site', 'book', 'image', 'names', 'version') if not getattr(args, o)]
    if missing:
        parser.error('a site needs ' + ', '.join('--' + o for o in missing))
    page = os.path.join(args.kit, 'page')
    program = os.path.join(args.kit, 'reader.js')
    numbers, sources = read_kit_numbers(args.kit)

    names = read_names(args.names)
    if os.path.isdir(args.site):
        shutil.rmtree(args.site)
    for folder in ('pictures', 'icons', 'sounds'):
        os.makedirs(os.path.join(args.site, folder))

    for name in sorted(os.listdir(page)):
        source = os.path.join(page, name)
        target = os.path.join(args.site, name)
        if name == 'sw.js' or name.endswith('.css'):
            continue  # the worker is written last, once every file is there; the style goes into the page
        if name.endswith('.html'):
            open(target, 'w', encoding='utf-8').write(page_text(source, page, args.version, names['title'],
                                                                 names['web_lock_key']))
        elif name.endswith('.webmanifest'):
            text = open(source, encoding='utf-8').read().replace('@VERSION@', args.version)
            text = text.replace('"@TITLE@"', json.dumps(names['title'], ensure_ascii=False))
            text = text.replace('"@SHORT_TITLE@"', json.dumps(short_title(names['title']), ensure_ascii=False))
            open(target, 'w', encoding='utf-8').write(text)
        else:
            shutil.copyfile(source, target)
    shutil.copyfile(program, os.path.join(args.site, 'reader.js'))
    shutil.copyfile(program[:-3] + '.wasm', os.path.join(args.site, 'reader.wasm'))
    shutil.copyfile(args.image, os.path.join(args.site, 'book.tsyimage'))

    script = open(os.path.join(args.assets, 'assets.rc'), encoding='latin-1').read()
    icon = re.search(r'^\d+ ICON "([^"]+)"', script, re.M)
    if not icon:
        raise ValueError('the asset script names no program icon for favicon.ico')
    shutil.copyfile(os.path.join(args.assets, icon.group(1)), os.path.join(args.site, 'favicon.ico'))
    media = {'pictures': {}, 'sounds': {}}
    subjects = read_subjects(args.book)
    write_numbers(os.path.join(args.site, 'numbers.js'), {**numbers, 'Book': book_table(names)},
                  sources + [os.path.basename(args.names)])
    bmp_total = png_total = 0
    emblem = None
    for resource, path in re.findall(r'^(\d+) BITMAP "([^"]+)"', script, re.M):
        width, height, palette, rows, bmp_size = read_bmp(os.path.join(args.assets, path))
        name = os.path.splitext(path)[0] + '.png'
        png_size = write_png(os.path.join(args.site, name), width, height, palette, rows)
        bmp_total += bmp_size
        png_total += png_size
        media['pictures'][resource] = [width, height, name, subjects.get(resource, '')]
        if int(resource) == numbers['BitmapId']['OpeningPicture']:
            emblem = (width, height, palette, rows)
    if emblem is None:
        raise ValueError('no opening picture for the app icons')
    for size in (192, 512):
        write_app_icon(os.path.join(args.site, 'icons', f'app-{size}.png'), size, emblem)
    for resource, path in re.findall(r'^(\w+) WAVE "([^"]+)"', script, re.M):
        shutil.copyfile(os.path.join(args.assets, path), os.path.join(args.site, path))
        media['sounds'][resource] = path
    with open(os.path.join(args.site, 'media.json'), 'w') as out:
        json.dump(media, out, separators=(',', ':'), sort_keys=True)

    count = write_worker(args.site, os.path.join(page, 'sw.js'), cache_prefix(names))
    print(f'{count} files in the offline cache; {len(media["pictures"])} pictures: {bmp_total} bytes as BMP, {png_total} bytes as PNG '
          f'({100 * png_total // max(bmp_total, 1)} %); {len(media["sounds"])} sounds')
    return 0


if __name__ == '__main__':
    sys.exit(main())
