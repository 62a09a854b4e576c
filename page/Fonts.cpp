// Page fonts and line fitting.
#include "page/Fonts.h"

#include <cstring>

#include "page/Geometry.h"
#include "platform/Platform.h"
#include "platform/TextScan.h"

FontsState Fonts;

void ResetFonts() { Fonts = FontsState{}; }

int32_t PageFontHeight(int32_t dpi, float pointSize) {
  return -static_cast<int32_t>(static_cast<double>(dpi) * pointSize / 72.0 + 0.5);
}

void CreatePageFonts() {
  TextArea = Host().ClientArea();
  const int32_t height = PageFontHeight(Host().ScreenDpi(), PointSize);
  BoldFont = Host().CreatePageFont(LayoutNumbers::BoldWeight, height);
  LightFont = Host().CreatePageFont(LayoutNumbers::LightWeight, height);
  LayoutBold = 0;
}

void DestroyPageFonts() {
  Host().DestroyFont(BoldFont);
  Host().DestroyFont(LightFont);
  BoldFont = 0;
  LightFont = 0;
}

// Copies `count` bytes, at most sixteen, without a call: two copies that may
// overlap cover every length.
static inline void CopyShort(char* to, const char* from, int32_t count) {
  if (count >= 8) {
    uint64_t head, tail;
    memcpy(&head, from, 8);
    memcpy(&tail, from + count - 8, 8);
    memcpy(to, &head, 8);
    memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    uint32_t head, tail;
    memcpy(&head, from, 4);
    memcpy(&tail, from + count - 4, 4);
    memcpy(to, &head, 4);
    memcpy(to + count - 4, &tail, 4);
  } else {
    for (int32_t i = 0; i < count; ++i) to[i] = from[i];
  }
}

namespace {

// The break points of a text, found and copied into the line buffer a block
// of sixteen characters at a time, only as far as the fitting asks for them:
// each is the length of a piece that ends with its space.
struct BreakPoints {
  BreakPoints(char* lineBuffer, const char* source)
      : line(lineBuffer), text(source), blockStart(-TextScan::BlockSkew(source)) {}
  // The k-th break point (from 0), scanning on as far as it needs; 0 when
  // the text has no more inside the buffer.
  int32_t At(int32_t k) {
    while (count <= k && !exhausted) Scan();
    return k < count ? ends[k] : 0;
  }
  // The last break point after index `after` that is at most `length`,
  // scanning on past it; -1 when there is none.
  int32_t LastUpTo(int32_t length, int32_t after) {
    while (!exhausted && (count == 0 || ends[count - 1] <= length)) Scan();
    int32_t k = count - 1;
    while (k > after && ends[k] > length) --k;
    return k > after ? k : -1;
  }
  void Scan() {
    constexpr int32_t room = Limits::LineBufferSize - 1;
    const int32_t from = blockStart > 0 ? blockStart : 0;  // the first block may start before the text
    const bool direct = blockStart >= 0 && blockStart + 16 <= room;
    alignas(16) char spill[16];
    uint32_t bits = TextScan::CopyBlock(text + blockStart, direct ? line + blockStart : spill);
    if (!direct) CopyShort(line + from, spill + (from - blockStart), Smaller(blockStart + 16, room) - from);
    bits &= ~((1u << (from - blockStart)) * 0x10001u - 0x10001u);  // neither spaces nor NULs before the text
    int32_t end = room;                                            // where the scan ends in this block, if it does
    if (const uint32_t nuls = bits >> 16) {
      end = Smaller(blockStart + __builtin_ctz(nuls), room);
    }
    uint32_t spaces = bits & 0xFFFFu;
    while (spaces != 0) {
      const int32_t at = blockStart + __builtin_ctz(spaces);
      if (at >= end) break;
      ends[count++] = static_cast<int16_t>(at + 1);
      spaces &= spaces - 1;
    }
    blockStart += 16;
    if (end < blockStart) {
      scanned = end;
      exhausted = true;
    }
  }
  static int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

  char* line;
  const char* text;
  int32_t blockStart;  // the current block's first character, counted from the text's
  int16_t ends[Limits::LineBufferSize];
  int32_t count = 0;
  int32_t scanned = 0;  // once exhausted: the text's length, or the buffer's room when it is longer
  bool exhausted = false;
};

}  // namespace

// The piece that fits is the last break point that measures less than the
// width. A piece's width never shrinks as it grows, so after the first break
// point has given the scale, the break point nearest the width's estimate is
// measured and the search steps from there, one break point at a time, until
// it finds the fitting one next to one that does not fit: the same piece as
// measuring every break point from the first, with a few measures a line.
int32_t FitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight, int32_t* width,
                Surface& surface, FontHandle font) {
  surface.SelectFont(font);
  BreakPoints points(line, text);
  int32_t best = -1;  // the index of the longest fitting break point
  int32_t bestCount = 0;
  TextSize bestSize = {0, 0};
  bool stopped = false;
  auto fits = [&](int32_t k) {
    const TextSize size = surface.MeasureText(line, points.ends[k]);
    if (size.cx >= *width) return false;
    best = k;
    bestCount = points.ends[k];
    bestSize = size;
    return true;
  };
  if (points.At(0) != 0 && fits(0)) {
    const int64_t estimate = static_cast<int64_t>(*width) * bestCount / (bestSize.cx > 0 ? bestSize.cx : 1);
    const int32_t guess = points.LastUpTo(static_cast<int32_t>(estimate < 1 << 20 ? estimate : 1 << 20), 0);
    if (guess > 0 && !fits(guess)) {
      stopped = true;
      for (int32_t k = guess - 1; k > 0 && !fits(k); --k) {
      }
    }
  } else if (points.count > 0) {
    stopped = true;
  }
  for (int32_t k = best + 1; !stopped && best >= 0 && points.At(k) != 0; ++k) stopped = !fits(k);
  // Only when every break point fitted and the whole text is in the buffer
  // can a piece that does not end in a space fit: the whole text.
  if (!stopped) points.At(Limits::LineBufferSize);
  const int32_t scanned = points.scanned;
  if (!stopped && text[scanned] == '\0' && bestCount < scanned) {
    const TextSize size = surface.MeasureText(line, scanned);
    if (size.cx < *width) {
      bestCount = scanned;
      bestSize = size;
    }
  }
  line[bestCount] = '\0';
  if (bestCount != 0) {
    if (bestSize.cy > *lineHeight) *lineHeight = bestSize.cy;
    *width = bestSize.cx;
  }
  return bestCount;
}
