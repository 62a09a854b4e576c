// The steps that the web reader's scenarios are written in. A step is an
// action and its arguments; each check it makes counts as passed on the
// reader, and the first one that fails throws.
import { mkdtemp, readFile, writeFile, rm, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { stateImage, pageOf, StateSize, listFiles, book } from './harness.mjs';
import { formStep } from './steps-forms.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function step(reader, action, ...args) {
  const r = reader;
  switch (action) {
    case 'open': {
      const o = args[0] || {};
      if (r.context) await r.close();
      const state = o.bytes || (o.page ? stateImage(o.page) : null);
      await r.open({ width: o.width, height: o.height, state, phone: o.phone, zoom: o.zoom, scheme: o.scheme,
                     script: o.script, screen: o.screen, stored: o.stored });
      if (o.refused) await r.until('the book is refused', (s) => s.bookRefused && !s.ready);
      else await r.until('the reader is ready', (s) => s.ready);
      return;
    }
    case 'damage-image': {
      // The served copy's book image, cut short or marked with another format version.
      const image = await readFile(join(r.site, 'book.tsyimage'));
      const damaged = args[0] === 'truncated' ? image.subarray(0, image.length >> 1) : Buffer.from(image);
      if (args[0] === 'version') damaged.writeUInt32LE(damaged.readUInt32LE(8) + 1, 8);
      await writeFile(join(r.siteCopy, 'book.tsyimage'), damaged);
      r.ok(`book.tsyimage ${args[0] === 'truncated' ? `cut to ${damaged.length} bytes` : 'of another version'}`);
      return;
    }
    case 'notice': await r.until(`the page says "${args[0]}"`, (s) => s.notice.includes(args[0])); return;
    case 'stored-exactly': {
      const image = await r.storedState();
      if (!image || Buffer.compare(Buffer.from(image), Buffer.from(args[0])) !== 0) {
        throw new Error(`the stored image changed (${image ? `${image.length} bytes, page ${pageOf(image)}` : 'none'})`);
      }
      r.ok(`the stored image is byte for byte the one put there (page ${pageOf(image)})`);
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
      const selector = `#text [data-id="${args[0]}"]`;
      await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
      const target = args[0] === 518 ? selector + ' input' : selector;
      await r.page.click(target);
      r.ok(`clicked control ${args[0]}`);
      return;
    }
    case 'click-label': {
      // A choice by its words, as a reader finds it.
      const s = await r.until(`a choice "${args[0]}"`, (x) => x.controls.some((c) => c.label === args[0] && c.visible));
      const id = s.controls.find((c) => c.label === args[0] && c.visible).id;
      await step(r, 'click', id);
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
      const checked = await r.page.$eval(`#text [data-id="${args[0]}"] input`, (b) => b.checked);
      if (checked !== args[1]) throw new Error(`check box ${args[0]} checked: ${checked}`);
      r.ok(`check box ${args[0]} ${checked ? 'ticked' : 'clear'}`);
      return;
    }
    case 'scroll': {
      // A number, or 'page' and 'page+N' for the scroll page (the client height less 43) and more. The
      // reader's scroll state and the scrolling element show the same place.
      const want = (s) => (typeof args[0] === 'number' ? args[0] : s.scroll.page + Number(args[0].slice(4) || 0));
      await r.until(`scroll position ${args[0]}`, (s) => s.scroll.position === want(s) && s.scroll.shown === want(s));
      return;
    }
    case 'scrolled-down':
      await r.until('scrolled down, the reader knows where to',
        (s) => s.scroll.position > r.scrollMark && s.scroll.position === s.scroll.shown);
      return;
    case 'native-scroll':
      // As a drag of the browser's own scroll bar does: the scrolling element moves, the reader follows.
      await r.page.$eval('#scroller', (e, y) => { e.scrollTop = y; }, args[0]);
      r.ok(`scrolled the page natively to ${args[0]}`);
      return;
    case 'in-view': {
      // The control lies wholly in the part of the page that is shown.
      const seen = await r.page.$eval(`#text [data-id="${args[0]}"]`, (c) => {
        const b = c.getBoundingClientRect();
        const v = document.getElementById('scroller').getBoundingClientRect();
        const height = window.visualViewport ? Math.min(v.bottom, window.visualViewport.height) : v.bottom;
        return b.top >= v.top - 1 && b.bottom <= height + 1 && b.width > 0;
      });
      if (!seen) throw new Error(`control ${args[0]} is not in view`);
      r.ok(`control ${args[0]} is in view`);
      return;
    }
    case 'remember-scroll': {
      // Once a native scroll (a click scrolls its control into view) has reached the reader.
      await sleep(100);
      const s = await r.until('the reader knows where the page is', (x) => x.scroll.position === x.scroll.shown);
      r.scrollMark = s.scroll.position;
      r.ok(`scroll at ${r.scrollMark}`);
      return;
    }
    case 'scroll-moved':
      await r.until(`scrolled by ${args[0]}`, (s) => s.scroll.position === r.scrollMark + args[0]);
      return;
    case 'wheel': {
      r.scrollMark = (await r.inspect()).scroll.position;
      const box = await r.page.$eval('#scroller', (c) => { const b = c.getBoundingClientRect(); return [b.x + 50, b.y + 50]; });
      await r.page.mouse.move(box[0], box[1]);
      await r.page.mouse.wheel({ deltaY: 100 * args[0] });
      r.ok(`wheel ${args[0] > 0 ? 'down' : 'up'}`);
      return;
    }
    case 'menu-click':
      await r.page.click('#menu-button');
      await r.page.click(`#menu-items [data-command="${args[0]}"], #menu-items [data-action="${args[0]}"]`);
      r.ok(`menu item ${args[0]} clicked`);
      return;
    case 'wait': await sleep(args[0]); r.ok(`waited ${args[0]} ms`); return;
    case 'not-sounding': {
      const s = await r.inspect();
      if (s.sounds.some((x) => x.startsWith('sounding'))) throw new Error(`a sound played before any gesture: ${s.sounds}`);
      r.ok('no sound before the first gesture');
      return;
    }
    case 'viewport':
      await r.page.setViewport({ width: args[0], height: args[1] });
      r.ok(`viewport ${args[0]} x ${args[1]}`);
      return;
    case 'width': {
      // A number, or { screen: N }: the screen's width less the browser's scroll bar beside the page.
      const gutter = await r.page.$eval('#scroller', (e) => e.offsetWidth - e.clientWidth);
      const want = typeof args[0] === 'number' ? args[0] : args[0].screen - gutter;
      await r.until(`the page is ${want} pixels wide`, (s) => s.width === want);
      return;
    }
    case 'key': {
      // 'Shift+Space' and the like: the modifiers are held while the key is pressed.
      const keys = args[0].split('+');
      for (const k of keys.slice(0, -1)) await r.page.keyboard.down(k);
      await r.page.keyboard.press(keys[keys.length - 1]);
      for (const k of keys.slice(0, -1).reverse()) await r.page.keyboard.up(k);
      r.ok(`key ${args[0]}`);
      return;
    }
    case 'menu':
      await r.page.keyboard.down('Alt');
      await r.page.keyboard.press('KeyM');
      await r.page.keyboard.up('Alt');
      await r.page.keyboard.press(`Key${args[0].toUpperCase()}`);
      r.ok(`menu item "${args[0]}"`);
      return;
    case 'type': {
      const selector = `#text [data-id="${args[0]}"]`;
      await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
      await r.page.focus(selector);
      await r.page.keyboard.type(args[1]);
      if (args[2]) await r.page.keyboard.press(args[2]);
      r.ok(`typed "${args[1]}"${args[2] ? ` and ${args[2]}` : ''} into box ${args[0]}`);
      return;
    }
    case 'type-past-limit': {
      // The text, blanks up to the box's limit (answers are matched without
      // blanks), then one key more.
      const selector = `#text [data-id="${args[0]}"]`;
      await r.page.waitForSelector(selector, { visible: true, timeout: 5000 });
      const limit = await r.page.$eval(selector, (box) => box.maxLength);
      await r.page.focus(selector);
      await r.page.keyboard.type(args[1].padEnd(limit, ' ') + 'x');
      r.ok(`typed "${args[1]}" past the limit of ${limit} into box ${args[0]}`);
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
    case 'reload-refused':  // a reload, the page hidden on the way, refuses the book again
      await r.page.reload({ waitUntil: 'load' });
      await r.until('the book is refused again', (s) => s.bookRefused && !s.ready);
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
        if ((await listFiles(folder)).includes(book.storageKey)) {
          bytes = new Uint8Array(await readFile(join(folder, book.storageKey)));
        }
      }
      if (bytes && args[0]) await copyFile(join(folder, book.storageKey), args[0]);
      await rm(folder, { recursive: true, force: true });
      const stored = await r.storedState();
      if (!bytes || bytes.length !== StateSize || Buffer.compare(Buffer.from(bytes), Buffer.from(stored)) !== 0) {
        throw new Error(`the saved file is not the stored image (${bytes ? bytes.length : 'no'} bytes)`);
      }
      r.ok(`"Save reading" downloads ${book.storageKey}, the stored image`);
      return;
    }
    case 'open-file': {
      const folder = await mkdtemp(join(tmpdir(), 'tsy-web-open-'));
      const path = join(folder, book.storageKey);
      let bytes;
      if (args[0] === 'file') {
        bytes = new Uint8Array(await readFile(args[1]));
      } else {
        bytes = args[0] === 'page' ? stateImage(args[1]) : new Uint8Array(args[1]).fill(0x41);
        if (args[0] === 'short') bytes.set(stateImage(180).subarray(0, bytes.length));
      }
      await writeFile(path, bytes);
      const [chooser] = await Promise.all([r.page.waitForFileChooser({ timeout: 5000 }), step(r, 'menu', 'p')]);
      await chooser.accept([path]);
      await sleep(100);
      await rm(folder, { recursive: true, force: true });
      r.ok(`opened a ${args[0]} file of ${bytes.length} bytes`);
      return;
    }
    case 'closed':
      await r.page.waitForFunction(() => !document.getElementById('notice').hidden &&
        document.getElementById('notice-text').textContent.includes('is closed'), { timeout: 5000 });
      r.ok('Exit closes the book and says the reading is saved');
      if (await r.page.$eval('#window', (w) => getComputedStyle(w).display !== 'none' || w.offsetHeight > 0)) {
        throw new Error('the closed book still shows its window');
      }
      r.ok('Exit hides the window');
      return;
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
      if (s.width > args[0] || s.width < 200 || overflow > args[0]) {
        throw new Error(`page ${s.width} wide, document ${overflow} wide on a ${args[0]}-pixel screen`);
      }
      r.ok(`the page is ${s.width} pixels wide and fits the screen`);
      return;
    }
    default: await formStep(r, action, ...args);
  }
}

