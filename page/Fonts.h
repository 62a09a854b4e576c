// The two page fonts and the layout's bold state.
#pragma once
#include <cstdint>
#include "page/Surface.h"

extern float PointSize;      // 16, or 10 on screens less than 600 pixels tall
extern FontHandle BoldFont;
extern FontHandle LightFont;
extern int32_t LayoutBold;   // body text is laid out in the bold font

inline FontHandle TextFont() { return LayoutBold ? BoldFont : LightFont; }
