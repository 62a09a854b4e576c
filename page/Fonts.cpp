// Page font state.
#include "page/Fonts.h"

float PointSize = 16.0f;
FontHandle BoldFont = 0;
FontHandle LightFont = 0;
int32_t LayoutBold = 0;
