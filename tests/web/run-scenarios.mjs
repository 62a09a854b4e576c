// The web reader's scenarios in headless Chromium, each a list of steps.
//   node run-scenarios.mjs [SITE_DIR [ARTIFACT_DIR]]   (default build/web/site, build/web/artifacts)
// TSY_SCENARIO=name runs one scenario. Ends with "web-scenarios: N passed, N failed".
import { rm } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, Reader, StateSize } from './harness.mjs';
import { step } from './steps.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const artifacts = resolve(process.argv[3] || join(root, 'build/web/artifacts'));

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
    ['scroll', 0], ['wheel', 1], ['scrolled-down'], ['key', 'Home'], ['scroll', 0],
    ['key', 'PageDown'], ['scroll', 'page'], ['key', 'ArrowDown'], ['scroll', 'page+16'],
    ['key', 'Shift+Space'], ['scroll', 16], ['key', 'ArrowUp'], ['scroll', 0], ['key', 'Space'], ['scroll', 'page'],
    ['native-scroll', 200], ['scroll', 200], ['key', 'Home'], ['scroll', 0],
    ['control', 5000, true],  // in the text below, not hidden until scrolled to
    ['key', 'End'],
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
    ['open', { page: 235 }],
    ['type-past-limit', 4000, 'icicle'],  // the key past the box's limit submits what fits
    ['page', 239],
    ['open', { page: 235, height: 400 }],  // a short window: the riddle needs scrolling
    ['key', 'End'], ['control', 4000, true], ['click', 4000], ['focused', 4000],
    ['remember-scroll'], ['key', 'ArrowUp'], ['scroll-moved', -16], ['key', 'ArrowDown'], ['scroll-moved', 0],
    ['focused', 4000],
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
    ['menu-click', 'Credits'], ['page', 5],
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
    ['sound', 'sounding CREAKYDOOR'],  // after the clicks the browser lets it play through Web Audio
  ] },
  { name: 'no sound before the first click or key', steps: [
    ['open', { page: 180 }],
    ['page', 180], ['sound', 'play CREAKYDOOR'], ['wait', 500], ['not-sounding'],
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
    ['menu', 'e'], ['closed'], ['stored-current'],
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
    ['narrow', 360], ['text', 'author:'],
    ['icon', 511], ['text', "The Abbess's Errand"],
    ['screenshot', 'narrow-page-2'],
    ['viewport', 1024, 768], ['width', 529],  // as wide as the Windows reader's window on a 768-pixel screen
    ['viewport', 300, 700], ['width', { screen: 300 }], ['narrow', 300],
    ['viewport', 150, 700], ['width', 200],  // never narrower than the window-size rules allow
  ] },
];

await rm(artifacts, { recursive: true, force: true });  // this run's screenshots only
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
console.log(`web-scenarios: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
