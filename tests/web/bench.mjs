// The web reader's benchmark in headless Chromium (figures, not a test):
//   node bench.mjs [SITE_DIR]
// - the heaviest page: every page of the book is opened once, and the one
//   that draws the most runs of text and pictures is taken;
// - first page after load: from navigation start until the reader has built
//   and painted that page (the state image puts it there);
// - click-to-painted: the Return button leads back to that page from the
//   Information page; the click's handler builds, lays out and paints the page
//   into its DOM elements before it returns; then the browser's own style and
//   layout of them, forced at once; and the next frame, which shows it;
// - on a throttled link and CPU (the DevTools protocol's emulation): when
//   the loading sign is first painted and when the first page is;
// - the sizes of reader.wasm, of the scripts and of the book image.
import { stat, readdir } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, Reader, stateImage } from './harness.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const rounds = Number(process.env.TSY_BENCH_ROUNDS || 30);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const { server, url } = await serve(site);
const browser = await launch();
try {
  const reader = new Reader(browser, url, join(root, 'build/web/artifacts'));
  await reader.open({ state: stateImage(180) });
  await reader.page.waitForFunction(() => TsyReader.inspect().ready);
  const pages = [];
  for (let p = 1; p <= 713; p++) pages.push([p, Array.from(stateImage(p))]);
  const heaviest = await reader.page.evaluate((list) => {
    let best = { page: 0, runs: -1 };
    for (const [page, bytes] of list) {
      if (page >= 3 && page <= 7) continue;  // the menu's side pages
      if (!TsyReader.openImage(bytes)) continue;
      const runs = TsyReader.inspect().runs.length;
      if (runs > best.runs) best = { page, runs };
    }
    return best;
  }, pages);
  await reader.close();

  const loads = [];
  let turns = [], frames = [], laidOut = [];
  for (let k = 0; k < 3; k++) {
    await reader.open({ state: stateImage(heaviest.page) });
    await reader.page.waitForFunction(() => TsyReader.inspect().ready);
    loads.push(await reader.page.evaluate(() => TsyReader.inspect().startedAt));
    if (k < 2) { await reader.close(); continue; }
    // Straight to the page (page 2 would start with the opening sequence and its timer).
    await reader.page.evaluate((bytes) => TsyReader.openImage(bytes), Array.from(stateImage(heaviest.page)));
    const timing = await reader.page.evaluate(async (n) => {
      const info = document.querySelector('#iconbar [data-id="501"]');
      const back = document.querySelector('#iconbar [data-id="510"]');
      const turn = [], frame = [], laid = [];
      const text = document.getElementById('text');
      for (let i = 0; i < n; i++) {
        info.click();
        text.offsetHeight;  // the Information page laid out, so that only the turn back is timed
        const start = performance.now();
        back.click();
        turn.push(performance.now() - start);
        text.lastElementChild.getBoundingClientRect();  // style and layout of the new page's elements, now
        laid.push(performance.now() - start);
        await new Promise((r) => requestAnimationFrame(() => r()));
        frame.push(performance.now() - start);
      }
      return { turn, frame, laid };
    }, rounds);
    turns = timing.turn;
    frames = timing.frame;
    laidOut = timing.laid;
    await reader.close();
  }
  // A slow link and a slow phone: 1.6 Mbps down, 150 ms round trips, the CPU
  // four times slower; the site served compressed, and as plain files.
  const slowLoads = async (address) => {
    const loads = [];
    for (let k = 0; k < 5; k++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
        downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.goto(address, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.TsyReader && TsyReader.inspect().ready, { timeout: 60000, polling: 50 });
      loads.push(await page.evaluate(() => ({
        sign: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
        page: TsyReader.inspect().startedAt })));
      await context.close();
    }
    return loads;
  };
  const slow = await slowLoads(url);
  const plainServer = await serve(site, 0, { compress: false });
  const slowPlain = await slowLoads(plainServer.url);
  plainServer.server.close();
  const size = async (name) => (await stat(join(site, name))).size;
  const wasm = await size('reader.wasm');
  let scripts = 0;
  for (const name of await readdir(site)) if (name.endsWith('.js')) scripts += await size(name);
  console.log(`heaviest page: ${heaviest.page} (${heaviest.runs} runs of text and pictures)`);
  console.log(`first page after load: ${median(loads).toFixed(1)} ms from navigation start (median of ${loads.length})`);
  console.log(`click-to-painted: median ${median(turns).toFixed(2)} ms, slowest ${Math.max(...turns).toFixed(2)} ms; ` +
              `with the browser's style and layout of the page: median ${median(laidOut).toFixed(2)} ms, slowest ` +
              `${Math.max(...laidOut).toFixed(2)} ms; to the next frame: median ${median(frames).toFixed(1)} ms ` +
              `(${rounds} turns)`);
  for (const [how, loads] of [['compressed', slow], ['plain files', slowPlain]]) {
    console.log(`slow link (1.6 Mbps, 150 ms RTT, CPU 4x slower), ${how}: loading sign painted at median ` +
                `${median(loads.map((x) => x.sign)).toFixed(0)} ms, first page at median ` +
                `${median(loads.map((x) => x.page)).toFixed(0)} ms from navigation start (${loads.length} loads)`);
  }
  console.log(`sizes: reader.wasm ${wasm} bytes, scripts (reader.js, the page's modules, sw.js) ${scripts} bytes, together ${wasm + scripts} bytes`);
  const image = await size('book.tsyimage').catch(() => 0);
  if (image) console.log(`the book image: book.tsyimage ${image} bytes`);
} finally {
  await browser.close();
  server.close();
}
