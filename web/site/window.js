// The window around the page: its size from the Windows reader's rules
// within the browser's width, the notices that replace it (loading, closed,
// open in another tab), and what a resize or an on-screen keyboard does.
import { el, reader, enter, position, Position, Book } from './core.js';
import { LayoutNumbers, ScrollCode } from './numbers.js';
import { scroll, scrollIntoSight } from './scrolling.js';
import { focusedAnswerBox } from './controls.js';
import { stopSound } from './audio.js';
import { saveNow, letGo } from './storage.js';
import { stopTimer } from './bridge.js';


// The text column: as wide as the Windows reader's window would be on a
// screen this tall, within the browser's width.
function columnWidth() {
  const gutter = el.scroller.offsetWidth - el.scroller.clientWidth;
  const most = reader.module._tsy_window_width(window.innerHeight);
  return Math.max(LayoutNumbers.MinWindowWidth, Math.min(most, window.innerWidth - gutter));
}

// Sizes the window and returns its client area as the reader is to see it:
// the page's part of the window and the icon bar's height below it. The
// reader keeps it (WebPlatform); the page does not.
export function sizeWindow() {
  const gutter = el.scroller.offsetWidth - el.scroller.clientWidth;
  el.window.style.width = (columnWidth() + gutter) + 'px';
  return [el.scroller.clientWidth,
          Math.max(LayoutNumbers.MinWindowHeight, el.scroller.clientHeight + LayoutNumbers.IconBarHeight)];
}

// The font rule for small screens goes by the screen's height in device
// pixels, as the Windows reader's goes by the screen's pixels. Zooming in
// never makes that smaller (the browser either keeps the screen's size and
// counts more device pixels to the CSS pixel, or shrinks both alike), so the
// rule never undoes a zoom: the text grows, as on any page.
export const screenHeight = () => Math.round((window.screen.height || window.innerHeight) * (window.devicePixelRatio || 1));

// An answer box being typed in stays in the part of the page that the
// reader sees, also when an on-screen keyboard covers part of it.
export function keepAnswerInSight() {
  const box = focusedAnswerBox();
  if (!box) return;
  const top = el.scroller.getBoundingClientRect().top;
  const viewport = window.visualViewport;
  const seen = viewport ? Math.min(el.scroller.clientHeight, viewport.height + viewport.offsetTop - top)
    : el.scroller.clientHeight;
  scrollIntoSight(box.y, box.y + box.h, Math.max(box.h, seen));
}

// A new size keeps the reader's place, where the Windows reader goes back to the top.
export function onResize() {
  const [width, height] = sizeWindow();
  if (width !== position(Position.Width) || height !== position(Position.Height)) {
    const at = position(Position.Scroll);
    enter((m) => m._tsy_resize(width, height));
    if (at > 0) scroll(ScrollCode.ThumbTrack, at);
  }
  keepAnswerInSight();
}

export function showNotice(text, buttonText, action) {
  el.window.hidden = true;
  el.loading.hidden = true;
  el.notice.hidden = false;
  el.noticeText.textContent = text;
  el.noticeButton.hidden = !buttonText;
  if (buttonText) {
    el.noticeButton.textContent = buttonText;
    el.noticeButton.onclick = action;
    el.noticeButton.focus();
  }
}

export function closeBook() {
  saveNow();
  reader.closed = true;
  stopSound();
  stopTimer();
  letGo();
  showNotice(`${Book.title} is closed. Your reading is saved in this browser.`, 'Open the book again',
             () => location.reload());
}
