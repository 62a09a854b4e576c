// The steps of the web's own forms, for the scenarios of run-scenarios.mjs:
// the page's text against the layout's lines, touch and on-screen keyboards,
// zoom and the text size, settings, the keyboard alone, the accessibility
// tree and axe-core, offline reading and a new version of the site, and
// storage that refuses the reading.
import { mkdtemp, readFile, writeFile, rm, cp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { serve, stateImage, pageOf, StateSize, listFiles, book } from './harness.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const require = createRequire(import.meta.url);
const axePath = require.resolve('axe-core/axe.min.js');

// Every run of text as the page shows it, in the page's coordinates: its
// text, how many line boxes it makes, where its glyphs start and how wide they are.
function domRuns() {
  const base = document.getElementById('text').getBoundingClientRect();
  return Array.from(document.querySelectorAll('#text .run, #text .heading')).map((node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    const rects = Array.from(range.getClientRects()).filter((x) => x.width > 0);
    const box = node.getBoundingClientRect();
    const left = Math.min(...rects.map((x) => x.left));
    const right = Math.max(...rects.map((x) => x.right));
    return { text: node.textContent, lines: new Set(rects.map((x) => Math.round(x.top))).size,
             left: left - base.left, width: right - left, top: box.top - base.top, bottom: box.bottom - base.top,
             font: parseFloat(getComputedStyle(node).fontSize), textTop: Math.min(...rects.map((x) => x.top)) - base.top,
             textBottom: Math.max(...rects.map((x) => x.bottom)) - base.top };
  });
}

async function checkLines(r) {
  await sleep(100);  // a resize lays the page out again at the next frame
  await r.inspect();  // opens the protocol session
  // The reader's runs and the page's elements from one moment, without a user gesture.
  const { result } = await r.session.send('Runtime.evaluate', { returnByValue: true,
    expression: `JSON.stringify({ s: TsyReader.inspect(), dom: (${domRuns.toString()})() })` });
  const { s, dom } = JSON.parse(result.value);
  const layout = s.runs.filter((x) => x.kind !== 'picture');
  if (dom.length !== layout.length) throw new Error(`${dom.length} runs shown, the layout drew ${layout.length}`);
  layout.forEach((run, k) => {
    const shown = dom[k];
    const where = `run ${k} "${run.text.slice(0, 30)}" on page ${s.page} at width ${s.width}`;
    if (shown.text !== run.text) throw new Error(`${where}: the page shows "${shown.text.slice(0, 30)}"`);
    if (shown.lines > 1) throw new Error(`${where}: wraps onto ${shown.lines} lines`);
    if (Math.abs(shown.width - run.width) > 1.5) throw new Error(`${where}: ${shown.width} wide, measured ${run.width}`);
    const centred = run.format & 1, right = run.format & 2;
    const wantLeft = centred ? (run.left + run.right - run.width) / 2 : right ? run.right - run.width : run.left;
    if (Math.abs(shown.left - wantLeft) > 1.5) throw new Error(`${where}: starts at ${shown.left}, laid out at ${wantLeft}`);
    if (shown.top !== run.top || shown.bottom !== run.bottom ||
        shown.textTop < run.top - 1 || shown.textBottom > run.bottom + 1) {
      throw new Error(`${where}: ${shown.top}..${shown.bottom}, glyphs ${shown.textTop}..${shown.textBottom}, ` +
                      `line ${run.top}..${run.bottom}`);
    }
  });
  r.ok(`the ${layout.length} runs of page ${s.page} at width ${s.width} stand on the layout's lines`);
}

async function centreOf(r, selector) {
  await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
  return r.page.$eval(selector, (n) => { const b = n.getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; });
}

const selectorOf = (target) => (typeof target === 'number' ? `#text [data-id="${target}"], #iconbar [data-id="${target}"]` : target);

async function inView(r, id) {
  return r.page.$eval(`#text [data-id="${id}"]`, (c) => {
    const b = c.getBoundingClientRect();
    const v = document.getElementById('scroller').getBoundingClientRect();
    const bottom = Math.min(v.bottom, window.visualViewport ? window.visualViewport.height : v.bottom);
    return b.top >= v.top - 1 && b.bottom <= bottom + 1;
  });
}

// The accessibility tree's nodes that a screen reader meets, in reading order (depth first).
async function axNodes(r) {
  const cdp = await r.page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const order = [];
  const walk = (node) => {
    if (!node) return;
    if (!node.ignored) order.push({ role: node.role?.value, name: node.name?.value || '' });
    for (const child of node.childIds || []) walk(byId.get(child));
  };
  walk(nodes.find((n) => !n.parentId));
  return order;
}

async function checkTree(r) {
  const s = await r.inspect();
  const nodes = await axNodes(r);
  const words = nodes.filter((n) => n.role === 'StaticText').map((n) => n.name).join(' ').replace(/\s+/g, ' ');
  let at = 0;
  for (const run of s.runs.filter((x) => x.kind !== 'picture')) {
    const text = run.text.replace(/\s+/g, ' ').trim();
    if (!text) continue;
    const found = words.indexOf(text, at);
    if (found < 0) throw new Error(`the tree lacks "${text}" after position ${at} on page ${s.page}`);
    at = found + text.length;
  }
  r.ok(`the tree holds the words of page ${s.page} in reading order`);
  for (const heading of s.runs.filter((x) => x.kind === 'heading')) {
    if (!nodes.some((n) => n.role === 'heading' && n.name.trim() === heading.text.trim())) {
      throw new Error(`no heading "${heading.text}" in the tree`);
    }
  }
  const pictures = s.runs.filter((x) => x.kind === 'picture').length;
  const images = nodes.filter((n) => n.role === 'image');
  if (images.length < pictures || images.some((n) => !n.name.trim())) {
    throw new Error(`${pictures} pictures, ${images.length} images in the tree, names: ${images.map((n) => n.name)}`);
  }
  const controls = nodes.filter((n) => ['button', 'textbox', 'checkbox', 'menuitem', 'radio'].includes(n.role));
  const nameless = controls.filter((n) => !n.name.trim());
  if (nameless.length) throw new Error(`${nameless.length} controls without a name: ${nameless.map((n) => n.role)}`);
  r.ok(`headings, ${images.length} named pictures and ${controls.length} named controls in the tree`);
}

async function runAxe(r, where) {
  await r.page.addScriptTag({ path: axePath });
  const violations = await r.page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 3) }));
  });
  const bad = violations.filter((v) => v.impact === 'critical' || v.impact === 'serious');
  if (bad.length) throw new Error(`axe-core on ${where}: ${bad.map((v) => `${v.impact} ${v.id} at ${v.nodes}`).join('; ')}`);
  r.ok(`axe-core finds no critical or serious violation on ${where}` +
       (violations.length ? ` (${violations.map((v) => `${v.impact} ${v.id}`).join(', ')})` : ''));
}

async function downloadTo(r, click) {
  const folder = await mkdtemp(join(tmpdir(), 'tsy-web-save-'));
  const cdp = await r.page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, browserContextId: r.context.id });
  await click();
  let bytes = null;
  for (let k = 0; k < 60 && !bytes; k++) {
    await sleep(100);
    if ((await listFiles(folder)).includes(book.storageKey)) {
      bytes = new Uint8Array(await readFile(join(folder, book.storageKey)));
    }
  }
  await rm(folder, { recursive: true, force: true });
  return bytes;
}

export async function formStep(r, action, ...args) {
  switch (action) {
    case 'lines-match': await checkLines(r); return;
    case 'swipe-to': {
      // Touch swipes up the page, as a thumb does, until the control is in view.
      const [x, y] = await centreOf(r, '#scroller');
      for (let k = 0; k < 30; k++) {
        if (await inView(r, args[0])) { r.ok(`swiped until control ${args[0]} is in view (${k} swipes)`); return; }
        await r.page.touchscreen.touchStart(x, y + 150);
        for (let d = 20; d <= 300; d += 20) await r.page.touchscreen.touchMove(x, y + 150 - d);
        await r.page.touchscreen.touchEnd();
        // Until the swipe's momentum has run out: a tap during a fling only stops it.
        let last = -1;
        for (let still = 0; still < 2;) {
          await sleep(100);
          const at = await r.page.$eval('#scroller', (e) => e.scrollTop);
          still = at === last ? still + 1 : 0;
          last = at;
        }
      }
      throw new Error(`control ${args[0]} not in view after 30 swipes`);
    }
    case 'tap': {
      const [x, y] = await centreOf(r, selectorOf(args[0]));
      await r.page.touchscreen.tap(x, y);
      r.ok(`tapped ${args[0]}`);
      return;
    }
    case 'tap-targets': {
      const small = await r.page.evaluate(() => Array.from(document.querySelectorAll(
        '#text button, #text input[type="text"], #text label, #iconbar button, #menu-button, #menu-items:not([hidden]) li, dialog[open] button'))
        .filter((n) => n.offsetParent !== null)
        .map((n) => { const b = n.getBoundingClientRect(); return { what: n.textContent.trim().slice(0, 20) || n.getAttribute('aria-label') || n.tagName, w: b.width, h: b.height }; })
        .filter((b) => b.w < 44 || b.h < 44));
      if (small.length) throw new Error(`tap targets under 44 x 44: ${small.map((b) => `${b.what} ${b.w}x${b.h}`).join('; ')}`);
      r.ok('every tap target is at least 44 x 44 pixels');
      return;
    }
    case 'keyboard-covers': {
      // An on-screen keyboard: the page that the reader sees shrinks to this height.
      const viewport = r.page.viewport();
      await r.page.setViewport({ ...viewport, height: args[0] });
      await sleep(300);
      r.ok(`the visual viewport is ${args[0]} pixels high`);
      return;
    }
    case 'answer-kept': {
      const [id, text] = args;
      await r.until(`box ${id} keeps "${text}" and the keyboard`, (s) => s.controls.some((c) => c.id === id && c.value === text));
      const focused = await r.page.evaluate(() => document.activeElement && document.activeElement.getAttribute('data-id'));
      if (focused !== String(id)) throw new Error(`the focus is on ${focused}`);
      if (!(await inView(r, id))) throw new Error(`box ${id} is out of view`);
      r.ok(`box ${id} is in view`);
      return;
    }
    case 'type-more': await r.page.keyboard.type(args[0]); r.ok(`typed "${args[0]}"`); return;
    case 'text-pixels': {
      // The size of the page's body text on the screen, in device pixels.
      const size = await r.page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#text .run')).fontSize) * devicePixelRatio);
      r.textPixels = { ...(r.textPixels || {}), [args[0]]: size };
      r.ok(`the text is ${size} device pixels (${args[0]})`);
      return;
    }
    case 'text-ratio': {
      const [to, from, ratio] = args;
      const got = r.textPixels[to] / r.textPixels[from];
      if (Math.abs(got - ratio) > 0.08 * ratio) throw new Error(`text ${to} is ${got.toFixed(2)} times ${from}, not ${ratio}`);
      r.ok(`text ${to} is ${got.toFixed(2)} times ${from}`);
      return;
    }
    case 'no-picture-cropped': {
      await r.page.waitForFunction(() => Array.from(document.querySelectorAll('#text img')).every((i) => i.complete), { timeout: 5000 });
      const cropped = await r.page.evaluate(() => {
        const page = document.getElementById('text').getBoundingClientRect();
        return Array.from(document.querySelectorAll('#text img')).filter((i) => {
          const b = i.getBoundingClientRect();
          const ratio = (b.width / b.height) / (i.naturalWidth / i.naturalHeight);
          return b.left < page.left - 0.5 || b.right > page.right + 0.5 || Math.abs(ratio - 1) > 0.03;
        }).map((i) => i.alt.slice(0, 30));
      });
      const count = await r.page.$$eval('#text img', (l) => l.length);
      if (!count || cropped.length) throw new Error(`${count} pictures, cropped: ${cropped}`);
      r.ok(`all ${count} pictures fit the page uncropped`);
      return;
    }
    case 'choose-setting': {
      // Menu > Settings by its underlined letter, a choice in its form, and Close.
      const [name, value] = args;
      await r.page.keyboard.down('Alt'); await r.page.keyboard.press('KeyM'); await r.page.keyboard.up('Alt');
      await r.page.keyboard.press('KeyT');
      await r.page.waitForSelector('#settings[open]', { timeout: 3000 });
      await r.page.click(`#settings input[name="${name}"][value="${value}"]`);
      await r.page.click('#settings button[type="submit"]');
      await r.page.waitForFunction(() => !document.querySelector('#settings[open]'), { timeout: 3000 });
      r.ok(`Settings: ${name} ${value}`);
      return;
    }
    case 'setting': {
      const [name, value] = args;
      await r.until(`${name} is ${value}`, (s) => String(s[name]) === String(value));
      if (name === 'theme') {
        const shown = await r.page.evaluate(() => document.documentElement.dataset.theme);
        if (shown !== value) throw new Error(`the page shows the ${shown} theme`);
      }
      return;
    }
    case 'tab-to': {
      // Tab (or Shift+Tab with a second argument) until the selector has the focus.
      const selector = selectorOf(args[0]);
      for (let k = 0; k < 60; k++) {
        if (await r.page.evaluate((sel) => document.activeElement && document.activeElement.matches(sel), selector)) {
          r.ok(`Tab reached ${args[0]} in ${k} presses`);
          return;
        }
        if (args[1]) await r.page.keyboard.down('Shift');
        await r.page.keyboard.press('Tab');
        if (args[1]) await r.page.keyboard.up('Shift');
      }
      throw new Error(`Tab never reached ${args[0]}`);
    }
    case 'focus-on': {
      const selector = selectorOf(args[0]);
      await r.page.waitForFunction((sel) => document.activeElement && document.activeElement.matches(sel), { timeout: 3000 }, selector);
      r.ok(`the focus is on ${args[0]}`);
      return;
    }
    case 'focus-ring': {
      const ring = await r.page.evaluate(() => {
        const s = getComputedStyle(document.activeElement);
        return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2;
      });
      if (!ring) throw new Error('the focused element shows no focus ring');
      r.ok('the focus ring is visible');
      return;
    }
    case 'menu-is': {
      const open = await r.page.$eval('#menu-items', (m) => !m.hidden);
      if (open !== (args[0] === 'open')) throw new Error(`the menu is ${open ? 'open' : 'closed'}`);
      r.ok(`the menu is ${args[0]}`);
      return;
    }
    case 'ax-tree': await checkTree(r); return;
    case 'find': {
      // The browser's Find, and a copy of what it selected.
      const found = await r.page.evaluate((text) => { getSelection().removeAllRanges(); return window.find(text) && getSelection().toString(); }, args[0]);
      if (found !== args[0]) throw new Error(`Find gives "${found}" for "${args[0]}"`);
      r.ok(`Find finds and selects "${args[0]}"`);
      return;
    }
    case 'axe': await runAxe(r, args[0]); return;
    case 'own-server': {
      // A copy of the site on a server of this scenario's own, which it may stop or update.
      r.siteCopy = await mkdtemp(join(tmpdir(), 'tsy-web-site-'));
      await cp(r.site, r.siteCopy, { recursive: true });
      const served = await serve(r.siteCopy);
      r.ownServer = served.server;
      r.url = served.url;
      r.ok(`the site served from ${r.siteCopy}`);
      return;
    }
    case 'restart-server': {
      // The same address again, so that the page is of the same site.
      const served = await serve(r.siteCopy, Number(new URL(r.url).port));
      r.ownServer = served.server;
      r.ok('the server runs again');
      return;
    }
    case 'stop-server':
      await new Promise((resolve) => { r.ownServer.close(resolve); r.ownServer.closeAllConnections?.(); });
      r.ok('the server is stopped');
      return;
    case 'offline-ready': {
      // The worker has taken over and holds every file of the site.
      const end = Date.now() + 60000;
      for (;;) {
        const held = await r.page.evaluate(async () => {
          if (!navigator.serviceWorker.controller) return null;
          const names = await caches.keys();
          if (names.length !== 1) return null;
          const listed = (await (await fetch('sw.js', { cache: 'no-store' }).catch(() => null))?.text() || '').match(/const Files = (\[.*?\]);/);
          const cache = await caches.open(names[0]);
          return { name: names[0], held: (await cache.keys()).length, listed: listed ? JSON.parse(listed[1]).length : -1 };
        });
        if (held && held.held === held.listed) { r.cacheName = held.name; r.ok(`${held.held} files kept offline in ${held.name}`); return; }
        if (Date.now() > end) throw new Error(`the offline cache is not complete: ${JSON.stringify(held)}`);
        await sleep(250);
      }
    }
    case 'new-version': {
      // A new site: another cache name of the same book, as a changed file gives.
      const path = join(r.siteCopy, 'sw.js');
      const text = await readFile(path, 'utf-8');
      const prefix = (text.match(/const Prefix = '([^']+)'/) || [])[1];
      if (!prefix || !text.includes(`const Cache = '${prefix}`)) throw new Error("sw.js names no cache of the book's own");
      r.newCache = prefix + '0000000000000new';
      await writeFile(path, text.replace(/const Cache = '[^']+'/, () => `const Cache = '${r.newCache}'`));
      r.ok(`the site has a new version, cache ${r.newCache}`);
      return;
    }
    case 'one-cache': {
      await r.page.evaluate(() => navigator.serviceWorker.getRegistration().then((g) => g && g.update()));
      const end = Date.now() + 30000;
      for (;;) {
        const names = await r.page.evaluate(() => caches.keys());
        if (names.length === 1 && names[0] === r.newCache) { r.ok(`only the new version's cache ${r.newCache} is left`); return; }
        if (Date.now() > end) throw new Error(`caches: ${names}`);
        await sleep(250);
      }
    }
    case 'show-page': {
      const taken = await r.page.evaluate((bytes) => TsyReader.openImage(bytes), Array.from(stateImage(args[0])));
      if (!taken) throw new Error(`page ${args[0]} was not taken`);
      r.ok(`page ${args[0]} opened`);
      return;
    }
    case 'pictures-shown': {
      await r.page.waitForFunction(() => {
        const list = Array.from(document.querySelectorAll('#text img'));
        return list.length > 0 && list.every((i) => i.complete && i.naturalWidth > 0);
      }, { timeout: 10000 });
      r.ok('every picture of the page is shown');
      return;
    }
    case 'storage-warning': {
      await r.until('the reader says the reading could not be kept',
        (s) => s.dialogOpen && s.dialogs.some((d) => d.text.includes('I cannot save your place in the book')));
      const buttons = await r.page.$$eval('#dialog-buttons button', (l) => l.map((b) => b.textContent));
      if (!buttons.includes('Save reading…')) throw new Error(`the warning offers ${buttons}`);
      r.ok('the warning offers "Save reading…"');
      return;
    }
    case 'warnings': {
      const s = await r.inspect();
      const told = s.dialogs.filter((d) => d.text.includes('I cannot save your place')).length;
      if (told !== args[0]) throw new Error(`the storage warning came ${told} times`);
      r.ok(`the storage warning came ${told} time${told === 1 ? '' : 's'}`);
      return;
    }
    case 'save-from-warning': {
      const bytes = await downloadTo(r, async () => {
        const buttons = await r.page.$$('#dialog-buttons button');
        for (const b of buttons) if (await b.evaluate((n) => n.textContent) === 'Save reading…') await b.click();
      });
      const s = await r.inspect();
      if (!bytes || bytes.length !== StateSize || pageOf(bytes) !== s.mainPage) {
        throw new Error(`the saved file: ${bytes ? `${bytes.length} bytes at page ${pageOf(bytes)}` : 'none'}`);
      }
      r.ok(`"Save reading…" keeps the reading at page ${s.mainPage} as a file`);
      return;
    }
    default: throw new Error(`unknown step ${action}`);
  }
}

export const storageFull = () => `(() => {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (key.startsWith(${JSON.stringify(book.storageKey)})) throw new DOMException('full', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
})()`;

