// Dialogs: the reader's messages and Yes/No questions, shown one at a time
// once the call that raised them has returned, and any dialog of the page's
// own (settings, the storage warning). Closing one gives the focus back to
// where it was before it opened.
import { el, enter, record } from './core.js';

const queue = [];
let open = false;

export const dialogIsOpen = () => open || !!document.querySelector('dialog[open]');

// Opens `dialog` modally; the focus goes back when it closes, or at once
// when the caller calls what this returns right after closing it.
export function showModal(dialog, first) {
  const before = document.activeElement;
  let restored = false;
  const restore = () => {
    if (restored) return;
    restored = true;
    const now = document.activeElement;
    // A new page's answer box keeps the focus it was given.
    if (now && now !== before && now.tagName === 'INPUT' && el.text.contains(now)) return;
    if (before && before.isConnected && before !== document.body && !before.closest('[hidden]')) {
      // The browser may have put the focus back already, while the page was still inert: an answer box
      // focused so takes no typing until it is focused again.
      if (now === before) before.blur();
      before.focus({ preventScroll: true });
    } else {
      el.text.focus({ preventScroll: true });
    }
  };
  dialog.addEventListener('close', restore, { once: true });
  dialog.showModal();
  if (first) first.focus();
  return restore;
}

export function queueDialog(d) {
  queue.push(d);
  record.dialogs.push(d);
}

export function pendingDialogs() { return queue.length > 0; }

// d: { kind: 'message' | 'ask', text, caption, command, code, buttons }. A
// message may bring buttons of its own: [text, action] pairs.
export function showNextDialog() {
  if (open || !queue.length) return;
  const d = queue.shift();
  open = true;
  el.dialogCaption.textContent = d.caption === null ? 'Error' : d.caption;
  el.dialogCaption.hidden = d.caption === '';
  el.dialogText.textContent = d.text;
  el.dialogButtons.textContent = '';
  const answers = d.buttons || (d.kind === 'ask' ? [['Yes', true], ['No', false]] : [['OK', true]]);
  let first = null;
  answers.forEach(([text, answer]) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.addEventListener('click', () => finish(answer));
    el.dialogButtons.appendChild(button);
    first = first || button;
  });
  el.dialog.oncancel = (e) => {
    e.preventDefault();  // a Yes/No question has no way out but its two answers
    if (d.kind !== 'ask') finish(true);
  };
  const restoreFocus = showModal(el.dialog, first);
  function finish(answer) {
    el.dialog.close();
    restoreFocus();
    open = false;
    if (typeof answer === 'function') answer();
    if (d.kind === 'ask') {
      d.answer = answer ? 'Yes' : 'No';
      if (answer) enter((m) => m._tsy_answer(1, d.command, d.code));
    }
    setTimeout(showNextDialog, 0);
  }
}
