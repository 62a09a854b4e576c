// Measuring and drawing on a device context with GDI. Bitmaps drawn by
// resource id are loaded, used and freed within the call.
#include "win32/GdiSurface.h"

#include "win32/MainWindow.h"

namespace {

HBITMAP LoadResourceBitmap(uint16_t resourceId) { return LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(resourceId)); }

// The outputs are written only on success, so a caller that gets false still holds its old values.
bool SizeOf(HBITMAP bitmap, int32_t* width, int32_t* height) {
  BITMAP info = {};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return true;
}

}  // namespace

// The bitmap stays the caller's: it is only borrowed by the memory DC for the length of the copy.
void CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
  // The old bitmap goes back first, so that `bitmap` is free of the DC when DrawBitmapResource
  // deletes it right after this call.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

// Returns the font that was selected before; passing that result back in restores it.
FontHandle GdiSurface::SelectFont(FontHandle font) { return FromFont(SelectObject(dc_, AsFont(font))); }

TextSize GdiSurface::MeasureText(const char* text, int32_t length) {
  SIZE size = {};
  GetTextExtentPoint32A(dc_, text, length, &size);
  return {size.cx, size.cy};
}

// `format` reaches DrawTextA unchanged, so it has to hold DT_ flags. DrawTextA works on a copy of
// the rectangle, and a change it makes there never reaches the caller.
void GdiSurface::DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) {
  RECT r = AsRect(rect);
  DrawTextA(dc_, text, length, &r, format);
}

// Inverting the same area a second time brings its old pixels back.
void GdiSurface::InvertArea(const PixelRect& rect) {
  RECT r = AsRect(rect);
  InvertRect(dc_, &r);
}

// The bitmap is loaded just to read its size and freed on both outcomes of SizeOf.
bool GdiSurface::BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) {
  HBITMAP bitmap = LoadResourceBitmap(resourceId);
  if (bitmap == nullptr) return false;
  const bool known = SizeOf(bitmap, width, height);
  DeleteObject(bitmap);
  return known;
}

void GdiSurface::DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) {
  HBITMAP bitmap = LoadResourceBitmap(resourceId);
  if (bitmap == nullptr) return;
  int32_t width = 0, height = 0;
  if (SizeOf(bitmap, &width, &height)) CopyBitmap(dc_, bitmap, x, y, width, height);
  DeleteObject(bitmap);
}

void GdiSurface::DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) {
  CopyBitmap(dc_, AsBitmap(bitmap), x, y, width, height);
}
