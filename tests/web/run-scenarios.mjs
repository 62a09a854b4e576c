// The web reader's scenarios in headless Chromium, each a list of steps.
//   node run-scenarios.mjs [SITE_DIR [ARTIFACT_DIR]]   (default build/web/site, build/web/artifacts)
// TSY_SCENARIO=name runs one scenario. Ends with "web scenarios: N passed, N failed".
import { mkdtemp, readFile, writeFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, Reader, stateImage, pageOf, StateSize, listFiles } from './harness.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const artifacts = resolve(process.argv[3] || join(root, 'build/web/artifacts'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Pages are paragraph numbers plus 1, as in the state file.
const Scenarios = [
  { name: 'opening sequence, credits and Next to page 2', steps: [
    ['open'],
    ['text', 'Presents'],
    ['text', 'author:'],  // the credits screen, two timer steps later
    ['control', 513, true],  // "INSTRUCTIONS"
    ['enabled', 511, true], ['enabled', 512, true], ['enabled', 510, false],
    ['icon', 511],
    ['page', 2], ['text', "The Abbess's Errand"],
    ['enabled', 511, false], ['enabled', 512, false],
    ['sound', 'play BIRDSCHIRPING'],
    ['stored', 2],
    ['screenshot', 'page-2'],
    ['control', 5000, false], ['key', 'End'], ['control', 5000, true],
    ['click', 5000],  // "I ride for the Frostpost"
    ['not-page', 2], ['stored-current'],
  ] },
  { name: 'a typed answer, wrong then right', steps: [
    ['open', { page: 235 }],
    ['page', 235], ['text', "The Troll's Riddle"],
    ['type', 4000, 'a candle', 'Enter'],
    ['page', 240], ['stored', 240],
    ['open', { page: 235 }],
    ['type', 4000, 'Icicle', 'Tab'],
    ['page', 239], ['stored', 239],
  ] },
  { name: 'a page with pictures and an answer box', steps: [
    ['open', { page: 509 }],
    ['page', 509], ['text', '[picture '], ['control', 4000, true], ['focused', 4000],
    ['pictures-loaded'],
    ['screenshot', 'pictures-and-answer-box'],
  ] },
  { name: 'a restart point', steps: [
    ['open', { page: 180 }],
    ['page', 180], ['stored-byte', 6834, 1],
    ['key', 'End'], ['click', 5000], ['not-page', 180],
    ['menu', 'r'], ['page', 3], ['text', 'Every road has places'],
    ['click', 5000],  // the one point reached
    ['page', 180], ['main-page', 180],
  ] },
  { name: 'inventory and built-in screens', steps: [
    ['open', { page: 180 }],
    ['icon', 501], ['page', 6], ['enabled', 510, true], ['enabled', 511, false],
    ['icon', 510], ['page', 180], ['enabled', 510, false],
    ['menu', 'o'], ['page', 4], ['main-page', 180],
    ['menu', 'h'], ['page', 7],
    ['menu', 'c'], ['page', 5],
    ['menu', 'a'], ['text', '2.9.4'],
    ['icon', 513], ['text', 'The buttons below'],
    ['icon', 510], ['page', 180],
  ] },
  { name: 'the Sounds setting', steps: [
    ['open', { page: 180 }],
    ['page', 180], ['sound', 'play CREAKYDOOR'],
    ['menu', 's'], ['checked', 518, true],
    ['click', 518], ['checked', 518, false],
    ['mark-sounds'],
    ['click', 519], ['page', 180], ['no-new-sound'], ['sound-setting', 0], ['stored-byte', 2, 0],
    ['menu', 's'], ['checked', 518, false], ['click', 518], ['click', 519],
    ['page', 180], ['sound', 'play CREAKYDOOR'], ['sound-setting', 1], ['stored-byte', 2, 1],
  ] },
  { name: 'start again asks first', steps: [
    ['open', { page: 180 }],
    ['menu', 'b'], ['dialog', 'Do you really want to start again?'], ['answer', 'No'],
    ['page', 180], ['stored-byte', 6834, 1],
    ['menu', 'b'], ['dialog', 'Do you really want to start again?'], ['answer', 'Yes'],
    ['page', 2], ['main-page', 2], ['stored', 2], ['stored-byte', 6834, 0],
  ] },
  { name: 'a reload resumes the reading', steps: [
    ['open', { page: 180 }],
    ['key', 'End'], ['click', 5001], ['not-page', 180], ['stored-current'],
    ['remember-page'],
    ['reload'], ['same-page'], ['no-text', 'Presents'],
  ] },
  { name: 'state files: save, open, and a broken one', steps: [
    ['open', { page: 180 }],
    ['save-file'],
    ['open-file', 'junk', 100], ['dialog', 'is not a saved reading'], ['answer', 'OK'], ['page', 180], ['stored', 180],
    ['open-file', 'short', StateSize - 1], ['dialog', 'is not a saved reading'], ['answer', 'OK'], ['page', 180],
    ['open-file', 'page', 475], ['page', 475], ['main-page', 475], ['stored', 475],
  ] },
  { name: 'a broken stored image starts the book afresh', steps: [
    ['open', { bytes: new Uint8Array(10) }],
    ['text', 'Presents'], ['page', 2],
  ] },
  { name: 'one tab reads at a time', steps: [
    ['open', { page: 180 }],
    ['page', 180],
    ['second-tab'],
    ['stored', 180],
    ['key', 'End'], ['click', 5000], ['not-page', 180], ['stored-current'],
  ] },
  { name: 'a narrow screen', steps: [
    ['open', { page: 2, width: 360, height: 640 }],
    ['narrow', 360],
    ['icon', 511], ['page', 2],
    ['screenshot', 'narrow-page-2'],
  ] },
];

async function step(reader, action, ...args) {
  const r = reader;
  switch (action) {
    case 'open': {
      const o = args[0] || {};
      if (r.context) await r.close();
      const state = o.bytes || (o.page ? stateImage(o.page) : null);
      await r.open({ width: o.width, height: o.height, state });
      await r.until('the reader is ready', (s) => s.ready);
      return;
    }
    case 'text': await r.until(`the page shows "${args[0]}"`, (s) => s.text.includes(args[0])); return;
    case 'no-text': {
      const s = await r.inspect();
      if (s.text.includes(args[0])) throw new Error(`the page shows "${args[0]}"`);
      r.ok(`the page does not show "${args[0]}"`);
      return;
    }
    case 'page': await r.until(`page ${args[0]}`, (s) => s.page === args[0]); return;
    case 'not-page': await r.until(`left page ${args[0]}`, (s) => s.page !== args[0] && s.page > 0); return;
    case 'main-page': await r.until(`main-section page ${args[0]}`, (s) => s.mainPage === args[0]); return;
    case 'remember-page': r.remembered = (await r.inspect()).page; r.ok(`on page ${r.remembered}`); return;
    case 'same-page': await r.until(`back on page ${r.remembered}`, (s) => s.page === r.remembered); return;
    case 'click': {
      const selector = `#controls [data-id="${args[0]}"]`;
      await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
      const target = args[0] === 518 ? selector + ' input' : selector;
      await r.page.click(target);
      r.ok(`clicked control ${args[0]}`);
      return;
    }
    case 'icon': {
      await r.page.click(`#iconbar [data-id="${args[0]}"]`);
      r.ok(`clicked icon-bar button ${args[0]}`);
      return;
    }
    case 'enabled': {
      const enabled = await r.page.$eval(`#iconbar [data-id="${args[0]}"]`, (b) => !b.disabled);
      if (enabled !== args[1]) throw new Error(`icon-bar button ${args[0]} enabled: ${enabled}`);
      r.ok(`icon-bar button ${args[0]} ${enabled ? 'enabled' : 'disabled'}`);
      return;
    }
    case 'control':
      await r.until(`control ${args[0]} ${args[1] ? 'shown' : 'hidden'}`,
        (s) => s.controls.some((c) => c.id === args[0] && c.visible === args[1]));
      return;
    case 'focused': {
      const id = await r.page.evaluate(() => document.activeElement && document.activeElement.getAttribute('data-id'));
      if (id !== String(args[0])) throw new Error(`focus is on ${id}, not ${args[0]}`);
      r.ok(`control ${args[0]} has the focus`);
      return;
    }
    case 'checked': {
      const checked = await r.page.$eval(`#controls [data-id="${args[0]}"] input`, (b) => b.checked);
      if (checked !== args[1]) throw new Error(`check box ${args[0]} checked: ${checked}`);
      r.ok(`check box ${args[0]} ${checked ? 'ticked' : 'clear'}`);
      return;
    }
    case 'key':
      await r.page.keyboard.press(args[0]);
      r.ok(`key ${args[0]}`);
      return;
    case 'menu':
      await r.page.keyboard.down('Alt');
      await r.page.keyboard.press('KeyM');
      await r.page.keyboard.up('Alt');
      await r.page.keyboard.press(`Key${args[0].toUpperCase()}`);
      r.ok(`menu item "${args[0]}"`);
      return;
    case 'type': {
      const selector = `#controls [data-id="${args[0]}"]`;
      await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
      await r.page.focus(selector);
      await r.page.keyboard.type(args[1]);
      await r.page.keyboard.press(args[2]);
      r.ok(`typed "${args[1]}" and ${args[2]} into box ${args[0]}`);
      return;
    }
    case 'dialog':
      await r.until(`dialog "${args[0]}"`, (s) => s.dialogOpen && s.dialogs.some((d) => d.text.includes(args[0])));
      return;
    case 'answer': {
      const buttons = await r.page.$$('#dialog-buttons button');
      for (const b of buttons) {
        if (await b.evaluate((n) => n.textContent) === args[0]) {
          await b.click();
          await r.until(`answered ${args[0]}`, (s) => !s.dialogOpen);
          return;
        }
      }
      throw new Error(`no dialog button ${args[0]}`);
    }
    case 'sound': await r.until(`sound "${args[0]}" asked for`, (s) => s.sounds.slice(r.soundMark || 0).includes(args[0])); return;
    case 'mark-sounds': r.soundMark = (await r.inspect()).sounds.length; r.ok('sounds marked'); return;
    case 'no-new-sound': {
      await sleep(200);
      const s = await r.inspect();
      const fresh = s.sounds.slice(r.soundMark).filter((x) => x.startsWith('play'));
      if (fresh.length) throw new Error(`sounds played with the setting off: ${fresh}`);
      r.ok('no sound played');
      return;
    }
    case 'sound-setting': await r.until(`sound setting ${args[0]}`, (s) => s.sound === args[0]); return;
    case 'stored': case 'stored-current': case 'stored-byte': {
      const want = action === 'stored-current' ? (await r.inspect()).mainPage : args[0];
      const end = Date.now() + 3000;
      for (;;) {
        const image = await r.storedState();
        const good = image && image.length === StateSize &&
          (action === 'stored-byte' ? image[args[0]] === args[1] : pageOf(image) === want);
        if (good) break;
        if (Date.now() > end) throw new Error(`stored image: ${image ? `${image.length} bytes, page ${pageOf(image)}` : 'none'}`);
        await sleep(50);
      }
      r.ok(action === 'stored-byte' ? `stored byte ${args[0]} is ${args[1]}` : `stored image of 6844 bytes at page ${want}`);
      return;
    }
    case 'reload':
      await r.page.reload({ waitUntil: 'load' });
      await r.until('the reader is ready again', (s) => s.ready);
      return;
    case 'screenshot': await r.screenshot(args[0]); return;
    case 'pictures-loaded':
      await r.page.waitForFunction(() => Array.from(document.images).every((i) => i.complete), { timeout: 5000 });
      await sleep(100);
      r.ok('pictures loaded');
      return;
    case 'save-file': {
      const folder = await mkdtemp(join(tmpdir(), 'tsy-web-save-'));
      const session = await r.page.createCDPSession();
      await session.send('Browser.setDownloadBehavior',
        { behavior: 'allow', downloadPath: folder, browserContextId: r.context.id });
      await step(r, 'menu', 'v');
      let bytes = null;
      for (let k = 0; k < 60 && !bytes; k++) {
        await sleep(100);
        if ((await listFiles(folder)).includes('TSY7The_Glass_Harbor.dat')) {
          bytes = new Uint8Array(await readFile(join(folder, 'TSY7The_Glass_Harbor.dat')));
        }
      }
      await rm(folder, { recursive: true, force: true });
      const stored = await r.storedState();
      if (!bytes || bytes.length !== StateSize || Buffer.compare(Buffer.from(bytes), Buffer.from(stored)) !== 0) {
        throw new Error(`the saved file is not the stored image (${bytes ? bytes.length : 'no'} bytes)`);
      }
      r.ok('"Save reading" downloads TSY7The_Glass_Harbor.dat, the stored image');
      return;
    }
    case 'open-file': {
      const folder = await mkdtemp(join(tmpdir(), 'tsy-web-open-'));
      const path = join(folder, 'TSY7The_Glass_Harbor.dat');
      const bytes = args[0] === 'page' ? stateImage(args[1]) : new Uint8Array(args[1]).fill(0x41);
      if (args[0] === 'short') bytes.set(stateImage(180).subarray(0, bytes.length));
      await writeFile(path, bytes);
      const [chooser] = await Promise.all([r.page.waitForFileChooser({ timeout: 5000 }), step(r, 'menu', 'p')]);
      await chooser.accept([path]);
      await sleep(100);
      await rm(folder, { recursive: true, force: true });
      r.ok(`opened a ${args[0]} file of ${bytes.length} bytes`);
      return;
    }
    case 'second-tab': {
      const second = await r.context.newPage();
      second.on('pageerror', (e) => r.errors.push(`second tab: ${e.message}`));
      await second.goto(r.url, { waitUntil: 'load' });
      await second.waitForFunction(() => !document.getElementById('notice').hidden &&
        document.getElementById('notice-text').textContent.includes('already open'), { timeout: 5000 });
      r.ok('a second tab says the book is open elsewhere');
      const started = await second.evaluate(() => TsyReader.inspect().ready);
      if (started) throw new Error('the second tab started a reader');
      await second.close();
      r.ok('the second tab started no reader');
      return;
    }
    case 'narrow': {
      const s = await r.inspect();
      const overflow = await r.page.evaluate(() => document.documentElement.scrollWidth);
      if (s.width > args[0] - 16 || s.width < 200 || overflow > args[0]) {
        throw new Error(`page ${s.width} wide, document ${overflow} wide on a ${args[0]}-pixel screen`);
      }
      r.ok(`the page is ${s.width} pixels wide and fits the screen`);
      return;
    }
    default: throw new Error(`unknown step ${action}`);
  }
}

const { server, url } = await serve(site);
const browser = await launch();
let passed = 0, failed = 0;
const only = process.env.TSY_SCENARIO;
try {
  for (const scenario of Scenarios) {
    if (only && !scenario.name.includes(only)) continue;
    console.log(`scenario: ${scenario.name}`);
    const reader = new Reader(browser, url, artifacts);
    try {
      for (const [action, ...args] of scenario.steps) await step(reader, action, ...args);
      if (reader.errors.length) throw new Error(`script errors:\n    ${reader.errors.join('\n    ')}`);
      reader.ok('no script errors');
    } catch (error) {
      failed++;
      console.log(`  FAIL ${error.message}`);
      if (reader.page) await reader.screenshot(`failed-${scenario.name.replace(/\W+/g, '-')}`).catch(() => {});
    }
    passed += reader.passed;
    if (reader.context) await reader.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`web scenarios: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
