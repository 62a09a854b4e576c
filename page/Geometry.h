// Layout geometry shared by the layout, the controls and scrolling: signed
// 32-bit pixels in client coordinates of the main window.
#pragma once
#include <cstdint>
#include "platform/Surface.h"

extern PixelRect TextArea;      // client area above the icon bar
extern PixelRect ClientRect;    // client rectangle taken once after window creation
extern int32_t PenX;
extern int32_t LineTop;
extern int32_t LineHeight;
extern int32_t DefaultLineHeight;  // tmHeight of the window's default font
extern int32_t AverageCharWidth;   // tmAveCharWidth of the window's default font
extern int32_t TabWidth;
extern int32_t LeftMargin;
extern int32_t RightLimit;
extern int16_t Alignment;          // 0 left, 1 centred, 2 right
extern int32_t DrawingOffset;      // 0 at the top of the page, negative when scrolled down
