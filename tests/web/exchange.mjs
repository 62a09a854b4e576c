// One half of a state-file exchange with the Windows reader, in headless Chromium:
//   node exchange.mjs SITE save PAGE FILE   start at PAGE, take the first choice, "Save reading" to FILE
//   node exchange.mjs SITE open FILE PAGE   start afresh, "Open reading" FILE, expect PAGE
// Prints "web page N" and "web heading TEXT" for the page the reading ends
// on; exit code 1 on a failed check.
import { resolve } from 'node:path';
import { serve, launch, Reader } from './harness.mjs';
import { step } from './steps.mjs';

const [siteArg, mode, a, b] = process.argv.slice(2);
const { server, url } = await serve(resolve(siteArg));
const browser = await launch();
const reader = new Reader(browser, url, resolve('build/web/artifacts'));
let failed = false;
try {
  if (mode === 'save') {
    for (const s of [['open', { page: Number(a) }], ['page', Number(a)], ['key', 'End'], ['click', 5000],
                     ['not-page', Number(a)], ['stored-current'], ['save-file', resolve(b)]]) {
      await step(reader, ...s);
    }
  } else if (mode === 'open') {
    for (const s of [['open'], ['text', 'Presents'], ['open-file', 'file', resolve(a)], ['page', Number(b)],
                     ['main-page', Number(b)], ['stored', Number(b)]]) {
      await step(reader, ...s);
    }
  } else {
    throw new Error(`unknown mode ${mode}`);
  }
  if (reader.errors.length) throw new Error(`script errors: ${reader.errors.join('; ')}`);
  const shown = await reader.inspect();
  console.log(`web page ${shown.page}`);
  console.log(`web heading ${shown.heading}`);
} catch (error) {
  failed = true;
  console.log(`  FAIL ${error.message}`);
} finally {
  if (reader.context) await reader.close();
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
