// A surface that lays a page out without drawing it: fonts and measures go
// to the surface it wraps, every drawing call is dropped.
#pragma once
#include "platform/Surface.h"

class MeasuringSurface : public Surface {
 public:
  explicit MeasuringSurface(Surface& measure) : measure_(measure) {}
  FontHandle SelectFont(FontHandle font) override { return measure_.SelectFont(font); }
  TextSize MeasureText(const char* text, int32_t length) override { return measure_.MeasureText(text, length); }
  void DrawTextRun(const char*, int32_t, const PixelRect&, uint32_t) override {}
  void InvertArea(const PixelRect&) override {}
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override {
    return measure_.BitmapResourceSize(resourceId, width, height);
  }
  void DrawBitmapResource(uint16_t, int32_t, int32_t) override {}
  void DrawBitmap(BitmapHandle, int32_t, int32_t, int32_t, int32_t) override {}

 private:
  Surface& measure_;
};
