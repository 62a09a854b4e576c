// The web reader's test harness: a static server for the built site on
// 127.0.0.1, the system's headless Chromium through puppeteer-core, and the
// steps that scenarios are written in. Each scenario runs in a browser
// context of its own, so it starts with empty local storage.
import { createServer } from 'node:http';
import { readFile, mkdir, readdir } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const StateSize = 6844;

// The served book's title and web names (storageKey, lockKey), as the site's
// numbers.js gives them to the page; serve() reads them.
export const book = {};

async function readBook(root) {
  const { Book } = await import(pathToFileURL(join(root, 'numbers.js')).href);
  if (!Book || !Book.title || !Book.storageKey) throw new Error(`${root}/numbers.js names no book`);
  Object.assign(book, Book);
}

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.wav': 'audio/wav', '.ico': 'image/x-icon',
};

export async function serve(root, port = 0, { compress = true } = {}) {
  await readBook(root);
  const packedBodies = new Map();  // path -> gzipped body, made once
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, path.endsWith('/') ? path + 'index.html' : path));
      const headers = { 'Content-Type': Types[extname(path) || '.html'] || 'application/octet-stream' };
      // Compressed for a browser that takes it, as the usual static hosts do (the book image as a host
      // told to compress it does); pictures and sounds as they are.
      const packed = compress && /gzip/.test(request.headers['accept-encoding'] || '') &&
        /\.(html|js|css|json|wasm|tsyimage)$|\/$/.test(path);
      if (packed) headers['Content-Encoding'] = 'gzip';
      let sent = body;
      if (packed) {
        const known = packedBodies.get(path);
        sent = known && known.source.equals(body) ? known.packed : gzipSync(body, { level: 6 });
        packedBodies.set(path, { source: body, packed: sent });
      }
      headers['Content-Length'] = sent.length;
      response.writeHead(200, headers);
      response.end(sent);
    } catch {
      response.writeHead(404);
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.TSY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--autoplay-policy=user-gesture-required'],
  });
}

// A state image as the Windows reader writes it: all items 0, nothing saved.
export function stateImage(page, sound = 1) {
  const image = new Uint8Array(StateSize);
  image[0] = page & 0xff;
  image[1] = (page >> 8) & 0xff;
  image[2] = sound;
  image[28] = 203;
  return image;
}

export function pageOf(image) { return (image[0] | (image[1] << 8)) << 16 >> 16; }

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One scenario's browser tab, with the checks it has passed and the script
// errors its console showed.
export class Reader {
  constructor(browser, url, artifacts) {
    this.browser = browser;
    this.url = url;
    this.artifacts = artifacts;
    this.errors = [];
    this.passed = 0;
  }

  // `phone`: a touch screen with three device pixels to the CSS pixel; `zoom`:
  // the browser's zoom on a 1024 x 768 screen (fewer, larger CSS pixels);
  // `scheme`: the system's colour scheme; `script`: runs in the page before its own (a function
  // gives it once the book is known).
  // `screen`: the screen is as large as the window (otherwise it is the headless browser's own).
  // `state`: the book's stored image; `stored`: [key, image] pairs stored beside it (another book's).
  async open({ width = 1024, height = 768, state = null, context = null, phone = false, zoom = 1, scheme = null,
               script = null, screen = false, stored = [] } = {}) {
    this.context = context || await this.browser.createBrowserContext();
    this.page = await this.context.newPage();
    if (zoom !== 1 || screen) {
      this.session = null;
      const cdp = await this.page.createCDPSession();
      await cdp.send('Emulation.setDeviceMetricsOverride', {
        width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom, mobile: false,
        screenWidth: width, screenHeight: height });
    } else {
      await this.page.setViewport(phone ? { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
        : { width, height });
    }
    if (scheme) await this.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    if (script) await this.page.evaluateOnNewDocument(typeof script === 'function' ? script() : script);
    this.page.on('pageerror', (e) => this.errors.push(`page error: ${e.message}`));
    this.page.on('console', (m) => { if (m.type() === 'error') this.errors.push(`console: ${m.text()}`); });
    const put = state ? [[book.storageKey, state], ...stored] : stored;
    if (put.length) await this.putState(put);
    await this.page.goto(this.url, { waitUntil: 'load' });
    return this;
  }

  // Writes stored images ([key, image] pairs) before the reader starts, from a page of the same site.
  async putState(entries) {
    await this.page.goto(this.url + 'media.json');
    await this.page.evaluate((list) => {
      for (const [key, bytes] of list) localStorage.setItem(key, btoa(String.fromCharCode(...bytes)));
    }, entries.map(([key, image]) => [key, Array.from(image)]));
  }

  async storedState(key = book.storageKey) {
    const bytes = await this.page.evaluate((k) => {
      const text = localStorage.getItem(k);
      return text === null ? null : Array.from(atob(text), (c) => c.charCodeAt(0));
    }, key);
    return bytes && Uint8Array.from(bytes);
  }

  // Read through the DevTools protocol without a user gesture: puppeteer's own
  // evaluate counts as one, and would let the page play sound before any click.
  async inspect() {
    if (!this.session || this.sessionPage !== this.page) {
      this.session = await this.page.createCDPSession();
      this.sessionPage = this.page;
    }
    const { result, exceptionDetails } = await this.session.send('Runtime.evaluate', {
      expression: 'JSON.stringify(TsyReader.inspect())', returnByValue: true, userGesture: false });
    if (exceptionDetails) throw new Error(`inspect: ${exceptionDetails.text}`);
    return JSON.parse(result.value);
  }

  ok(what) {
    this.passed++;
    console.log(`  ok ${what}`);
  }

  // Polls the reader until `test` holds for what it shows; fails with `what`.
  async until(what, test, timeout = 5000) {
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      last = await this.inspect();
      if (test(last)) { this.ok(what); return last; }
      if (Date.now() > end) {
        throw new Error(`${what}: not so after ${timeout} ms; page ${last.page}, text "${last.text.slice(0, 160)}"`);
      }
      await sleep(50);
    }
  }

  async screenshot(name) {
    await mkdir(this.artifacts, { recursive: true });
    const path = join(this.artifacts, name + '.png');
    await this.page.screenshot({ path });
    this.ok(`screenshot ${path}`);
  }

  async close() { await this.context.close(); }
}

export async function listFiles(folder) {
  try { return await readdir(folder); } catch { return []; }
}
