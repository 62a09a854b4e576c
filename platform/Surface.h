// A device context to measure and draw on: the paint DC of the main window,
// a button's DC while it is drawn, or a memory DC for measuring labels.
#pragma once
#include <cstdint>

using FontHandle = uintptr_t;    // 0 = none
using BitmapHandle = uintptr_t;  // 0 = none

struct TextSize {
  int32_t cx, cy;
};
struct PixelRect {
  int32_t left, top, right, bottom;
};

// DrawText format bits; the values are those of DT_* so the Win32 side passes them through.
enum DrawFormat : uint32_t {
  DrawLeft = 0x0,
  DrawCenter = 0x1,
  DrawRight = 0x2,
  DrawVCenter = 0x4,
  DrawSingleLine = 0x20,
  DrawNoPrefix = 0x800,
};

class Surface {
 public:
  virtual ~Surface() = default;
  virtual FontHandle SelectFont(FontHandle font) = 0;  // returns the font it replaced
  virtual TextSize MeasureText(const char* text, int32_t length) = 0;
  virtual void DrawTextRun(const char* text, int32_t length, const PixelRect& rect, uint32_t format) = 0;
  virtual void InvertArea(const PixelRect& rect) = 0;
  // Loads bitmap resource `resourceId`, reports its size and frees it again.
  virtual bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) = 0;
  // Loads bitmap resource `resourceId`, copies it 1:1 with its top left at (x, y), frees it.
  virtual void DrawBitmapResource(uint16_t resourceId, int32_t x, int32_t y) = 0;
  // Copies an already loaded bitmap (a picture button's) to (x, y).
  virtual void DrawBitmap(BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};
