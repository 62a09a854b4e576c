// Scrolling: the page scrolls natively in its scrolling element (touch,
// wheel, trackpad, the browser's scroll bar), and every native scroll is
// passed to the reader as the thumb's new place, so that the reader's scroll
// state is the one there is. The scrolling keys go to the reader, which
// moves the page by its own steps; Space and Shift+Space page as Page Down
// and Page Up do.
import { el, enter, position, Position } from './core.js';
import { ScrollCode, VirtualKey } from './numbers.js';

const Keys = { PageUp: VirtualKey.Prior, PageDown: VirtualKey.Next, End: VirtualKey.End, Home: VirtualKey.Home,
               ArrowUp: VirtualKey.Up, ArrowDown: VirtualKey.Down };
let settingScroll = false;

// The reader's scroll state, shown: the page can scroll from 0 to `last`.
export function setScroll(last, at) {
  const extent = last + el.scroller.clientHeight;
  if (el.text.style.height !== extent + 'px') el.text.style.height = extent + 'px';
  if (Math.round(el.scroller.scrollTop) !== at) {
    settingScroll = true;
    el.scroller.scrollTop = at;
    settingScroll = false;
  }
}

export function scroll(code, track = 0) { enter((m) => m._tsy_scroll(code, track)); }

// Brings the part from `top` to `bottom` (page coordinates) into the part of the page the reader can see.
export function scrollIntoSight(top, bottom, visibleHeight) {
  const at = position(Position.Scroll);
  let wanted = at;
  if (bottom > at + visibleHeight) wanted = bottom - visibleHeight;
  if (top < wanted) wanted = top;
  if (wanted !== at) scroll(ScrollCode.ThumbTrack, Math.max(0, Math.round(wanted)));
}

function keyCode(e) {
  if (e.key === ' ' && !e.ctrlKey && !e.altKey && !e.metaKey) return e.shiftKey ? VirtualKey.Prior : VirtualKey.Next;
  if (e.altKey || e.ctrlKey || e.metaKey) return 0;
  return Keys[e.key] || 0;
}

export function wireScrolling() {
  el.scroller.addEventListener('scroll', () => {
    if (settingScroll) return;
    const at = Math.round(el.scroller.scrollTop);
    if (at !== position(Position.Scroll)) scroll(ScrollCode.ThumbTrack, at);
  }, { passive: true });
  const onKey = (e) => {
    const target = e.target;
    // A focused button takes Space and Enter itself; the answer box has its own keys.
    if (target.tagName === 'INPUT' || (e.key === ' ' && target.tagName === 'BUTTON')) return;
    const key = keyCode(e);
    if (!key) return;
    if (enter((m) => m._tsy_key(key))) e.preventDefault();
  };
  el.scroller.addEventListener('keydown', onKey);
  // With nothing focused (a click beside the page), the keys are the page's, as the window's are on Windows.
  document.addEventListener('keydown', (e) => { if (e.target === document.body) onKey(e); });
}
