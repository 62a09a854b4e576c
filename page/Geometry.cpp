// Layout geometry and its values before the first rebuild.
#include "page/Geometry.h"

PixelRect TextArea = {0, 0, 0, 0};
PixelRect ClientRect = {0, 0, 0, 0};
int32_t PenX = 24;
int32_t LineTop = 0;
int32_t LineHeight = 16;
int32_t DefaultLineHeight = 16;
int32_t AverageCharWidth = 7;
int32_t TabWidth = 10;
int32_t LeftMargin = 24;
int32_t RightLimit = 0;
int16_t Alignment = 0;
int32_t DrawingOffset = 0;
