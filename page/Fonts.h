// The two page fonts, the layout's bold state, and line fitting: cutting a
// run of text at the last space that still fits into a width.
#pragma once
#include <cstdint>
#include "book/LayoutNumbers.h"
#include "book/Limits.h"
#include "platform/Surface.h"

struct FontsState {
  float pointSize = LayoutNumbers::LargePointSize;  // or the small size on screens less than 600 pixels tall
  FontHandle boldFont = 0;
  FontHandle lightFont = 0;
  int32_t layoutBold = 0;  // body text is laid out in the bold font
};
extern FontsState Fonts;

inline float& PointSize = Fonts.pointSize;
inline FontHandle& BoldFont = Fonts.boldFont;
inline FontHandle& LightFont = Fonts.lightFont;
inline int32_t& LayoutBold = Fonts.layoutBold;

void ResetFonts();  // the values at program start; the fonts are not deleted

inline FontHandle TextFont() { return LayoutBold ? BoldFont : LightFont; }

// lfHeight of both fonts: a character height, negative, for this dpi.
int32_t PageFontHeight(int32_t dpi, float pointSize);
// WM_CREATE, after the icon bar exists: records the text area, creates the
// bold then the light font and clears LayoutBold.
void CreatePageFonts();
// WM_DESTROY: deletes both fonts (the caller posts the quit message).
void DestroyPageFonts();

// Copies into `line` the longest piece of `text` that ends at a space (or is
// the whole text) and measures strictly less than *width in `font`, which it
// leaves selected. Returns the piece's length; when it is not 0, *width
// becomes the piece's width and *lineHeight grows to its height.
int32_t FitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight, int32_t* width,
                Surface& surface, FontHandle font);
