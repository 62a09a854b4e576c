// The page's controls as DOM elements among its text: answer boxes, push
// buttons, the owner-drawn choice and picture buttons (their label or
// picture comes from the reader's own drawing code), and the check box.
import { el, enter, command } from './core.js';
import { CommandId, ScrollCode } from './numbers.js';
import { fontOf } from './text.js';
import { pictureElement, noteControl } from './page.js';

const Kind = Object.freeze({ Answer: 0, Push: 1, Choice: 2, Picture: 3, Check: 4 });
const controls = new Map();  // handle -> control
let nextHandle = 1;

export function controlOf(handle) { return controls.get(handle); }
export function allControls() { return controls; }

function place(control, x, y, w, h) {
  const s = control.node.style;
  s.left = x + 'px'; s.top = y + 'px'; s.width = w + 'px'; s.height = h + 'px';
  // A picture wider than the room right of it is scaled down, never cropped.
  if (control.kind === Kind.Picture) s.maxWidth = `calc(100% - ${Math.max(0, x)}px)`;
  if (control.drawn && (control.w !== w || control.h !== h)) control.dirty = true;
  control.x = x; control.y = y; control.w = w; control.h = h;
}

// Owner-drawn buttons are drawn by the reader after the call that made or resized them.
export function drawDirtyItems(module) {
  controls.forEach((c, handle) => {
    if (!c.drawn || !c.dirty) return;
    c.dirty = false;
    c.face.textContent = '';
    module._tsy_draw_item(handle, c.id, c.w, c.h);
  });
}

export function drawIntoControl(handle, font, text) {
  const c = controls.get(handle);
  if (!c || !c.face) return;
  const label = document.createElement('span');
  label.style.font = fontOf(font).css;
  label.textContent = text;
  c.face.appendChild(label);
}

export function drawPictureIntoControl(handle, id) {
  const c = controls.get(handle);
  if (!c || !c.face) return;
  c.face.appendChild(pictureElement(id));
}

export function labelAnswerBox(handle, text) {
  const c = controls.get(handle);
  if (c && c.kind === Kind.Answer && c.node.getAttribute('aria-label') !== text) c.node.setAttribute('aria-label', text);
}

// As in the Windows reader: the page keeps the keyboard unless a new page focused an answer box.
export function focusAfterClick() {
  const focus = document.activeElement;
  if (!focus || focus.tagName !== 'INPUT' || !el.text.contains(focus)) el.text.focus({ preventScroll: true });
}

// Enter and Tab submit the answer, Up and Down scroll the page; typing past
// the box's limit submits it too, as the Windows edit control does.
function answerKey(e, id, node, limit) {
  if (e.key === 'Enter' || e.key === 'Tab') {
    e.preventDefault();
    command(id, CommandId.AnswerSubmitted);
  } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
    e.preventDefault();
    enter((m) => m._tsy_scroll(e.key === 'ArrowUp' ? ScrollCode.LineUp : ScrollCode.LineDown, 0));
  } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey &&
             node.value.length >= limit && node.selectionStart === node.selectionEnd) {
    e.preventDefault();
    command(id, CommandId.AnswerSubmitted);
  }
  e.stopPropagation();
}

function makeNode(kind, id, label, limit, font, control) {
  if (kind === Kind.Answer) {
    const node = document.createElement('input');
    node.type = 'text';
    node.maxLength = limit;
    node.autocomplete = 'off';
    node.spellcheck = false;
    node.setAttribute('aria-label', 'Answer');
    node.style.fontSize = fontOf(0).pixels + 'px';  // the window's default font, at the reader's text size
    node.addEventListener('keydown', (e) => answerKey(e, id, node, limit));
    return node;
  }
  if (kind === Kind.Check) {
    const node = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    node.append(box, document.createTextNode(label));
    node.style.fontSize = fontOf(0).pixels + 'px';
    box.addEventListener('click', () => { command(id); focusAfterClick(); });
    return node;
  }
  const node = document.createElement('button');
  node.type = 'button';
  node.className = kind === Kind.Push ? 'push' : kind === Kind.Choice ? 'choice' : 'picture';
  node.setAttribute('data-label', label);
  if (kind === Kind.Push) {
    node.textContent = label;
    node.style.font = fontOf(font).css;
  } else {
    control.face = node;
    control.drawn = true;
  }
  node.addEventListener('click', () => { command(id); focusAfterClick(); });
  return node;
}

export function createControl(kind, id, label, x, y, w, h, limit, font) {
  const control = { kind, id, w: -1, h: -1, visible: false, dirty: true, drawn: false, face: null };
  control.node = makeNode(kind, id, label, limit, font, control);
  control.node.setAttribute('data-id', String(id));
  control.node.classList.add('control');
  control.visible = kind >= Kind.Picture;  // picture buttons and the check box come visible, as on Windows
  control.node.hidden = !control.visible;
  place(control, x, y, w, h);
  const handle = nextHandle++;
  controls.set(handle, control);
  if (control.visible) el.text.appendChild(control.node);  // the next paint puts it in its place in the text
  return handle;
}

// The layout shows a control once it has its place. It hides one that lies
// below the icon bar, but here the icon bar is not over the page: every placed
// control stays shown, so that reading on (or a screen reader) reaches it.
export function showControl(handle) {
  const c = controls.get(handle);
  if (!c) return;
  noteControl(handle);
  if (c.visible) return;
  c.visible = true;
  c.node.hidden = false;
}

export function moveControl(handle, x, y, w, h) {
  const c = controls.get(handle);
  if (c) place(c, x, y, w, h);
}

export function focusControl(handle) {
  const c = controls.get(handle);
  if (!c || document.activeElement === c.node) return;
  // A menu or dialog that has the keyboard keeps it; the box gets it when they close. Another answer
  // box being typed in keeps it too (the layout gives every paint's focus to the page's last box).
  if (document.querySelector('dialog[open]') || !el.menuItems.hidden || focusedAnswerBox()) return;
  c.node.focus({ preventScroll: true });
}

export function destroyControl(handle) {
  const c = controls.get(handle);
  if (!c) return;
  c.node.remove();
  controls.delete(handle);
}

export function isChecked(handle) {
  const c = controls.get(handle);
  return !!(c && c.kind === Kind.Check && c.node.querySelector('input').checked);
}

export function setChecked(handle, checked) {
  const c = controls.get(handle);
  if (c && c.kind === Kind.Check) c.node.querySelector('input').checked = !!checked;
}

export function controlText(handle) {
  const c = controls.get(handle);
  return c && c.kind === Kind.Answer ? c.node.value : '';
}

// The answer box that has the keyboard, if any.
export function focusedAnswerBox() {
  for (const c of controls.values()) if (c.kind === Kind.Answer && document.activeElement === c.node) return c;
  return null;
}
