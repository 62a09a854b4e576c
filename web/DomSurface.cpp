// Measuring through the page's script, and drawing into the page's DOM.
#include "web/DomSurface.h"

#include "page/Geometry.h"
#include "web/JsBridge.h"

namespace {
enum RunKind : int32_t { BodyRun = 0, HeadingRun = 1 };
}

// The layout draws at DrawingOffset (0 or negative); the page's elements sit
// where they are on the unscrolled page.
int32_t DomSurface::Top(int32_t y) const { return target_ == 0 ? y - DrawingOffset : y; }

FontHandle DomSurface::SelectFont(FontHandle font) {
  const FontHandle previous = font_;
  font_ = font;
  return previous;
}

TextSize DomSurface::MeasureText(const char* text, int32_t length) {
  int32_t size[2] = {0, 0};
  tsy_js_measure(static_cast<int32_t>(font_), text, length, size);
  return {size[0], size[1]};
}

void DomSurface::DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) {
  // A heading is the one run drawn across the whole text area's width.
  const bool heading =
      target_ == 0 && (format & DrawCenter) != 0 && rect.left <= TextArea.left && rect.right >= TextArea.right;
  tsy_js_draw_text(target_, static_cast<int32_t>(font_), text, length, rect.left, Top(rect.top), rect.right,
                   Top(rect.bottom), format, heading ? HeadingRun : BodyRun);
}

// The heading's band is the heading element's own style, so it stays whatever
// the scroll offset of the paint that drew it.
void DomSurface::InvertArea(const PixelRect& /*rect*/) {}

bool DomSurface::BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) {
  int32_t size[2] = {0, 0};
  if (!tsy_js_bitmap_size(resourceId, size)) return false;
  *width = size[0];
  *height = size[1];
  return true;
}

void DomSurface::DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) {
  tsy_js_draw_bitmap(target_, resourceId, x, Top(y));
}

void DomSurface::DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t /*width*/, int32_t /*height*/) {
  tsy_js_draw_bitmap(target_, static_cast<int32_t>(bitmap), x, Top(y));
}
