// Text and fonts: the book's 8-bit text both ways, the page fonts at the
// reader's text size, and measuring runs the way the page's elements show them.
const FontFaces = '"Liberation Sans", Arial, Helvetica, sans-serif';
const DefaultFontPixels = 13;  // the window's default font
export const LineHeightRatio = 1.4;  // the least line height of a page line, in font sizes
const CoarseLabelHeight = 40;  // with the buttons' padding, a 44-pixel tap target
const CoarseLineHeight = 30;   // so that an answer box (one and a half lines) is 45 pixels high

// Windows-1252 both ways: the book's text is 8-bit ANSI.
const decoder = new TextDecoder('windows-1252');
const encodeMap = new Map();
for (let b = 0x80; b <= 0xff; b++) encodeMap.set(decoder.decode(new Uint8Array([b])), b);
export function encode(text) {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    out[i] = c < 0x80 ? c : (encodeMap.get(text[i]) || 0x3f);
  }
  return out;
}
export function decode(bytes) {
  if (bytes.length > 200) return decoder.decode(bytes);
  for (let i = 0; i < bytes.length; i++) if (bytes[i] >= 0x80) return decoder.decode(bytes);
  return String.fromCharCode.apply(null, bytes);
}
export function decodeZ(heap, pointer) {
  let end = pointer;
  while (heap[end]) end++;
  return decode(heap.subarray(pointer, end));
}

// Measured as the page shows them: kerning on in both, whatever the size.
const measureContext = document.createElement('canvas').getContext('2d');
measureContext.fontKerning = 'normal';
let measureFont = -1;
let textScale = 1;
const fonts = [];  // 0 is the window's default font
const widths = new Map();  // font -> text -> width: line fitting measures the same pieces on every paint

export const coarsePointer = () => matchMedia('(pointer: coarse)').matches;

function makeFont(weight, pixels) {
  const css = `${weight} ${pixels}px ${FontFaces}`;
  measureContext.font = css;
  measureContext.fontKerning = 'normal';
  measureFont = -1;
  const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
  return { css, weight, pixels, height: Math.ceil(pixels * LineHeightRatio),
           average: Math.round(measureContext.measureText(letters).width / letters.length) };
}

// The reader's text size: the default font grows with it (the page fonts are
// made by the reader at a dpi that says the same).
export function setTextScale(scale) {
  if (scale === textScale && fonts.length) return;  // the same fonts: each new one costs the browser a font lookup
  textScale = scale;
  fonts.length = 0;
  widths.clear();
  fonts.push(makeFont(700, Math.round(DefaultFontPixels * scale)));
}
setTextScale(1);

export function createFont(weight, lfHeight) {
  const pixels = -lfHeight;
  const known = fonts.findIndex((f, k) => k > 0 && f.weight === weight && f.pixels === pixels);
  if (known > 0) return known;
  fonts.push(makeFont(weight, pixels));
  return fonts.length - 1;
}

export function fontOf(id) { return fonts[id] || fonts[0]; }

export function widthOf(font, text) {
  let known = widths.get(font);
  if (!known) { known = new Map(); widths.set(font, known); }
  let w = known.get(text);
  if (w !== undefined) return w;
  if (measureFont !== font) { measureContext.font = fontOf(font).css; measureFont = font; }
  w = Math.ceil(measureContext.measureText(text).width);
  if (known.size > 50000) known.clear();
  known.set(text, w);
  return w;
}

export function measure(font, text) { return [widthOf(font, text), fontOf(font).height]; }

// A button's label: on a touch screen its button is made a full tap target high.
export function measureLabel(font, text) {
  const size = measure(font, text);
  if (coarsePointer()) size[1] = Math.max(size[1], CoarseLabelHeight);
  return size;
}

export function defaultMetrics() {
  const f = fonts[0];
  return [coarsePointer() ? Math.max(f.height, CoarseLineHeight) : f.height, f.average];
}

export function currentTextScale() { return textScale; }
