#!/usr/bin/env python3
"""Checks the plan of "The Glass Harbour" before and while it is written.

Reads outline.tsv, the tables (items, pictures, sounds, restart) and book.ini,
and any text/*.txt already written, then reports:
  - story paragraphs missing from the outline, or extra / duplicated rows;
  - exits that lead to paragraphs that do not exist;
  - paragraphs that cannot be reached from page 2, the menu pages, the
    restart points or the items' detail pages;
  - pictures, sounds and items that nothing uses;
  - restart points whose paragraph does not save them.
With --text it also lints the written markup (see lint_text).

Usage: check_outline.py [BOOK_DIR] [--text] [--quiet]
Exit status 0 when clean, 1 when anything is reported.
"""
import glob
import os
import re
import sys
from collections import defaultdict, deque

STORY = set([1]) | set(range(179, 713))
FIXED = set(range(2, 7))          # Restart, Objective, Credit, Information, Hints
EMPTY = set([7, 8, 9])
DETAIL = set(range(10, 179))
ALL_TEXT = STORY | FIXED | DETAIL

# Command letters the book writes, and the ones it must never write.
USED_LETTERS = set("ABDEFGHJMNOPQRSTUVWYadglopqrsuv") - set("q")
BANNED_LETTERS = set("CIKLmn")


def read_tsv(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    head = lines[0].split('\t')
    rows = []
    for ln in lines[1:]:
        if ln == '':
            continue
        cells = ln.split('\t')
        cells += [''] * (len(head) - len(cells))
        rows.append(dict(zip(head, cells)))
    return head, rows


class Report:
    def __init__(self):
        self.problems = []
        self.notes = []

    def bad(self, msg):
        self.problems.append(msg)

    def note(self, msg):
        self.notes.append(msg)


# ---------------------------------------------------------------- outline

EXIT_RE = re.compile(r'^\??([A-Za-z]+):(.*)$')


def parse_exits(text, rep, para):
    """Returns a list of (kind, target) for every link of one outline row."""
    links = []
    for tok in text.split():
        m = EXIT_RE.match(tok)
        if not m:
            rep.bad('%d: cannot read exit token %r' % (para, tok))
            continue
        kind, rest = m.group(1), m.group(2)
        if kind == 'END':
            continue
        if kind == 'S':
            if '->' not in rest or '|' not in rest:
                rep.bad('%d: answer exit needs answers->target|fallback: %r' % (para, tok))
                continue
            answers, targets = rest.split('->', 1)
            for a in answers.split(','):
                if len(a) > 11:
                    rep.bad('%d: answer %r is longer than 11 characters' % (para, a))
            nums = targets.split('|')
        elif kind == 'd':
            nums = rest.split('/')
            if len(nums) not in (2, 3):
                rep.bad('%d: chance exit needs 2 or 3 targets: %r' % (para, tok))
        elif kind in ('M', 'g', 'p', 'N', 'Q', 'R', 'r'):
            nums = [rest]
        else:
            rep.bad('%d: unknown exit kind %r' % (para, tok))
            continue
        for n in nums:
            if not n.isdigit():
                rep.bad('%d: exit target %r is not a paragraph number' % (para, n))
                continue
            links.append((kind, int(n)))
    return links


def load_outline(book, rep):
    path = os.path.join(book, 'outline.tsv')
    head, rows = read_tsv(path)
    want = ['paragraph', 'arc', 'title', 'synopsis', 'exits', 'items', 'media']
    if head != want:
        rep.bad('outline.tsv header is %r, expected %r' % (head, want))
    outline = {}
    for r in rows:
        try:
            n = int(r['paragraph'])
        except ValueError:
            rep.bad('outline row with paragraph %r' % r['paragraph'])
            continue
        if n in outline:
            rep.bad('paragraph %d appears twice in the outline' % n)
        outline[n] = r
    for n in sorted(STORY - set(outline)):
        rep.bad('story paragraph %d is missing from the outline' % n)
    for n in sorted(set(outline) - STORY):
        rep.bad('outline has paragraph %d, which is not a story paragraph' % n)
    return outline


# ---------------------------------------------------------------- text files

HEADER_RE = re.compile(r'^::\s*(\d+)(.*)$')


def load_text(book, rep):
    """Paragraph number -> (text, special flag) from text/*.txt in name order."""
    pages = {}
    for path in sorted(glob.glob(os.path.join(book, 'text', '*.txt'))):
        cur = None
        buf = []
        with open(path, encoding='utf-8') as f:
            for ln in f:
                m = HEADER_RE.match(ln)
                if m:
                    if cur is not None:
                        pages[cur[0]] = (' '.join(buf), cur[1])
                    n = int(m.group(1))
                    if n in pages:
                        rep.bad('%s: paragraph %d written twice' % (os.path.basename(path), n))
                    special = m.group(2).split()[:1] == ['special']
                    cur = (n, special)
                    buf = []
                else:
                    buf.append(ln.strip())
        if cur is not None:
            pages[cur[0]] = (' '.join(buf), cur[1])
    return {n: (' '.join(t.split()), s) for n, (t, s) in pages.items()}


COMMAND_RE = re.compile(r'<([^<>]*)>')


def split_args(args):
    """Argument words of a command; a double-quoted label is one word."""
    return re.findall(r'"[^"]*"|\S+', args)


def text_links(text):
    """(kind, target) for every choice or link written in a page's markup."""
    links = []
    for cmd in COMMAND_RE.findall(text):
        if not cmd:
            continue
        letter, words = cmd[0], split_args(cmd[1:])
        nums = [int(w) for w in words if re.fullmatch(r'-?\d+', w)]
        if letter in 'Mg' and nums:
            links.append((letter, nums[-1]))
        elif letter == 'p' and nums:
            links.append(('p', nums[0]))
        elif letter in 'NQ' and len(words) >= 3:
            links.append((letter, nums[-1]))
        elif letter in 'Rr' and len(words) >= 4:
            links.append((letter, int(words[-1])))
        elif letter == 'd':
            rest = re.sub(r'"[^"]*"', '', cmd[1:])
            rest = re.sub(r'\(\s*-?\d+\s*\)', '', rest)
            links += [('d', int(x)) for x in re.findall(r'-?\d+', rest)]
        elif letter == 'S':
            rest = re.sub(r'\([^)]*\)', '', cmd[1:])
            links += [('S', int(x)) for x in re.findall(r'-?\d+', rest)]
    return links


# ---------------------------------------------------------------- checks

def check_graph(outline, pages, items, restart, rep):
    edges = defaultdict(set)
    for n, r in outline.items():
        for kind, t in parse_exits(r['exits'], rep, n):
            if t not in ALL_TEXT:
                rep.bad('%d: exit %s:%d leads to a paragraph that does not exist' % (n, kind, t))
            edges[n].add(t)
    for n, (text, special) in pages.items():
        for kind, t in text_links(text):
            if t not in ALL_TEXT:
                rep.bad('text %d: link %s %d leads to a paragraph that does not exist' % (n, kind, t))
            if n in STORY and n in outline and t not in edges[n]:
                rep.bad('text %d: link to %d is not in the outline exits' % (n, t))
            edges[n].add(t)
    details = set(int(it['detail']) for it in items)
    roots = set([1]) | FIXED | details | set(restart.values())
    seen = set()
    todo = deque(sorted(roots))
    while todo:
        n = todo.popleft()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(edges.get(n, ()))
    for n in sorted(STORY - seen):
        rep.bad('paragraph %d cannot be reached' % n)
    # story paragraphs that only a restart point or an item page reaches
    seen1 = set()
    todo = deque([1])
    while todo:
        n = todo.popleft()
        if n in seen1 or n not in STORY:
            continue
        seen1.add(n)
        todo.extend(edges.get(n, ()))
    lonely = sorted((STORY & seen) - seen1)
    if lonely:
        rep.bad('paragraphs reached only through restart points or item pages: %s' % lonely)
    for n in sorted(DETAIL - details):
        rep.bad('paragraph %d is not any item\'s detail page' % n)
    # endings: story rows without story exits must be marked as endings
    for n, r in outline.items():
        story_exits = [t for k, t in parse_exits(r['exits'], Report(), n) if t in STORY]
        if not story_exits and 'END:' not in r['exits']:
            rep.bad('%d: no exit into the story and not marked END' % n)
    return edges


def check_media(outline, pages, items, pics, sounds, ini, rep):
    used_pics = set()
    used_sounds = set()
    sound_names = [s['name'] for s in sounds]
    for n, r in outline.items():
        media = r['media']
        used_pics |= set(int(x) for x in re.findall(r'\b[Vv$]:(\d+)', media))
        for name in re.findall(r'\bA:([A-Z_0-9]+)', media):
            if name not in sound_names:
                rep.bad('%d: unknown sound %s' % (n, name))
            else:
                used_sounds.add(sound_names.index(name))
    for n, (text, special) in pages.items():
        for cmd in COMMAND_RE.findall(text):
            if cmd[:1] in ('V', 'v'):
                used_pics |= set(int(x) for x in re.findall(r'\d+', cmd[1:])[:1])
            if cmd[:1] == 'A':
                used_sounds |= set(int(x) for x in re.findall(r'\d+', cmd[1:])[:1])
            used_pics |= set(int(x) for x in re.findall(r'\$(\d+)', cmd))
    for it in items:
        if it['kind'] == 'PictureList':
            used_pics |= set(int(x) for x in it['list'].split('|') if x)
    for key in ('opening_picture', 'book_picture'):
        if key in ini:
            used_pics.add(int(ini[key]))
    for i in range(len(pics)):
        if i not in used_pics:
            rep.bad('picture %d (%s) is used nowhere' % (i, pics[i]['subject'][:50]))
    for i in sorted(used_pics - set(range(len(pics)))):
        rep.bad('picture %d does not exist' % i)
    for i in range(len(sounds)):
        if i not in used_sounds:
            rep.bad('sound %d %s is used nowhere' % (i, sound_names[i]))


def check_items(outline, items, rep):
    used = set()
    for n, r in outline.items():
        for col in ('items', 'exits', 'media', 'synopsis'):
            used |= set(int(x) for x in re.findall(r'%(\d+)', r[col]))
    for i in range(len(items)):
        if i not in used:
            rep.bad('item %d %s is never used in the story' % (i, items[i]['name']))
    for i in sorted(used - set(range(len(items)))):
        rep.bad('item %d does not exist' % i)


def check_restart(outline, restart, rep):
    for k, p in sorted(restart.items()):
        r = outline.get(p)
        if r is None:
            rep.bad('restart point %d is saved in paragraph %d, which the outline lacks' % (k, p))
            continue
        if ('rp:%d' % k) not in r['media'].split():
            rep.bad('restart point %d: paragraph %d does not list rp:%d in its media' % (k, p, k))
        if ('s *%d' % k) not in r['items']:
            rep.bad('restart point %d: paragraph %d does not save it (s *%d)' % (k, p, k))


# ---------------------------------------------------------------- markup lint

def lint_text(pages, items, pics, sounds, rep):
    nitems, npics, nsounds = len(items), len(pics), len(sounds)
    for n in sorted(ALL_TEXT - set(pages)):
        rep.note('paragraph %d is not written yet' % n)
    for n in sorted(set(pages) - ALL_TEXT - {0} - EMPTY):
        rep.bad('text has paragraph %d, which the book does not have' % n)
    if 0 in pages and not pages[0][1]:
        rep.bad('paragraph 0 must be marked special')
    for n, (text, special) in sorted(pages.items()):
        if special:
            if n != 0:
                rep.bad('%d: only paragraph 0 may be special' % n)
            if text:
                rep.bad('0: the special page must have no text')
            continue
        if n in EMPTY:
            if text:
                rep.bad('%d: must stay empty' % n)
            continue
        where = 'text %d' % n
        if len(text) + 1 >= 6000:
            rep.bad('%s: %d characters, too near the page limit' % (where, len(text)))
        if not text.endswith('<G>'):
            rep.bad('%s: does not end with <G>' % where)
        if text.count('<') != text.count('>'):
            rep.bad('%s: unbalanced angle brackets' % where)
        depth = 0
        for ch in text:
            if ch == '{':
                depth += 1
                if depth > 1:
                    rep.bad('%s: a block inside a block' % where)
            elif ch == '}':
                depth -= 1
                if depth < 0:
                    rep.bad('%s: "}" without "{"' % where)
                    depth = 0
        if re.search(r'>\s*\d+\s*\{', text):
            rep.bad('%s: digits between a condition and its block' % where)
        if re.search(r'<H>', text) and not re.search(r'<J>\s*<F>', text):
            rep.bad('%s: heading not followed by <F>' % where)
        choices = 0
        for m in COMMAND_RE.finditer(text):
            cmd = m.group(1)
            if not cmd:
                rep.bad('%s: empty command' % where)
                continue
            letter, args = cmd[0], cmd[1:]
            if letter in BANNED_LETTERS:
                rep.bad('%s: command %s is not used in this book' % (where, letter))
            elif letter not in USED_LETTERS:
                rep.bad('%s: unknown command <%s>' % (where, cmd))
            for lab in re.findall(r'"([^"]*)"', cmd):
                if len(lab) > 26 and letter != 'u':
                    rep.bad('%s: label %r longer than 26' % (where, lab))
                if len(lab) > 26 and letter == 'u':
                    rep.bad('%s: restart label %r longer than 26' % (where, lab))
            for i in re.findall(r'%(\d+)', cmd):
                if int(i) >= nitems:
                    rep.bad('%s: item %s does not exist' % (where, i))
            for p in re.findall(r'\$(\d+)', cmd):
                if int(p) >= npics:
                    rep.bad('%s: picture %s does not exist' % (where, p))
            if letter in 'Vv':
                p = re.findall(r'^\s?(\d+)$', args)
                if not p or int(p[0]) >= npics:
                    rep.bad('%s: bad picture command <%s>' % (where, cmd))
            if letter == 'A':
                s = re.findall(r'^\s?(\d+)$', args)
                if not s or int(s[0]) >= nsounds:
                    rep.bad('%s: bad sound command <%s>' % (where, cmd))
            if letter == 'W' and not re.match(r'^\s?[012]$', args):
                rep.bad('%s: bad alignment <%s>' % (where, cmd))
            if letter in 'su' and not re.match(r'^\s?\*[0-8]\b', args):
                rep.bad('%s: bad restart point in <%s>' % (where, cmd))
            if letter in 'Oo':
                if re.search(r'[%X]', re.sub(r'\([^()]*\)', '', args)):
                    rep.bad('%s: a test outside its own parentheses in <%s>' % (where, cmd))
                if '&' in args and '|' in args:
                    rep.bad('%s: & and | mixed in one condition <%s>' % (where, cmd))
            if letter in 'OoEu':
                if text[m.end():].lstrip(' ')[:1] != '{':
                    rep.bad('%s: <%s> is not followed by a block' % (where, cmd))
            if letter in 'NQ':
                it = re.findall(r'%(\d+)', args)
                if it and int(it[0]) < nitems and items[int(it[0])]['kind'] == 'Number' \
                        and int(it[0]) not in (8, 9, 10):
                    rep.bad('%s: <%s> carries or drops a counter that is no flag' % (where, cmd))
            if letter == 'S':
                for a in re.findall(r'\(([^)]*)\)', args):
                    if len(a) > 11:
                        rep.bad('%s: answer %r longer than 11' % (where, a))
            if letter == 'd':
                groups = re.findall(r'\(\s*(-?\d+)\s*\)', args)
                if len(groups) not in (1, 2) or sum(int(g) for g in groups) > 100:
                    rep.bad('%s: bad chance groups in <%s>' % (where, cmd))
            if letter in 'MgdSu':
                choices += 1
            elif letter in 'NQRr' and ('"' in args or '$' in args or
                                       len(re.findall(r'%\d+', args)) > (2 if letter in 'Rr' else 1)):
                choices += 1
        if choices >= 100:
            rep.bad('%s: %d choices' % (where, choices))
        if n in STORY:
            words = len(re.sub(r'<[^<>]*>', ' ', text).replace('{', ' ').replace('}', ' ').split())
            if words < 40:
                rep.bad('%s: only %d words of prose' % (where, words))


def read_ini(path):
    ini = {}
    with open(path, encoding='utf-8') as f:
        for ln in f:
            if '=' in ln:
                k, v = ln.split('=', 1)
                ini[k.strip()] = v.strip()
    return ini


def main(argv):
    args = [a for a in argv[1:] if not a.startswith('--')]
    book = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    rep = Report()
    _, items = read_tsv(os.path.join(book, 'items.tsv'))
    _, pics = read_tsv(os.path.join(book, 'pictures.tsv'))
    _, sounds = read_tsv(os.path.join(book, 'sounds.tsv'))
    _, rst = read_tsv(os.path.join(book, 'restart.tsv'))
    restart = {int(r['index']): int(r['paragraph']) for r in rst}
    ini = read_ini(os.path.join(book, 'book.ini'))
    outline = load_outline(book, rep)
    pages = load_text(book, rep)
    check_graph(outline, pages, items, restart, rep)
    check_media(outline, pages, items, pics, sounds, ini, rep)
    check_items(outline, items, rep)
    check_restart(outline, restart, rep)
    if '--text' in argv:
        lint_text(pages, items, pics, sounds, rep)
    for p in rep.problems:
        print('PROBLEM:', p)
    if '--quiet' not in argv:
        for p in rep.notes:
            print('note:', p)
        arcs = defaultdict(list)
        for n, r in outline.items():
            arcs[r['arc']].append(n)
        for a in sorted(arcs):
            print('arc %s: %d paragraphs' % (a, len(arcs[a])))
    print('%d problem(s)' % len(rep.problems))
    return 1 if rep.problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
