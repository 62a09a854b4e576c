// The page as DOM text: each paint of the reader collects the runs of text,
// the headings, pictures and controls where the layout puts them, and the
// page's elements are brought in line with it. A paint that draws what is
// already shown changes nothing, so a repaint keeps the reader's selection
// and focus; controls stand in the text in the layout's reading order.
import { el, reader, record } from './core.js';
import { fontOf, widthOf } from './text.js';
import { controlOf, allControls, drawIntoControl, drawPictureIntoControl, labelAnswerBox } from './controls.js';

const Format = Object.freeze({ Center: 1, Right: 2, VCenter: 4 });
const HeadingRun = 1;

let painting = false;
let entries = [];  // this paint's, in the layout's order
let shownKeys = [];
let shownNodes = [];
const spare = new Map();  // key -> node of the last paint, for reuse
const images = new Map();  // resource id -> loaded Image, shared by the page and the buttons

export function pictureEntry(id) { return reader.media.pictures[id] || null; }

export function pictureElement(id) {
  const entry = pictureEntry(id);
  const img = document.createElement('img');
  img.src = entry[2];
  img.alt = entry[3] || '';
  img.width = entry[0];
  img.height = entry[1];
  img.decoding = 'async';
  img.draggable = false;
  return img;
}

export function bitmapSize(id) {
  const entry = pictureEntry(id);
  return entry ? [entry[0], entry[1]] : null;
}

// The pictures that a page shows load before it is shown where they can.
export function preloadPicture(id) {
  if (images.has(id) || !pictureEntry(id)) return;
  const picture = new Image();
  picture.src = pictureEntry(id)[2];
  images.set(id, picture);
}

export function beginPaint() {
  painting = true;
  entries = [];
  record.paints++;
  record.lastPaint = performance.now();
}

export function drawText(target, font, text, left, top, right, bottom, format, kind) {
  if (target !== 0) { drawIntoControl(target, font, text, left, top, right, bottom, format); return; }
  entries.push({ key: `t${kind}|${font}|${left}|${top}|${right}|${bottom}|${format}|${text}`,
                 kind: kind === HeadingRun ? 'heading' : 'text', font, text, left, top, right, bottom, format });
}

export function drawBitmap(target, id, x, y) {
  if (target !== 0) { drawPictureIntoControl(target, id); return; }
  if (!pictureEntry(id)) return;
  entries.push({ key: `p${id}|${x}|${y}`, kind: 'picture', id, x, y });
}

// A control that the layout placed during this paint stands here in the text.
export function noteControl(handle) {
  if (painting) entries.push({ key: `c${handle}`, kind: 'control', handle });
}

function runElement(e) {
  const f = fontOf(e.font);
  const node = document.createElement(e.kind === 'heading' ? 'h1' : 'span');
  node.className = e.kind === 'heading' ? 'heading' : 'run';
  const s = node.style;
  s.left = e.left + 'px';
  s.top = e.top + 'px';
  s.font = f.css;
  // A left-aligned run is as wide as its text (white-space: pre), so that runs sharing a line do not overlap.
  if (e.format & (Format.Center | Format.Right) || e.kind === 'heading') s.width = (e.right - e.left) + 'px';
  // The run's box is its line; the text sits in the middle of it, or at its top as DrawText puts it.
  const height = e.bottom - e.top;
  s.height = height + 'px';
  if (e.format & Format.VCenter) s.lineHeight = height + 'px';
  if (e.format & Format.Center) s.textAlign = 'center';
  else if (e.format & Format.Right) s.textAlign = 'right';
  node.textContent = e.text;
  return node;
}

function pictureNode(e) {
  const img = pictureElement(e.id);
  img.className = 'picture';
  // Wider than the room right of it (or centred past the left edge): scaled down to fit, never cropped.
  const left = Math.max(0, e.x);
  img.style.left = left + 'px';
  img.style.top = e.y + 'px';
  img.style.maxWidth = `calc(100% - ${left}px)`;
  return img;
}

function nodeFor(e) {
  if (e.kind === 'control') return controlOf(e.handle)?.node || null;
  const reused = spare.get(e.key);
  if (reused) { spare.delete(e.key); return reused; }
  return e.kind === 'picture' ? pictureNode(e) : runElement(e);
}

// Each answer box is named by the text just before it, or "Answer".
function labelAnswerBoxes() {
  let before = '';
  for (const e of entries) {
    if (e.kind === 'text' || e.kind === 'heading') before = e.text;
    else if (e.kind === 'control') labelAnswerBox(e.handle, before.trim() || 'Answer');
    else before = '';
  }
}

export function endPaint() {
  painting = false;
  record.runs = entries.filter((e) => e.kind !== 'control').map((e) => (e.kind === 'picture'
    ? { kind: 'picture', id: e.id, x: e.x, y: e.y }
    : { kind: e.kind, text: e.text, left: e.left, top: e.top, bottom: e.bottom, width: widthOf(e.font, e.text),
        format: e.format }));
  record.pageText = entries.filter((e) => e.kind !== 'control')
    .map((e) => (e.kind === 'picture' ? `[picture ${e.id}]` : e.text));
  labelAnswerBoxes();
  // A shown control that the layout did not place stays where it was made, after the text.
  const placed = new Set(entries.filter((e) => e.kind === 'control').map((e) => e.handle));
  allControls().forEach((c, handle) => {
    if (c.visible && !placed.has(handle)) entries.push({ key: `c${handle}`, kind: 'control', handle });
  });
  const keys = entries.map((e) => e.key);
  if (keys.length === shownKeys.length && keys.every((k, i) => k === shownKeys[i])) return;
  const focus = document.activeElement;
  spare.clear();
  shownKeys.forEach((k, i) => { if (k[0] !== 'c') spare.set(k, shownNodes[i]); });
  const nodes = [];
  const newKeys = [];
  entries.forEach((e) => {
    const node = nodeFor(e);
    if (node) { nodes.push(node); newKeys.push(e.key); }
  });

  const wanted = new Set(nodes);
  // Removing first and inserting after means a control already in its place is never moved (which would blur it).
  for (const child of Array.from(el.text.children)) if (!wanted.has(child)) child.remove();
  nodes.forEach((node, i) => {
    const at = el.text.children[i];
    if (at !== node) el.text.insertBefore(node, at || null);
  });
  spare.clear();
  shownKeys = newKeys;
  shownNodes = nodes;
  if (focus && focus !== document.activeElement && focus.isConnected) focus.focus({ preventScroll: true });
}

// The page's heading, for the page's name when it takes the focus.
export function pageHeading() {
  const heading = entries.find((e) => e.kind === 'heading');
  return heading ? heading.text.trim() : '';
}
