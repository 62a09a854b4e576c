// `tessaly preview` with the web page in headless Chromium: on a copy of a
// book, with no site given, the page is that book's own (its tab title, its
// storage key, its pictures) and opens in preview mode (no opening sequence);
// a paragraph's text changed on disk shows in the page within 2 s, at the
// same paragraph and with the same items; a new picture row brings the page
// back with its picture made; a fault shows the fault list instead of the
// book, each fault linked to its paragraph; mending it brings the page back.
//   node tests/web/preview.mjs TESSALY BOOK_DIR [ARTIFACT_DIR]   (default build/web/artifacts)
// TESSALY finds the reader kit as it does for an author (the web build's,
// beside a host build). Ends with "preview: N passed, N failed".
import { spawn, spawnSync } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, rename, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, Reader, book } from './harness.mjs';
import { step } from './steps.mjs';

const [tessaly, bookArg, artifactArg] = process.argv.slice(2);
if (!bookArg) { console.error('usage: preview.mjs TESSALY BOOK_DIR [ARTIFACT_DIR]'); process.exit(2); }

const Text = 'text/100-round.txt';
const Old = 'The square is empty but for the snow.';
const New = 'The square lies white and silent under the snow.';
const Choice = '<N %4 "Light the lamp" 16>';
const Broken = '<N %4 "Light the lamp" 9999>';
const ReloadSeconds = 2;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const work = await mkdtemp(join(tmpdir(), 'tsy-preview-'));
const copy = join(work, 'book');
await cp(resolve(bookArg), copy, { recursive: true });

// The book's names as the author's tool prints them.
const named = spawnSync(tessaly, ['names', copy], { encoding: 'utf-8' });
if (named.status !== 0) { console.error(`tessaly names: ${named.stderr}`); process.exit(2); }
const names = Object.fromEntries(named.stdout.trim().split('\n').map((line) => line.split(' = ')));
// The book's picture resource ids, from its table.
const tableIds = (text) => text.trim().split('\n').slice(1).map((row) => Number(row.split('\t')[1]));

// A save as an editor makes it: the whole file written beside, then moved over.
async function edit(change) {
  const path = join(copy, Text);
  const text = await readFile(path, 'utf-8');
  const changed = change(text);
  if (changed === text) throw new Error(`the edit changes nothing in ${Text}`);
  await writeFile(path + '.new', changed);
  await rename(path + '.new', path);
}

function startPreview() {
  // The book's site is kept in the test's folder, not the user's cache.
  const server = spawn(tessaly, ['preview', copy, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, XDG_CACHE_HOME: join(work, 'cache') } });
  const log = [];
  const url = new Promise((found, failed) => {
    server.stdout.setEncoding('utf-8');
    server.stdout.on('data', (chunk) => {
      log.push(chunk);
      const match = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(log.join(''));
      if (match) found(match[1]);
    });
    server.stderr.on('data', (chunk) => log.push(String(chunk)));
    server.on('exit', (code) => failed(new Error(`tessaly preview ended (${code}): ${log.join('')}`)));
    setTimeout(() => failed(new Error(`tessaly preview did not start: ${log.join('')}`)), 20000);
  });
  return { server, url, log };
}

// What the page shows, also across its reloads (an evaluation in a page that is going away fails: ask again).
async function waitFor(r, what, test, timeout = 5000) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try { last = await r.inspect(); } catch { last = null; r.session = null; }
    if (last && test(last)) { r.ok(what); return last; }
    if (Date.now() > end) throw new Error(`${what}: not so after ${timeout} ms; ${JSON.stringify(last && { page: last.page, text: last.text.slice(0, 160) })}`);
    await sleep(25);
  }
}

async function faultList(r) {
  return r.page.evaluate(() => {
    const list = document.getElementById('faults');
    if (!list || list.hidden) return null;
    return Array.from(list.querySelectorAll('li'), (li) => ({ text: li.textContent, link: li.querySelector('a')?.getAttribute('href') || '' }));
  });
}

// The pictures of the site served: resource id to [width, height, file, subject].
async function servedPictures(url) {
  const media = await (await fetch(url + 'media.json')).json();
  return Object.fromEntries(Object.entries(media.pictures).filter(([, entry]) => entry[2].startsWith('pictures/')));
}

// The pictures the page shows, loaded: their files and sizes.
const shownPictures = (r) => r.page.$$eval('img', (images) => images.filter((i) => i.complete && i.naturalWidth)
  .map((i) => ({ file: i.getAttribute('src'), width: i.naturalWidth, height: i.naturalHeight })));

const preview = startPreview();
const browser = await launch();
let failed = 0;
let r = null;
try {
  const url = await preview.url;
  // The script's book names come from the served site, as the page reads them.
  await writeFile(join(work, 'numbers.mjs'), await (await fetch(url + 'numbers.js')).text());
  Object.assign(book, (await import(pathToFileURL(join(work, 'numbers.mjs')).href)).Book);
  r = new Reader(browser, url, resolve(artifactArg || 'build/web/artifacts'));
  r.ok(`tessaly preview serves ${r.url}`);
  if (book.title !== names.title || book.storageKey !== names.web_storage_key || book.lockKey !== names.web_lock_key) {
    throw new Error(`the site's names are not the book's: ${JSON.stringify(book)}`);
  }
  r.ok(`the site's names are the book's (storage key ${book.storageKey})`);
  const pictures = await servedPictures(url);
  const ids = tableIds(await readFile(join(copy, 'pictures.tsv'), 'utf-8'));
  if (JSON.stringify(Object.keys(pictures).map(Number).sort()) !== JSON.stringify([...ids].sort())) {
    throw new Error(`the site's pictures ${Object.keys(pictures)} are not the book's ${ids}`);
  }
  r.ok(`the site's pictures are the book's ${ids.length}`);
  await r.open();
  await waitFor(r, 'the reader is ready in preview mode', (s) => s.ready && s.preview);
  if (await r.page.title() !== names.title) throw new Error(`the tab's title is "${await r.page.title()}"`);
  r.ok(`the tab's title is "${names.title}"`);
  await step(r, 'text', 'The Lamp-House');
  await step(r, 'no-text', 'Presents');  // no opening sequence while previewing
  await step(r, 'click-label', 'Fill the can to the brim first');
  await step(r, 'text', 'The Oil Shelf');
  await step(r, 'click-label', 'Out into the square');  // sets an item
  await step(r, 'page', 16);
  await step(r, 'text', Old);
  await step(r, 'stored', 16);
  const before = await r.storedState();
  // A page's picture is fetched when the page first shows it: wait for it to load.
  const bookPicture = (shown) => shown.find((p) => Object.values(pictures).some(([w, h, file]) => file === p.file && w === p.width && h === p.height));
  let shown = await shownPictures(r);
  for (const start = Date.now(); !bookPicture(shown) && Date.now() - start < 5000; shown = await shownPictures(r)) {
    await new Promise((done) => setTimeout(done, 50));
  }
  const square = bookPicture(shown);
  if (!square) throw new Error(`the page shows none of the book's pictures: ${JSON.stringify(shown)}`);
  r.ok(`the page shows the book's picture ${square.file}`);

  // A change of the paragraph's text: the new text, at the same paragraph, with the same items.
  const saved = Date.now();
  await edit((t) => t.replace(Old, New));
  await waitFor(r, 'the page shows the new text', (s) => s.ready && s.text.includes(New), 5000);
  const seconds = (Date.now() - saved) / 1000;
  if (seconds > ReloadSeconds) throw new Error(`the new text took ${seconds} s`);
  r.ok(`the new text shows ${seconds.toFixed(2)} s after the save`);
  await step(r, 'page', 16);
  const after = await r.storedState();
  if (!after || Buffer.compare(Buffer.from(before), Buffer.from(after)) !== 0) {
    throw new Error('the reading after the reload is not the one before it');
  }
  r.ok('the reading resumes as it was: the same paragraph and items');

  // A new picture row: its picture is made and the page comes back where it was.
  const row = '6\t1705\t90\t90\ta lantern on an iron post in the snow\n';
  const loaded = await r.page.evaluate(() => performance.timeOrigin);
  await appendFile(join(copy, 'pictures.tsv'), row);
  const made = Date.now() + 20000;
  while (!(await servedPictures(r.url))['1705'] && Date.now() < made) await sleep(50);
  if (!(await servedPictures(r.url))['1705']) throw new Error('the new picture row\'s picture is not in the site');
  r.ok('the new picture row\'s picture is made');
  const reloaded = Date.now() + 10000;
  while (await r.page.evaluate(() => performance.timeOrigin).catch(() => loaded) === loaded && Date.now() < reloaded) await sleep(50);
  await waitFor(r, 'the page is back after the new picture', (s) => s.ready && s.text.includes(New), 10000);
  await step(r, 'page', 16);

  // A fault: the fault list instead of the book, linked to the paragraph.
  await edit((t) => t.replace(Choice, Broken));
  const end = Date.now() + 5000;
  let faults = null;
  while (!(faults = await faultList(r).catch(() => null)) && Date.now() < end) await sleep(50);
  if (!faults || !faults.length) throw new Error('no fault list');
  const fault = faults.find((f) => f.text.startsWith(`${Text}:`) && f.text.includes('9999'));
  if (!fault) throw new Error(`the fault list has no fault of ${Text}: ${JSON.stringify(faults)}`);
  r.ok(`the fault list shows "${fault.text}"`);
  if (!/^\/preview\/paragraph\/15(#line-\d+)?$/.test(fault.link)) throw new Error(`the fault links to "${fault.link}"`);
  r.ok(`the fault links to its paragraph (${fault.link})`);
  if (await r.page.$eval('#window', (w) => !w.hidden)) throw new Error('the old book still shows');
  r.ok('the old book is not shown');
  await r.screenshot('preview-faults');

  // Mended: the page again, where the reader was.
  await edit((t) => t.replace(Broken, Choice));
  await waitFor(r, 'the page is back', (s) => s.ready && s.text.includes(New), 5000);
  await step(r, 'page', 16);
  if (await faultList(r)) throw new Error('the fault list still shows');
  r.ok('the fault list is gone');
  const pageErrors = r.errors.filter((e) => e.startsWith('page error'));
  if (pageErrors.length) throw new Error(`script errors:\n    ${pageErrors.join('\n    ')}`);
  r.ok('no script errors');
} catch (error) {
  failed++;
  console.log(`  FAIL ${error.message}`);
  console.log(preview.log.join('').split('\n').map((l) => `    preview: ${l}`).join('\n'));
} finally {
  await browser.close();
  preview.server.kill('SIGTERM');
  await rm(work, { recursive: true, force: true });
}
console.log(`preview: ${r ? r.passed : 0} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
