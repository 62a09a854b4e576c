// Preview mode, when `tessaly preview` serves the page (its book image
// carries the generation, and its status answers): it waits for the
// book's next generation and then reloads, the reading saved on the way out
// and resumed at the same paragraph; while the book has faults the page shows
// them instead of the book. On a static site none of this runs.
import { el, Book } from './core.js';

const RetryMilliseconds = 1000;  // after a failed wait, before asking again

// The preview's status, or null on a site without one.
export async function previewStatus() {
  try {
    const response = await fetch('preview/status', { cache: 'no-store' });
    if (!response.ok) return null;
    return await response.json();
  } catch {
    return null;
  }
}

// Reloads once the book's generation is past `generation`.
export async function reloadOnChange(generation) {
  for (;;) {
    try {
      const response = await fetch(`preview/changes?after=${generation}`, { cache: 'no-store' });
      if (response.ok) {
        const status = await response.json();
        if (status.generation !== generation) { location.reload(); return; }
        continue;
      }
    } catch { /* the server restarts or the tab sleeps: ask again */ }
    await new Promise((resolve) => setTimeout(resolve, RetryMilliseconds));
  }
}

// The book's faults, `file:line: message`, each linked to its paragraph's source where it has one.
export function showFaults(status) {
  el.window.hidden = true;
  el.loading.hidden = true;
  el.notice.hidden = true;
  el.faultsCaption.textContent = `${status.title || Book.title} has ${status.faults.length} ` +
    `fault${status.faults.length === 1 ? '' : 's'}. The page comes back at the first save without faults.`;
  el.faultList.replaceChildren(...status.faults.map((fault) => {
    const item = document.createElement('li');
    if (fault.link) {
      const link = document.createElement('a');
      link.href = fault.link;
      link.textContent = fault.text;
      item.append(link);
    } else {
      item.textContent = fault.text;
    }
    return item;
  }));
  el.faults.hidden = false;
}
