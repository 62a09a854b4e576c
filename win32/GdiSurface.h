// The page drawing surface over a device context: the paint DC of the main
// window, or an owner-drawn button's DC while it is drawn.
#pragma once
#include <windows.h>

#include "platform/Surface.h"

class GdiSurface : public Surface {
 public:
  GdiSurface() : dc_(nullptr) {}
  explicit GdiSurface(HDC dc) : dc_(dc) {}
  void Attach(HDC dc) { dc_ = dc; }

  FontHandle SelectFont(FontHandle font) override;
  TextSize MeasureText(const char* text, int32_t length) override;
  void DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) override;
  void InvertArea(const PixelRect& rect) override;
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override;
  void DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) override;
  void DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) override;

 private:
  HDC dc_;
};

// Handle conversions between the portable handles and the Win32 ones.
inline HFONT AsFont(FontHandle font) { return reinterpret_cast<HFONT>(font); }
inline FontHandle FromFont(HGDIOBJ font) { return reinterpret_cast<FontHandle>(font); }
inline HBITMAP AsBitmap(BitmapHandle bitmap) { return reinterpret_cast<HBITMAP>(bitmap); }
inline RECT AsRect(const PixelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Copies `bitmap` 1:1 into `dc` at (x, y), through a memory DC compatible with the screen.
void CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
