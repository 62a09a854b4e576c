// The calls the compiled reader makes (JsBridge.h): the `ui` object given
// to the module, each call handed to the part of the page that owns it.
import { record, enter } from './core.js';
import { decode, decodeZ, encode, createFont, measure, measureLabel, defaultMetrics } from './text.js';
import { beginPaint, endPaint, drawText, drawBitmap, bitmapSize } from './page.js';
import * as controls from './controls.js';
import { setScroll, scroll } from './scrolling.js';
import { iconBar } from './iconbar.js';
import { queueDialog } from './dialogs.js';
import { playSound, stopSound } from './audio.js';
import { storeState, fetchState, storageFailed } from './storage.js';
import { closeBook } from './window.js';

let timer = 0;
let pageBuilt = false;

// True once after each call that built a page (the icon bar is refreshed at the end of every build).
export function takePageBuilt() {
  const built = pageBuilt;
  pageBuilt = false;
  return built;
}

export function stopTimer() { clearInterval(timer); timer = 0; }

export const ui = {
  decode, decodeZ, encode, createFont, measure, measureLabel, defaultMetrics,
  beginPaint, endPaint, drawText, drawBitmap, bitmapSize,
  createControl: controls.createControl,
  showControl: controls.showControl,
  moveControl: controls.moveControl,
  focusControl: controls.focusControl,
  destroyControl: controls.destroyControl,
  isChecked: controls.isChecked,
  setChecked: controls.setChecked,
  controlText: controls.controlText,
  setScroll,
  iconBar: (...available) => { pageBuilt = true; iconBar(...available); },
  startTimer: (ms) => {
    clearInterval(timer);
    timer = setInterval(() => enter((m) => m._tsy_timer()), ms);
  },
  stopTimer,
  postScroll: (code) => setTimeout(() => scroll(code), 0),
  postClose: () => setTimeout(closeBook, 0),
  ticks: () => Math.floor(performance.now()),
  message: (kind, text, caption) => queueDialog({ kind: 'message', text, caption }),
  ask: (text, caption, id, code) => queueDialog({ kind: 'ask', text, caption, command: id, code }),
  playSound, stopSound, storeState, fetchState,
  storageFailed: (text) => { storageFailed(text); record.storageFailed = true; },
};

