// The web reader's start: the settings, the one-tab lock, the program and
// the media table, then the reader's first page; the page's events; and
// what the tests and the benchmark may ask.
import { el, reader, record, enter, onAfterEntry, position, Position, LockName, Book } from './core.js';
import { ui, takePageBuilt } from './bridge.js';
import { decodeZ } from './text.js';
import { drawDirtyItems, allControls, focusedAnswerBox } from './controls.js';
import { pageHeading } from './page.js';
import { wireScrolling } from './scrolling.js';
import { buildIconBar } from './iconbar.js';
import { wireMenu, onMenuAction, menuIsOpen } from './menu.js';
import { showNextDialog, pendingDialogs, dialogIsOpen } from './dialogs.js';
import { unlockAudio } from './audio.js';
import { takeReading, letGo, saveNow, saveReading, wireFiles, openImage, holdingReading } from './storage.js';
import { applySettings, wireSettings, openSettings, textSize, currentTheme } from './settings.js';
import { sizeWindow, onResize, screenHeight, showNotice, keepAnswerInSight } from './window.js';
import { keepOffline } from './offline.js';
import { BookImage, loaded, media, firstLock } from './load.js';
import { previewStatus, reloadOnChange, showFaults } from './preview.js';

const Elements = ['window', 'menubar', 'scroller', 'text', 'iconbar', 'notice', 'dialog', 'loading', 'settings',
                  'faults'];
const Named = { menuButton: 'menu-button', menuItems: 'menu-items', noticeText: 'notice-text',
                noticeButton: 'notice-button', dialogCaption: 'dialog-caption', dialogText: 'dialog-text',
                dialogButtons: 'dialog-buttons', openFile: 'open-file', loadingProgress: 'loading-progress',
                loadingText: 'loading-text', faultsCaption: 'faults-caption', faultList: 'fault-list',
                settingsForm: 'settings-form' };

// When a new page is built, a screen reader starts it from its top: the page
// takes the focus, unless the new page gave it to an answer box or the reader
// is in a dialog or the menu.
function focusNewPage() {
  if (!takePageBuilt()) return;
  el.text.setAttribute('aria-label', pageHeading() || 'Page');
  if (focusedAnswerBox() || dialogIsOpen() || menuIsOpen()) return;
  el.text.focus({ preventScroll: true });
}

onAfterEntry(() => {
  drawDirtyItems(reader.module);
  if (pendingDialogs()) setTimeout(showNextDialog, 0);
  focusNewPage();
});

function refused() {
  showNotice(`${Book.title} is already open in another tab or window. Read on there: this tab leaves ` +
             'that reading as it is.', 'Open the book here', () => location.reload());
  if (window.BroadcastChannel) new BroadcastChannel(LockName).postMessage('second copy');
}

function wirePage() {
  buildIconBar();
  wireMenu();
  wireScrolling();
  wireFiles();
  wireSettings();
  onMenuAction('save', saveReading);
  onMenuAction('open', () => el.openFile.click());
  onMenuAction('settings', openSettings);
  for (const kind of ['pointerdown', 'keydown']) document.addEventListener(kind, unlockAudio, true);
  window.addEventListener('resize', () => requestAnimationFrame(onResize));
  window.visualViewport?.addEventListener('resize', () => requestAnimationFrame(keepAnswerInSight));
  // Back from the browser's page cache the tab no longer holds the reading: start again properly.
  window.addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });
  document.addEventListener('visibilitychange', () => { if (document.hidden) saveNow(); });
}

// The loading sign stays, small, over the page until the first page's pictures are there.
function showFirstPictures() {
  const pictures = Array.from(el.text.querySelectorAll('img'));
  const waiting = () => pictures.filter((p) => !p.complete);
  if (!waiting().length) return;
  el.loading.hidden = false;
  el.loading.classList.add('over-page');
  el.loadingText.textContent = 'Loading the pictures…';
  const update = () => {
    const left = waiting().length;
    el.loadingProgress.value = (pictures.length - left) / pictures.length;
    if (!left) el.loading.hidden = true;
  };
  update();
  for (const p of waiting()) for (const kind of ['load', 'error']) p.addEventListener(kind, update, { once: true });
}

// A book image that is not whole or of another version: the page says so and
// starts nothing, so the stored reading stays as it is.
function refuseBook(reason) {
  record.bookRefused = reason;
  showNotice(`${Book.title} cannot be opened: its book file (${BookImage}) is damaged or was made for another ` +
             `version of this reader (${reason.replace(/\.$/, '')}). Your reading has not changed.`,
             'Try again', () => location.reload());
}

// What load.js started: the program with the book loaded into it, and the
// media table; with the preview's status when the preview server sent the book.
function loadAll() {
  return Promise.all([media, loaded]).then(([table, { module, book, refusal }]) => {
    module.ui = ui;  // the reader's calls into the page, looked up at each call
    const reason = refusal === -1 ? 'there is no room for it' : refusal ? decodeZ(module.HEAPU8, refusal) : null;
    const done = { media: table, module, book, preview: null, refusal: reason };
    // Only the preview server marks the image with its generation: a static site is asked nothing more.
    if (book.generation === undefined) return done;
    return previewStatus().then((status) => ({ ...done, preview: status }));
  });
}

function start({ media, module, book, preview, refusal }) {
  reader.media = media;
  record.preview = !!preview;
  if (preview) reloadOnChange(book.generation ?? preview.generation);
  if (book.faults) { showFaults(book.faults); return; }
  if (refusal) { refuseBook(refusal); return; }
  reader.module = module;
  el.loading.hidden = true;
  el.window.hidden = false;
  wirePage();
  const [width, height] = sizeWindow();
  enter((m) => m._tsy_start(width, height, screenHeight(), textSize(), preview ? 1 : 0));
  showFirstPictures();
  if (!focusedAnswerBox()) el.text.focus({ preventScroll: true });
  record.startedAt = performance.now();
  record.firstPage = record.startedAt - record.bootStart;
  record.ready = true;
  if (!preview) keepOffline(record);  // the preview's book changes under it: nothing is kept
}

function boot() {
  for (const id of Elements) el[id] = document.getElementById(id);
  for (const [name, id] of Object.entries(Named)) el[name] = document.getElementById(id);
  record.bootStart = performance.now();
  // Asked for first, before the settings are applied: the files and the lock come while the page does the rest.
  const started = loadAll();
  started.catch(() => {});  // told once the tab holds the reading (another tab's reading is not this tab's)
  // Also when the book never started: a reloaded tab takes the reading again at once.
  window.addEventListener('pagehide', () => { saveNow(); letGo(); });
  takeReading(() => {
    if (window.BroadcastChannel) {
      // A second tab tells the first, which shows itself again as the Windows reader does.
      new BroadcastChannel(LockName).onmessage = () => window.focus();
    }
    started.then(start).catch((error) => {
      showNotice('The book could not be opened: ' + error);
      throw error;
    });
  }, refused, firstLock);
  applySettings();
}

// For the tests: what the reader shows, played and asked, and where it is.
function inspect() {
  const list = [];
  allControls().forEach((c) => {
    list.push({ id: c.id, kind: c.kind, visible: c.visible && c.node.isConnected, x: c.x, y: c.y, w: c.w, h: c.h,
                label: c.node.getAttribute('data-label') || c.node.getAttribute('aria-label') || '',
                value: c.kind === 0 ? c.node.value : undefined });
  });
  return {
    ready: !!record.ready, closed: reader.closed, holdsReading: holdingReading(),
    page: position(Position.Page), mainPage: position(Position.MainPage), sound: position(Position.Sound),
    text: record.pageText.join(' '), heading: record.pageText[0] || '', controls: list, sounds: record.sounds.slice(),
    dialogs: record.dialogs.map((d) => ({ kind: d.kind, caption: d.caption, text: d.text, answer: d.answer })),
    dialogOpen: dialogIsOpen(), paints: record.paints, lastPaint: record.lastPaint, firstPage: record.firstPage,
    startedAt: record.startedAt, runs: record.runs, storageFailed: !!record.storageFailed,
    scroll: { position: position(Position.Scroll), page: position(Position.ScrollPage),
              shown: Math.round(el.scroller ? el.scroller.scrollTop : 0) },
    width: position(Position.Width), height: position(Position.Height), textSize: textSize(), theme: currentTheme(),
    offline: record.offline || '', offlineCached: record.offlineCached || 0,
    preview: !!record.preview, bookRefused: record.bookRefused || '', faults: el.faults && !el.faults.hidden,
    notice: el.notice && !el.notice.hidden ? el.noticeText.textContent : '',
  };
}

// For the benchmark: takes a state image as if opened from a file; true when the reader took it.
window.TsyReader = { inspect, openImage: (bytes) => openImage(Uint8Array.from(bytes)) };
boot();
