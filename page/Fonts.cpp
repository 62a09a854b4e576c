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

static inline void CopyRun(char* to, const char* from, int32_t count) {
  if (count <= 16) {
    CopyShort(to, from, count);
  } else {
    memcpy(to, from, static_cast<size_t>(count));
  }
}

int32_t FitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight, int32_t* width,
                Surface& surface, FontHandle font) {
  surface.SelectFont(font);
  // The line buffer gets the text's characters up to where the fitting
  // stops, so it stops at the buffer's last slot (kept for the NUL). A longer
  // text is only ever offered its first 499 characters: the piece ends at a
  // space inside them, and the whole text is tried only when all of it is in
  // the buffer. The text is copied a word at a time, and measured at each space.
  const int32_t room = Limits::LineBufferSize - 1;
  int32_t best = 0;
  TextSize bestSize = {0, 0};
  bool stopped = false;
  int32_t i = 0;
  for (;;) {
    const int32_t stop = static_cast<int32_t>(TextScan::FindSpaceOrEnd(text + i) - text);
    if (stop >= room) {  // the buffer fills before the next space
      CopyRun(line + i, text + i, room - i);
      i = room;
      break;
    }
    CopyRun(line + i, text + i, stop - i + (text[stop] == ' '));
    i = stop;
    if (text[i] == '\0') break;
    const TextSize size = surface.MeasureText(line, i + 1);
    if (size.cx >= *width) {
      stopped = true;
      break;
    }
    best = i + 1;
    bestSize = size;
    ++i;
  }
  const bool wholeTextInBuffer = text[i] == '\0';
  if (!stopped && wholeTextInBuffer && best < i) {
    const TextSize size = surface.MeasureText(line, i);
    if (size.cx < *width) {
      best = i;
      bestSize = size;
    }
  }
  line[best] = '\0';
  if (best != 0) {
    if (bestSize.cy > *lineHeight) *lineHeight = bestSize.cy;
    *width = bestSize.cx;
  }
  return best;
}
