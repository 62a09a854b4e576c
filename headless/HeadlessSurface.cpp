// The recording device context.
#include "headless/HeadlessSurface.h"

#include "headless/HeadlessPlatform.h"

// Turns drawing calls into entries of a list, each with the font selected at that moment, and
// takes its metrics from the bound platform. Measuring works and is counted even when recording is
// off; only the draws are dropped.
FontHandle HeadlessSurface::SelectFont(FontHandle font) {
  const FontHandle previous = selected;
  selected = font;
  return previous;
}

TextSize HeadlessSurface::MeasureText(const char*, int32_t length) {
  ++measures;
  return {platform_->TextWidth(selected, length), platform_->lineHeight};
}

void HeadlessSurface::DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) {
  if (platform_->recording)
    draws.push_back({"text", std::string(text, static_cast<size_t>(length)), rect, format, selected});
}

void HeadlessSurface::InvertArea(const PixelRect& rect) {
  if (platform_->recording) draws.push_back({"invert", "", rect, 0, selected});
}

bool HeadlessSurface::BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) {
  // Passes through the platform's loader, so a missing bitmap gives false and the remembered last
  // bitmap changes too.
  return platform_->BitmapSize(platform_->LoadBitmapResource(resourceId), width, height);
}

void HeadlessSurface::DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) {
  if (platform_->recording) draws.push_back({"bitmap", "", {x, y, x, y}, resourceId, selected});
}

void HeadlessSurface::DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (platform_->recording) {
    // Unlike DrawBitmapResource, this keeps the far corner and stores the handle, not the resource
    // id, in the format field.
    draws.push_back({"handle", "", {x, y, x + width, y + height}, static_cast<uint32_t>(bitmap), selected});
  }
}
