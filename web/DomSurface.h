// The page drawing surface over the page's DOM: runs of text and pictures
// become positioned elements of the page (target 0), or the content of an
// owner-drawn button while it is drawn. Page coordinates go out in document
// terms (the scroll offset taken off), so scrolling never redraws.
#pragma once
#include <cstdint>

#include "platform/Surface.h"

class DomSurface : public Surface {
 public:
  explicit DomSurface(int32_t target) : target_(target) {}

  FontHandle SelectFont(FontHandle font) override;
  TextSize MeasureText(const char* text, int32_t length) override;
  void DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) override;
  void InvertArea(const PixelRect& rect) override;
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override;
  void DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) override;
  void DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) override;

 private:
  int32_t Top(int32_t y) const;

  int32_t target_;       // 0: the page; otherwise the control it draws into
  FontHandle font_ = 0;  // 0: the default font
};

// A bitmap handle is the picture's resource id: the page's script keeps every
// picture it has loaded, so there is nothing to free.
inline BitmapHandle BitmapFromResource(uint16_t resourceId) { return static_cast<BitmapHandle>(resourceId); }
