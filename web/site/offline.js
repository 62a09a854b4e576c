// Loading and keeping the book: the program's and the book image's downloads
// with their progress on the loading sign, and the offline worker, which after the first visit keeps
// every file of the site (the worker is sw.js, its file list made at build time).
import { el } from './core.js';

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
  if (total) el.loadingProgress.value = Math.min(1, received / total);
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

// reader.wasm as bytes.
export async function fetchProgram() {
  const response = await fetch('reader.wasm');
  if (!response.ok) throw new Error(`reader.wasm: ${response.status}`);
  return readCounted('reader.wasm', response);
}

// The book image: { bytes } when it came, { faults } when the preview
// server answers that the book has faults (409 with its status), or an error.
export async function fetchBook() {
  const response = await fetch(BookImage);  // the preview server marks its images no-store itself
  if (response.status === 409) {
    const faults = await response.json();
    return { faults, generation: faults.generation };
  }
  if (!response.ok) throw new Error(`${BookImage}: ${response.status}`);
  const generation = response.headers.get('X-Tessaly-Generation');
  return { bytes: await readCounted(BookImage, response), generation: generation === null ? undefined : Number(generation) };
}

// Registers the worker once the book runs, so that its caching never slows
// the first page; a worker of a newer site takes over on the next visit.
export function keepOffline(record) {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    record.offline = 'registered';
    const done = (worker) => {
      if (!worker) return;
      const settled = () => { if (worker.state === 'activated') record.offline = 'ready'; };
      worker.addEventListener('statechange', settled);
      settled();
    };
    done(registration.installing || registration.waiting || registration.active);
  }).catch((error) => { record.offline = 'failed: ' + error.message; });
  navigator.serviceWorker.addEventListener('message', (e) => {
    if (e.data && e.data.cached) record.offlineCached = e.data.cached;
  });
}
