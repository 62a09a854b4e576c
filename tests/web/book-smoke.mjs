// Smoke test of the web reader of any book in headless Chromium: the tab,
// the manifest and the page's messages name the book by its title, the
// opening sequence leads to the first story page, a choice leads on, and the
// reading is stored, and saved as a file, under the book's own storage key.
// Another book's reading, one-tab lock and offline cache on the same web
// site are left alone: its reading is stored and a cache of its name made
// before the start, and both must come through unchanged once this book's
// offline worker has taken over; its lock is held all along, which must not
// stop this book.
//   node tests/web/book-smoke.mjs SITE OTHER_SITE FIRST_HEADING CHOICE NEXT_HEADING NEXT_PAGE
// OTHER_SITE is another book's built site, e.g. the shipped book's:
//   node tests/web/book-smoke.mjs build/lamplighter-web/site build/web/site \
//     "The Lamp-House" "Go straight out into the square" "The Square" 16
// Ends with "book-smoke: N passed, N failed".
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, launch, Reader, stateImage, book } from './harness.mjs';
import { step } from './steps.mjs';

const usage = 'usage: book-smoke.mjs SITE OTHER_SITE FIRST_HEADING CHOICE NEXT_HEADING NEXT_PAGE';
const [siteArg, otherArg, first, choice, next, pageArg] = process.argv.slice(2);
if (!pageArg) { console.error(usage); process.exit(2); }
const nextPage = Number(pageArg);

// The other book's names as its page has them, and its offline cache's prefix.
const { Book: other } = await import(pathToFileURL(join(resolve(otherArg), 'numbers.js')).href);
const otherPrefix = ((await readFile(join(otherArg, 'sw.js'), 'utf-8')).match(/const Prefix = '([^']+)'/) || [])[1];
if (!other || !otherPrefix) throw new Error(`${otherArg} is not a built site`);
const otherImage = stateImage(180);
const otherCache = otherPrefix + '0000000000000old';

const { server, url } = await serve(resolve(siteArg));
const browser = await launch();
const r = new Reader(browser, url, resolve(siteArg, '../artifacts'));  // a failure's screenshot
let failed = false;

function check(what, good, seen) {
  if (!good) throw new Error(`${what} (${seen})`);
  r.ok(what);
}

try {
  console.log(`book smoke test: ${book.title}`);
  check(`its storage and lock keys are not ${other.title}'s`,
    book.storageKey !== other.storageKey && book.lockKey !== other.lockKey, `${book.storageKey}, ${book.lockKey}`);
  // As if the other book's tab were open: it holds its lock for as long as the page lives, and has its cache.
  const otherTab = `navigator.locks.request(${JSON.stringify(other.lockKey)}, () => new Promise(() => {}));
    caches.open(${JSON.stringify(otherCache)});`;
  await step(r, 'open', { script: otherTab, stored: [[other.storageKey, otherImage]] });

  // The page as it came, read as a browser without scripts shows it.
  const page = await r.page.evaluate(async () => {
    const served = new DOMParser().parseFromString(await (await fetch('./')).text(), 'text/html');
    return {
      title: document.title,
      generator: served.querySelector('meta[name="generator"]').content,
      loading: served.getElementById('loading-text').textContent,
      noscript: served.querySelector('noscript').textContent,
      manifest: await (await fetch('manifest.webmanifest')).json(),
    };
  });
  check(`the tab is named "${book.title}"`, page.title === book.title, page.title);
  check('the page names the book while it loads and without scripts',
    page.loading === `Opening ${book.title}…` && page.noscript.startsWith(`${book.title} needs`) &&
    page.generator.startsWith(`${book.title} web reader`), `${page.loading} / ${page.noscript} / ${page.generator}`);
  check('the manifest names the book', page.manifest.name === book.title, page.manifest.name);

  for (const s of [['text', 'author:'], ['icon', 511], ['text', first], ['key', 'End'], ['click-label', choice],
                   ['text', next], ['page', nextPage], ['stored', nextPage], ['save-file'],
                   ['menu', 'e'], ['closed']]) {
    await step(r, ...s);
  }
  const notice = await r.page.$eval('#notice-text', (n) => n.textContent);
  check('Exit says the book is closed by its title', notice.startsWith(`${book.title} is closed.`), notice);

  // Once this book's worker has taken over, it has deleted any old cache of its own by then.
  await r.page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
  const cacheNames = await r.page.evaluate(() => caches.keys());
  check(`the offline cache is the book's own, ${other.title}'s is kept (${cacheNames.join(', ')})`,
    cacheNames.includes(otherCache) && cacheNames.some((n) => n !== otherCache), cacheNames.join(', '));

  const kept = await r.storedState(other.storageKey);
  check(`${other.title}'s reading (${other.storageKey}) is untouched`,
    kept && Buffer.compare(Buffer.from(kept), Buffer.from(otherImage)) === 0, kept ? `${kept.length} bytes` : 'gone');
  const keys = await r.page.evaluate(() => Object.keys(localStorage));
  const strays = keys.filter((k) => k !== other.storageKey && !k.startsWith(book.storageKey) &&
                                    !k.startsWith(book.lockKey + '.'));
  check(`the reader keeps only the book's own keys (${keys.join(', ')})`, strays.length === 0, strays.join(', '));
  if (r.errors.length) throw new Error(`script errors:\n    ${r.errors.join('\n    ')}`);
  r.ok('no script errors');
} catch (error) {
  failed = true;
  console.log(`  FAIL ${error.message}`);
  if (r.page) await r.screenshot('failed-book-smoke').catch(() => {});
} finally {
  if (r.context) await r.close();
  await browser.close();
  server.close();
}
console.log(`book-smoke: ${r.passed} passed, ${failed ? 1 : 0} failed`);
process.exit(failed ? 1 : 0);
