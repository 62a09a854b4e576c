// Page fonts and line fitting.
#include "page/Fonts.h"

#include "page/Geometry.h"
#include "platform/Platform.h"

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

int32_t FitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight, int32_t* width,
                Surface& surface, FontHandle font) {
  surface.SelectFont(font);
  // The scan copies each character into the line buffer, so it stops at the
  // buffer's last slot (kept for the NUL). A longer text is only ever offered
  // its first 499 characters: the piece ends at a space inside them, and the
  // whole text is tried only when all of it is in the buffer.
  const int32_t room = Limits::LineBufferSize - 1;
  int32_t best = 0;
  TextSize bestSize = {0, 0};
  bool stopped = false;
  int32_t i = 0;
  for (; text[i] != '\0' && i < room; ++i) {
    line[i] = text[i];
    if (text[i] != ' ') continue;
    const TextSize size = surface.MeasureText(line, i + 1);
    if (size.cx >= *width) {
      stopped = true;
      break;
    }
    best = i + 1;
    bestSize = size;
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
