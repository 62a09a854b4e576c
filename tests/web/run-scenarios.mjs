// The web reader's scenarios in headless Chromium, each a list of steps.
//   node run-scenarios.mjs [SITE_DIR [ARTIFACT_DIR]]   (default build/web/site, build/web/artifacts)
// TSY_SCENARIO=name runs one scenario. Ends with "web-scenarios: N passed, N failed".
import { rm } from 'node:fs/promises';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, Reader, StateSize, stateImage } from './harness.mjs';
import { step } from './steps.mjs';
import { storageFull } from './steps-forms.mjs';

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
    ['not-page', 2], ['scroll', 0], ['stored-current'],  // the new page opens at its top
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
  { name: 'the text stands on the layout\'s lines', steps: [
    ['open', { page: 180 }], ['lines-match'], ['viewport', 390, 844], ['lines-match'], ['viewport', 320, 640],
    ['lines-match'],
    ['open', { page: 235 }], ['lines-match'], ['open', { page: 509, width: 800, height: 600 }], ['lines-match'],
    ['open', { page: 6 }], ['lines-match'],  // the Information page: headings, centred and bold runs
    ['open'], ['text', 'author:'], ['lines-match'],  // the credits
  ] },
  { name: 'a phone', steps: [
    ['open', { phone: true, width: 390, height: 844 }],
    ['text', 'author:'], ['tap', 511], ['page', 2], ['text', "The Abbess's Errand"],
    ['swipe-to', 5000], ['tap-targets'], ['screenshot', 'phone-page-2'],
    ['tap', 5000], ['not-page', 2], ['scroll', 0],
    ['tap', '#menu-button'], ['menu-is', 'open'], ['tap-targets'], ['tap', '#menu-items [data-command="Information"]'],
    ['page', 6], ['tap', 510], ['not-page', 6], ['tap', 513], ['text', 'The buttons below'], ['tap', 510],
    ['open', { phone: true, width: 390, height: 844, page: 235 }],
    ['swipe-to', 4000], ['tap', 4000], ['type-more', 'Ici'], ['keyboard-covers', 400], ['answer-kept', 4000, 'Ici'],
    ['type-more', 'cle'], ['key', 'Enter'], ['page', 239],
    ['open', { phone: true, width: 320, height: 640, page: 235 }], ['narrow', 320], ['tap-targets'],
  ] },
  { name: 'zoom', steps: [
    ['open', { page: 2 }], ['text-pixels', '100 %'],
    ['open', { page: 2, zoom: 2 }], ['text-pixels', '200 %'], ['text-ratio', '200 %', '100 %', 2],
    ['no-picture-cropped'], ['lines-match'],
    ['open', { page: 509, zoom: 2 }], ['no-picture-cropped'],
    ['open', { page: 2, zoom: 1.5 }], ['text-pixels', '150 %'], ['text-ratio', '150 %', '100 %', 1.5],
    ['open', { page: 2, width: 800, height: 500, screen: true }], ['text-pixels', 'a small screen'],
    ['text-ratio', 'a small screen', '100 %', 13 / 21],  // 10 points on a screen under 600 pixels, not 16
  ] },
  { name: 'settings hold after a reload', steps: [
    ['open', { page: 180 }], ['setting', 'theme', 'light'], ['setting', 'textSize', 100], ['text-pixels', 'before'],
    ['choose-setting', 'textSize', 200], ['setting', 'textSize', 200], ['page', 180], ['text-pixels', 'larger'],
    ['text-ratio', 'larger', 'before', 2], ['lines-match'], ['screenshot', 'text-size-200'],
    ['choose-setting', 'theme', 'dark'], ['setting', 'theme', 'dark'],
    ['reload'], ['setting', 'textSize', 200], ['setting', 'theme', 'dark'], ['page', 180],
    ['screenshot', 'dark-theme'],
    ['choose-setting', 'theme', 'sepia'], ['reload'], ['setting', 'theme', 'sepia'],
    ['open', { page: 180, scheme: 'dark' }], ['setting', 'theme', 'dark'],  // none chosen: the system's scheme
  ] },
  { name: 'the keyboard alone', steps: [
    ['open'], ['text', 'author:'], ['tab-to', 511], ['focus-ring'], ['key', 'Enter'], ['page', 2],
    ['focus-on', '#text'],  // the new page has the focus, for a screen reader to start at its top
    ['key', 'End'], ['tab-to', '[data-id="5000"]'], ['focus-ring'], ['key', 'Enter'], ['not-page', 2],
    ['open', { page: 232 }], ['key', 'End'], ['tab-to', '[data-label="Answer his riddle"]'], ['key', 'Enter'],
    ['page', 235], ['focused', 4000], ['type-more', 'ici'],
    ['menu', 'x'], ['menu-is', 'open'], ['key', 'Escape'], ['menu-is', 'closed'], ['focused', 4000],
    ['answer-kept', 4000, 'ici'],
    ['key', 'F10'], ['menu-is', 'open'], ['focus-ring'], ['key', 'Tab'], ['menu-is', 'closed'], ['focused', 4000],
    ['menu', 'b'], ['dialog', 'Do you really want to start again?'], ['answer', 'No'], ['answer-kept', 4000, 'ici'],
    ['type-more', 'cle'], ['key', 'Enter'], ['page', 239],
    ['key', 'F10'], ['key', 'ArrowDown'], ['key', 'ArrowDown'], ['key', 'Enter'], ['page', 3],
    ['menu', 'b'], ['dialog', 'Do you really want to start again?'], ['answer', 'No'], ['focus-on', '#text'],
  ] },
  { name: 'the accessibility tree', steps: [
    ['open'], ['text', 'author:'], ['ax-tree'], ['axe', 'the credits'],
    ['icon', 511], ['text', "The Abbess's Errand"], ['ax-tree'], ['axe', 'page 2'], ['find', 'Harrowfell Abbey'],
    ['open', { page: 235 }], ['ax-tree'], ['axe', 'the riddle page'],
    ['open', { page: 11 }], ['ax-tree'], ['axe', 'the Satchel'],
    ['key', 'F10'], ['menu-is', 'open'], ['ax-tree'], ['axe', 'the open menu'], ['key', 'Escape'],
    ['menu', 'b'], ['dialog', 'Do you really want to start again?'], ['axe', 'a Yes/No dialog'], ['answer', 'No'],
  ] },
  { name: 'offline after one visit, and a new version', steps: [
    ['own-server'], ['open', { page: 180 }], ['offline-ready'],
    ['stop-server'],
    ['reload'], ['page', 180], ['show-page', 509], ['page', 509], ['pictures-shown'],  // never shown before
    ['show-page', 2], ['pictures-shown'], ['stored', 2],
    ['restart-server'], ['new-version'], ['reload'], ['one-cache'],
    ['reload'], ['page', 2], ['stored', 2],  // the reading outlives the old cache
  ] },
  { name: 'a damaged book image changes no reading', steps: [
    ['own-server'],
    ...['truncated', 'version'].flatMap((damage) => [
      ['damage-image', damage],
      ['open', { page: 180, refused: true }],
      ['notice', 'is damaged or was made for another version of this reader'],
      ['notice', 'Your reading has not changed.'],
      ['wait', 500], ['reload-refused'], ['stored-exactly', stateImage(180)],
    ]),
    ['screenshot', 'damaged-book-image'],
  ] },
  { name: 'storage that refuses the reading', steps: [
    ['open', { script: storageFull }], ['storage-warning'], ['save-from-warning'],  // at the first page
    ['text', 'author:'], ['icon', 511], ['text', "The Abbess's Errand"],
    ['key', 'End'], ['click', 5000], ['not-page', 2], ['wait', 300], ['warnings', 1],
    ['menu', 'e'], ['closed'],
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
    reader.site = site;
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
    if (reader.ownServer) reader.ownServer.close();
    if (reader.siteCopy) await rm(reader.siteCopy, { recursive: true, force: true });
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`web-scenarios: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
