// What the page asks for first, as soon as reader.js has run and before the
// rest of the page's modules have come: the program, compiled and with the
// book image loaded into it (both downloads counted on the loading sign), the
// media table, and the answer to the reading's lock. The page loads this
// module by itself, before main.js, which takes what it started.

export const BookImage = 'book.tsyimage';

// The files the loading sign counts: how much of each has arrived and its length.
const loading = new Map();
function showProgress() {
  let received = 0, total = 0;
  for (const file of loading.values()) {
    if (!file.total) return;  // a length not known yet: the share would go back
    received += Math.min(file.received, file.total);
    total += file.total;
  }
  const progress = document.getElementById('loading-progress');
  if (total && progress) progress.value = Math.min(1, received / total);
}

// Every response's bytes, with the loading sign's progress as they arrive. A
// compressed transfer counts its length compressed, so the share is capped.
async function readCounted(url, response) {
  const file = { received: 0, total: Number(response.headers.get('Content-Length')) || 0 };
  loading.set(url, file);
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const chunks = [];
  const stream = response.body.getReader();
  for (;;) {
    const { done, value } = await stream.read();
    if (done) break;
    chunks.push(value);
    file.received += value.length;
    showProgress();
  }
  const bytes = new Uint8Array(file.received);
  let at = 0;
  for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
  return bytes;
}

async function fetchProgram() {
  const response = await fetch('reader.wasm');
  if (!response.ok) throw new Error(`reader.wasm: ${response.status}`);
  return readCounted('reader.wasm', response);
}

// { bytes } when it came, { faults } when the preview server answers that
// the book has faults (409 with its status), or an error.
async function fetchBook() {
  const response = await fetch(BookImage);  // the preview server marks its images no-store itself
  if (response.status === 409) {
    const faults = await response.json();
    return { faults, generation: faults.generation };
  }
  if (!response.ok) throw new Error(`${BookImage}: ${response.status}`);
  const generation = response.headers.get('X-Tessaly-Generation');
  return { bytes: await readCounted(BookImage, response),
           generation: generation === null ? undefined : Number(generation) };
}

// The book image into the reader: 0 when it took it, else where its reason
// stands in the reader's memory, or -1 when there was no room for it.
function loadBook(module, bytes) {
  const at = module._malloc(bytes.length);
  if (!at) return -1;
  module.HEAPU8.set(bytes, at);
  const reason = module._tsy_load_book(at, bytes.length);
  module._free(at);
  return reason;
}

// The page's modules give the reader its calls (bridge.js) before it starts.
const program = fetchProgram().then((wasmBinary) => createReader({ ui: {}, wasmBinary, locateFile: (p) => p }));
const book = fetchBook();
export const loaded = Promise.all([program, book]).then(([module, image]) => (
  { module, book: image, refusal: image.faults ? 0 : loadBook(module, image.bytes) }));
export const media = fetch('media.json').then((r) => r.json());
for (const promise of [loaded, media]) promise.catch(() => {});  // told by main.js, once the tab holds the reading

// The reading's lock (storage.js), asked for by the page's first script: the
// function that gives it back, or null when another tab holds it; null here
// too without the Web Locks API.
export const firstLock = window.tsyFirstLock || Promise.resolve(null);
