// What every part of the page shares: its elements, whether the reader runs,
// the book's media table, what the tests read, and the one way into the
// compiled reader, after which the owner-drawn buttons are drawn, dialogs
// shown and the focus put where a new page wants it.
import { Book } from './numbers.js';

export const el = {};
export const reader = { module: null, closed: false, media: { pictures: {}, sounds: {} } };
// What the tests and the benchmark read.
export const record = { sounds: [], dialogs: [], paints: 0, lastPaint: 0, runs: [], pageText: [] };

const afterEntry = [];
export function onAfterEntry(hook) { afterEntry.push(hook); }

export function enter(call) {
  if (!reader.module || reader.closed) return undefined;
  const result = call(reader.module);
  for (const hook of afterEntry) hook();
  return result;
}

export function command(id, code = 0) { enter((m) => m._tsy_command(id, code)); }
export function position(which) { return reader.module ? reader.module._tsy_position(which) : 0; }
export const Position = Object.freeze({ Page: 0, MainPage: 1, Sound: 2, Scroll: 3, ScrollPage: 4, Width: 6, Height: 7 });

// The book's own names (book.ini), so that two books on one site keep apart.
export { Book };
export const StateKey = Book.storageKey;  // also the name of a saved reading's file
export const LockName = Book.lockKey;  // also the BroadcastChannel between its tabs
export const SettingsKey = Book.lockKey + '.settings';
