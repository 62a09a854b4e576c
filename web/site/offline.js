// Loading and keeping the book: the program's download with its progress on
// the loading sign, and the offline worker, which after the first visit keeps
// every file of the site (the worker is sw.js, its file list made at build time).
import { el } from './core.js';

// reader.wasm as bytes, with the loading sign's progress as they arrive. A
// compressed transfer counts its length compressed, so the share is capped.
export async function fetchProgram() {
  const response = await fetch('reader.wasm');
  if (!response.ok) throw new Error(`reader.wasm: ${response.status}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const chunks = [];
  const stream = response.body.getReader();
  let received = 0;
  for (;;) {
    const { done, value } = await stream.read();
    if (done) break;
    chunks.push(value);
    received += value.length;
    if (total) el.loadingProgress.value = Math.min(1, received / total);
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
  return bytes;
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
