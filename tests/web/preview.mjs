// `tessaly preview` with the web page in headless Chromium: on a copy of a
// book, the page opens in preview mode (no opening sequence); a paragraph's
// text changed on disk shows in the page within 2 s, at the same paragraph and
// with the same items; a fault shows the fault list instead of the book, each
// fault linked to its paragraph; mending it brings the page back.
//   node tests/web/preview.mjs TESSALY BOOK_DIR SITE [ARTIFACT_DIR]   (default build/web/artifacts)
// SITE is a web site of that book (its pictures and names), e.g. the one the
// reader kit makes. Ends with "preview: N passed, N failed".
import { spawn } from 'node:child_process';
import { cp, mkdtemp, readFile, rename, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, Reader, book } from './harness.mjs';
import { step } from './steps.mjs';

const [tessaly, bookArg, siteArg, artifactArg] = process.argv.slice(2);
if (!siteArg) { console.error('usage: preview.mjs TESSALY BOOK_DIR SITE'); process.exit(2); }
const site = resolve(siteArg);
Object.assign(book, (await import(pathToFileURL(join(site, 'numbers.js')).href)).Book);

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
  const server = spawn(tessaly, ['preview', copy, '--port', '0', '--site', site], { stdio: ['ignore', 'pipe', 'pipe'] });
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

const preview = startPreview();
const browser = await launch();
const r = new Reader(browser, await preview.url, resolve(artifactArg || 'build/web/artifacts'));
let failed = 0;
try {
  r.url = await preview.url;
  r.ok(`tessaly preview serves ${r.url}`);
  await r.open();
  await waitFor(r, 'the reader is ready in preview mode', (s) => s.ready && s.preview);
  await step(r, 'text', 'The Lamp-House');
  await step(r, 'no-text', 'Presents');  // no opening sequence while previewing
  await step(r, 'click-label', 'Fill the can to the brim first');
  await step(r, 'text', 'The Oil Shelf');
  await step(r, 'click-label', 'Out into the square');  // sets an item
  await step(r, 'page', 16);
  await step(r, 'text', Old);
  await step(r, 'stored', 16);
  const before = await r.storedState();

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
console.log(`preview: ${r.passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
