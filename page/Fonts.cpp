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

// The spaces of a text, found and copied into the line buffer a block of
// sixteen characters at a time, only as far as the fitting asks for them.
// Each block keeps its spaces as bits, so a space is looked up, not listed.
struct TextSpaces {
  static constexpr int32_t Room = Limits::LineBufferSize - 1;
  TextSpaces(char* lineBuffer, const char* source)
      : line(lineBuffer), text(source), base(-TextScan::BlockSkew(source)) {}

  // The first space after position `after`; -1 when there is none in the buffer.
  int32_t After(int32_t after) {
    for (int32_t b = after + 1 <= base ? 0 : (after + 1 - base) >> 4;; ++b) {
      while (b >= blocks) {
        if (exhausted) return -1;
        Scan();
      }
      const int32_t start = base + 16 * b;
      const uint32_t bits = after + 1 > start ? spaces[b] & (~0u << (after + 1 - start)) : spaces[b];
      if (bits != 0) return start + __builtin_ctz(bits);
    }
  }
  // The last space before position `before` and after `after`; -1 when there
  // is none. The text is scanned as far as `before`.
  int32_t Before(int32_t before, int32_t after) {
    while (!exhausted && base + 16 * blocks < before) Scan();
    for (int32_t b = Smaller(before - 1 - base, 16 * blocks - 1) >> 4; b >= 0; --b) {
      const int32_t start = base + 16 * b;
      const int32_t below = before - start;  // bits under this one are before `before`
      uint32_t bits = below < 16 ? spaces[b] & ((1u << below) - 1) : spaces[b];
      if (after >= start) bits &= ~0u << Smaller(after + 1 - start, 31) & 0xFFFFu;
      if (bits != 0) return start + 31 - __builtin_clz(bits);
      if (after >= start) return -1;
    }
    return -1;
  }
  // Scans to the end of the text or of the buffer; returns where that is:
  // the text's length, or the room in the buffer when it is longer.
  int32_t End() {
    while (!exhausted) Scan();
    return scanned;
  }

 private:
  void Scan() {
    const int32_t blockStart = base + 16 * blocks;
    const int32_t from = blockStart > 0 ? blockStart : 0;  // the first block may start before the text
    const bool direct = blockStart >= 0 && blockStart + 16 <= Room;
    alignas(16) char spill[16];
    uint32_t bits = TextScan::CopyBlock(text + blockStart, direct ? line + blockStart : spill);
    if (!direct) CopyShort(line + from, spill + (from - blockStart), Smaller(blockStart + 16, Room) - from);
    bits &= ~(((1u << (from - blockStart)) - 1) * 0x10001u);  // neither spaces nor NULs before the text
    int32_t end = Room;                                       // where the text or the buffer ends, if in this block
    if (const uint32_t nuls = bits >> 16) end = Smaller(blockStart + __builtin_ctz(nuls), Room);
    if (end < blockStart + 16) {
      bits &= end > blockStart ? (1u << (end - blockStart)) - 1 : 0u;  // no space at or past the end
      scanned = end;
      exhausted = true;
    }
    spaces[blocks++] = bits & 0xFFFFu;
  }
  static int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

  char* line;
  const char* text;
  int32_t base;  // where block 0 starts, counted from the text's first character
  uint32_t spaces[Limits::LineBufferSize / 16 + 2];
  int32_t blocks = 0;
  int32_t scanned = 0;
  bool exhausted = false;
};

}  // namespace

// The piece that fits is the longest that ends at a space and measures less
// than the width. A piece's width never shrinks as it grows, so after the
// first space has given the scale, the space nearest the width's estimate is
// measured and the search steps from there, one space at a time, until it
// finds the fitting piece next to one that does not fit: the same piece as
// measuring at every space from the first, with a few measures a line.
int32_t FitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight, int32_t* width,
                Surface& surface, FontHandle font) {
  surface.SelectFont(font);
  TextSpaces spaces(line, text);
  int32_t bestCount = 0;
  TextSize bestSize = {0, 0};
  auto fits = [&](int32_t count) {
    const TextSize size = surface.MeasureText(line, count);
    if (size.cx >= *width) return false;
    bestCount = count;
    bestSize = size;
    return true;
  };
  const int32_t first = spaces.After(-1);
  bool stopped = first >= 0 && !fits(first + 1);
  if (first >= 0 && !stopped) {
    const int64_t estimate = static_cast<int64_t>(*width) * bestCount / (bestSize.cx > 0 ? bestSize.cx : 1);
    const int32_t guess = spaces.Before(static_cast<int32_t>(estimate < 1 << 20 ? estimate : 1 << 20), first);
    if (guess >= 0 && !fits(guess + 1)) {
      stopped = true;
      for (int32_t at = spaces.Before(guess, first); at >= 0 && !fits(at + 1);) at = spaces.Before(at, first);
    }
    for (int32_t at = stopped ? -1 : spaces.After(bestCount - 1); at >= 0; at = spaces.After(at)) {
      if (!fits(at + 1)) {
        stopped = true;
        break;
      }
    }
  }
  // Only when every piece that ends at a space fitted and the whole text is
  // in the buffer can a piece that does not end in a space fit: the whole text.
  if (!stopped) {
    const int32_t scanned = spaces.End();
    if (text[scanned] == '\0' && bestCount < scanned) {
      const TextSize size = surface.MeasureText(line, scanned);
      if (size.cx < *width) {
        bestCount = scanned;
        bestSize = size;
      }
    }
  }
  line[bestCount] = '\0';
  if (bestCount != 0) {
    if (bestSize.cy > *lineHeight) *lineHeight = bestSize.cy;
    *width = bestSize.cx;
  }
  return bestCount;
}
