// Keeping the book: the offline worker, which after the first visit keeps
// every file of the site (the worker is sw.js, its file list made at build
// time). The downloads at start are load.js's.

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
