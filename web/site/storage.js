// The reading in the browser: the state image in local storage, "Save
// reading…" and "Open reading…" as files, the warning when the storage
// refuses the image, and the rule that only one tab reads at a time.
import { el, reader, enter, StateKey, LockName, Book } from './core.js';
import { queueDialog, showNextDialog } from './dialogs.js';

let holdsReading = false;
let releaseLock = null;
let openedFile = null;

export const holdingReading = () => holdsReading;

function toBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
  return btoa(text);
}
function fromBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function download(bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = StateKey;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// True when the image is kept (or there is nothing this tab may keep).
export function storeState(bytes, asFile) {
  if (asFile) { download(bytes); return true; }
  if (!holdsReading) return true;
  try {
    localStorage.setItem(StateKey, toBase64(bytes));
    return true;
  } catch {
    return false;  // storage full or refused
  }
}

export function fetchState(which) {
  if (which === 1) return openedFile;
  let stored = null;
  try { stored = localStorage.getItem(StateKey); } catch { /* storage refused */ }
  if (stored === null) return null;
  try { return fromBase64(stored); } catch { return new Uint8Array(0); }
}

export function saveReading() { enter((m) => m._tsy_save(1)); }
export function saveNow() { if (holdsReading) enter((m) => m._tsy_save(0)); }

// The reader's own words, once a visit; the reading can still be kept as a file.
export function storageFailed(text) {
  queueDialog({ kind: 'message', caption: 'Save', text: text + ' Keep your reading as a file with "Save reading…".',
                buttons: [['Save reading…', saveReading], ['OK', true]] });
}

export function openImage(bytes) {
  openedFile = bytes;
  const taken = enter((m) => m._tsy_open_reading());
  openedFile = null;
  return !!taken;
}

export function openReading(file) {
  file.arrayBuffer().then((data) => {
    if (!openImage(new Uint8Array(data))) {
      queueDialog({ kind: 'message', caption: 'Open reading', text: `"${file.name}" is not a saved reading ` +
        `of ${Book.title}. Your reading has not changed.` });
      showNextDialog();
    }
  });
}

// The tab that holds the lock reads; another tab of the same site says so
// and leaves the stored reading alone, as a second copy of the Windows reader does.
// A reload may find the lock of the page it replaces not yet given back,
// so a refusal is believed only after a few tries. `first`, the answer to a
// request made already (load.js), is the first try.
export function takeReading(start, refused, first = null, triesLeft = 5) {
  const again = () => {
    if (triesLeft > 0) setTimeout(() => takeReading(start, refused, null, triesLeft - 1), 300);
    else refused();
  };
  const begin = () => { holdsReading = true; start(); };
  if (navigator.locks && navigator.locks.request) {
    if (first) {
      first.then((release) => {
        if (!release) { again(); return; }
        releaseLock = release;
        begin();
      });
      return;
    }
    navigator.locks.request(LockName, { ifAvailable: true }, (lock) => {
      if (!lock) { again(); return undefined; }
      return new Promise((resolve) => { releaseLock = resolve; begin(); });
    });
    return;
  }
  // Without the Web Locks API: a lock entry in local storage that its tab renews every second.
  const mine = Math.random().toString(36).slice(2);
  const key = LockName + '.lock';
  let held = null;
  try { held = JSON.parse(localStorage.getItem(key) || 'null'); } catch { held = null; }
  if (held && held.id !== mine && Date.now() - held.time < 3000) { again(); return; }
  const renew = () => { try { localStorage.setItem(key, JSON.stringify({ id: mine, time: Date.now() })); } catch { /* full */ } };
  renew();
  const heartbeat = setInterval(renew, 1000);
  releaseLock = () => {
    clearInterval(heartbeat);
    try {
      const now = JSON.parse(localStorage.getItem(key) || 'null');
      if (now && now.id === mine) localStorage.removeItem(key);
    } catch { /* nothing to free */ }
  };
  begin();
}

export function letGo() {
  holdsReading = false;
  if (releaseLock) { releaseLock(); releaseLock = null; }
}

export function wireFiles() {
  el.openFile.addEventListener('change', () => {
    if (el.openFile.files.length) openReading(el.openFile.files[0]);
    el.openFile.value = '';
  });
}

