// Measuring and drawing on a canvas through the page's script.
#include "web/CanvasSurface.h"

#include "web/JsBridge.h"

// Passes each drawing and measuring call to the page's script, adding the two things the object
// holds: the target canvas and the selected font. SelectFont returns the previous font so that a
// caller can put it back. Measuring uses the font but no target.
FontHandle CanvasSurface::SelectFont(FontHandle font) {
  const FontHandle previous = font_;
  font_ = font;
  return previous;
}

TextSize CanvasSurface::MeasureText(const char* text, int32_t length) {
  int32_t size[2] = {0, 0};
  tsy_js_measure(static_cast<int32_t>(font_), text, length, size);
  return {size[0], size[1]};
}

void CanvasSurface::DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) {
  tsy_js_draw_text(target_, static_cast<int32_t>(font_), text, length, rect.left, rect.top, rect.right, rect.bottom,
                   format);
}

void CanvasSurface::InvertArea(const PixelRect& rect) {
  tsy_js_invert(target_, rect.left, rect.top, rect.right, rect.bottom);
}

bool CanvasSurface::BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) {
  int32_t size[2] = {0, 0};
  // On failure the caller's width and height stay untouched.
  if (!tsy_js_bitmap_size(resourceId, size)) return false;
  *width = size[0];
  *height = size[1];
  return true;
}

void CanvasSurface::DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) {
  tsy_js_draw_bitmap(target_, resourceId, x, y);
}

// The size is ignored: the script gets only the picture's id and position.
void CanvasSurface::DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t /*width*/, int32_t /*height*/) {
  tsy_js_draw_bitmap(target_, static_cast<int32_t>(bitmap), x, y);
}
