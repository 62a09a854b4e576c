// The page drawing surface over a canvas 2D context: the page canvas, or an
// owner-drawn button's own canvas while it is drawn.
#pragma once
#include <cstdint>

#include "platform/Surface.h"

class CanvasSurface : public Surface {
 public:
  explicit CanvasSurface(int32_t target) : target_(target) {}

  FontHandle SelectFont(FontHandle font) override;
  TextSize MeasureText(const char* text, int32_t length) override;
  void DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) override;
  void InvertArea(const PixelRect& rect) override;
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override;
  void DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) override;
  void DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) override;

 private:
  int32_t target_;       // 0: the page canvas; otherwise the control whose canvas it is
  FontHandle font_ = 0;  // 0: the default font
};

// A bitmap handle is the picture's resource id: the page's script keeps every
// picture it has loaded, so there is nothing to free.
inline BitmapHandle BitmapFromResource(uint16_t resourceId) { return static_cast<BitmapHandle>(resourceId); }
