// The menu: a button in the menu bar and its items, opened with a click,
// Alt+M or F10; arrows move between the items, Enter or an underlined letter
// chooses, Escape and Tab close it, and closing gives the focus back to
// where it was.
import { el, reader, command } from './core.js';
import { CommandId } from './numbers.js';
import { focusAfterClick } from './controls.js';
import { dialogIsOpen } from './dialogs.js';

const actions = {};  // data-action -> what it does
let returnFocus = null;

export function onMenuAction(name, action) { actions[name] = action; }

const items = () => Array.from(el.menuItems.querySelectorAll('[role="menuitem"]'));
export const menuIsOpen = () => !el.menuItems.hidden;

function focusItem(item) {
  items().forEach((i) => { i.tabIndex = i === item ? 0 : -1; i.classList.toggle('active', i === item); });
  if (item) item.focus({ preventScroll: true });
}

export function openMenu() {
  if (menuIsOpen()) return;
  const active = document.activeElement;
  returnFocus = active && active !== document.body && active !== el.menuButton ? active : null;
  el.menuItems.hidden = false;
  el.menuButton.setAttribute('aria-expanded', 'true');
  focusItem(items()[0]);
}

export function closeMenu(restoreFocus = true) {
  if (!menuIsOpen()) return;
  el.menuItems.hidden = true;
  el.menuButton.setAttribute('aria-expanded', 'false');
  items().forEach((i) => i.classList.remove('active'));
  const back = returnFocus;
  returnFocus = null;
  if (!restoreFocus) return;
  if (back && back.isConnected && !back.closest('[hidden]')) back.focus({ preventScroll: true });
  else el.text.focus({ preventScroll: true });
}

function choose(item) {
  closeMenu(true);
  const action = item.getAttribute('data-action');
  if (action) { actions[action]?.(); return; }
  command(CommandId[item.getAttribute('data-command')]);
  focusAfterClick();
}

function menuKey(e) {
  const list = items();
  const active = list.indexOf(document.activeElement);
  if (e.key === 'Escape') closeMenu(true);
  else if (e.key === 'Tab') closeMenu(true);
  else if (e.key === 'ArrowDown') focusItem(list[(active + 1) % list.length]);
  else if (e.key === 'ArrowUp') focusItem(list[(active + list.length - 1) % list.length]);
  else if (e.key === 'Home') focusItem(list[0]);
  else if (e.key === 'End') focusItem(list[list.length - 1]);
  else if ((e.key === 'Enter' || e.key === ' ') && active >= 0) choose(list[active]);
  else {
    const item = list.find((i) => i.getAttribute('data-key') === e.key.toLowerCase());
    if (!item) return;
    choose(item);
  }
  e.preventDefault();
  e.stopPropagation();
}

export function wireMenu() {
  for (const item of items()) {
    if (item.hasAttribute('data-command') && !(item.getAttribute('data-command') in CommandId)) {
      throw new Error(`menu item for an unknown command ${item.getAttribute('data-command')}`);
    }
    item.tabIndex = -1;
    item.addEventListener('mouseenter', () => focusItem(item));
    item.addEventListener('click', () => choose(item));
  }
  el.menuButton.addEventListener('click', () => { if (menuIsOpen()) closeMenu(true); else openMenu(); });
  document.addEventListener('pointerdown', (e) => {
    if (menuIsOpen() && !e.target.closest('.menu')) closeMenu(false);
  });
  document.addEventListener('keydown', (e) => {
    if (dialogIsOpen() || reader.closed || !reader.module) return;
    if ((e.altKey && e.key.toLowerCase() === 'm') || e.key === 'F10') {
      e.preventDefault();
      if (menuIsOpen()) closeMenu(true); else openMenu();
      return;
    }
    if (menuIsOpen()) menuKey(e);
  }, true);
}
