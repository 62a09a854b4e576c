// Layout geometry shared by the layout, the controls and scrolling: signed
// 32-bit pixels in client coordinates of the main window.
#pragma once
#include <cstdint>
#include "book/LayoutNumbers.h"
#include "page/DisplayList.h"  // DisplayKind
#include "platform/Surface.h"

// The values before the first rebuild.
struct GeometryState {
  PixelRect textArea = {0, 0, 0, 0};    // client area above the icon bar
  PixelRect clientRect = {0, 0, 0, 0};  // client rectangle taken once after window creation
  int32_t penX = LayoutNumbers::PageMargin;
  int32_t lineTop = 0;
  int32_t lineHeight = LayoutNumbers::StartLineHeight;
  int32_t defaultLineHeight = LayoutNumbers::StartLineHeight;  // tmHeight of the window's default font
  int32_t averageCharWidth = LayoutNumbers::StartCharWidth;    // tmAveCharWidth of the window's default font
  int32_t tabWidth = LayoutNumbers::StartTabWidth;
  int32_t leftMargin = LayoutNumbers::PageMargin;
  int32_t rightLimit = 0;
  DisplayKind alignment = AlignLeft;  // the last of AlignLeft, AlignCenter, AlignRight
  int32_t drawingOffset = 0;          // 0 at the top of the page, negative when scrolled down
};
extern GeometryState Geometry;

inline PixelRect& TextArea = Geometry.textArea;
inline PixelRect& ClientRect = Geometry.clientRect;
inline int32_t& PenX = Geometry.penX;
inline int32_t& LineTop = Geometry.lineTop;
inline int32_t& LineHeight = Geometry.lineHeight;
inline int32_t& DefaultLineHeight = Geometry.defaultLineHeight;
inline int32_t& AverageCharWidth = Geometry.averageCharWidth;
inline int32_t& TabWidth = Geometry.tabWidth;
inline int32_t& LeftMargin = Geometry.leftMargin;
inline int32_t& RightLimit = Geometry.rightLimit;
inline DisplayKind& Alignment = Geometry.alignment;
inline int32_t& DrawingOffset = Geometry.drawingOffset;

void ResetGeometry();  // the values at program start
