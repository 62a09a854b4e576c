// A recording device context with the fake platform's metrics: every
// character is a fixed width (one more in a bold font), lines a fixed height.
#pragma once
#include <string>
#include <vector>

#include "platform/Surface.h"

class HeadlessPlatform;

struct HeadlessDraw {
  std::string what;  // "text", "invert", "bitmap", "handle"
  std::string text;  // the text drawn
  PixelRect rect;    // text and invert: the rectangle; bitmaps: x, y in left, top
  uint32_t format;   // text: DrawFormat bits; bitmaps: resource id
  FontHandle font;   // text: the font selected while drawing
};

class HeadlessSurface : public Surface {
 public:
  explicit HeadlessSurface(HeadlessPlatform* platform) : platform_(platform) {}
  void Bind(HeadlessPlatform* platform) { platform_ = platform; }
  FontHandle SelectFont(FontHandle font) override;
  TextSize MeasureText(const char* text, int32_t length) override;
  void DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) override;
  void InvertArea(const PixelRect& rect) override;
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override;
  void DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) override;
  void DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) override;

  FontHandle selected = 0;
  std::vector<HeadlessDraw> draws;
  int measures = 0;

 private:
  HeadlessPlatform* platform_;
};
