// Every fixed number of the page's layout and the window's geometry, in
// pixels unless said otherwise. It sits next to Limits.h, at the bottom of the
// layers, so that the page, the shell, the tools and every front end read the
// same numbers; the page layer could not serve the shell's window sizing
// without the front ends reaching past it.
#pragma once
#include <cstdint>

namespace LayoutNumbers {
// The text column.
constexpr int32_t PageMargin = 24;       // left margin, and the gap before the right edge
constexpr int32_t LineGap = 1;           // below a line that ends with a gap
constexpr int32_t ParagraphLines = 2;    // a paragraph break moves down this many lines
constexpr int32_t ControlGap = 2;        // after each control on a line
constexpr int32_t StartLineHeight = 16;  // line height and default font height before any font
constexpr int32_t StartCharWidth = 7;    // average character width before any font
constexpr int32_t StartTabWidth = 10;    // tab stop before the first rebuild
constexpr int32_t TabChars = 2;          // a tab stop is this many average characters
constexpr int32_t BoldWeight = 700;      // the two page fonts' weights
constexpr int32_t LightWeight = 300;

// Controls.
constexpr double AnswerBoxLines = 1.5;      // answer box height in default line heights
constexpr int32_t AnswerBoxCharWidths = 2;  // answer box width per allowed character
constexpr int32_t AnswerBoxBorder = 2;      // added to the answer box's width
constexpr int32_t ControlStep = 1;          // below a control created in the text flow
constexpr int32_t ButtonMinCharWidth = 3;   // a label is at least this wide per character
constexpr int32_t ButtonPaddingX = 12;      // added to the label's width
constexpr int32_t ButtonPaddingY = 4;       // added to the label's height
constexpr int32_t CheckBoxChars = 14;       // the Sounds check box, in average characters
constexpr int32_t CheckBoxExtraHeight = 4;  // its line is this much taller

// Scrolling.
constexpr int32_t IconBarHeight = 25;     // the icon bar along the client area's bottom
constexpr int32_t ScrollPageMargin = 43;  // client height minus the scroll page size
constexpr int32_t LineScrollStep = 16;    // pixels per line step, whatever the font
constexpr int32_t StartScrollMax = 400;   // the scroll range before the first page

// The window.
constexpr int32_t MinWindowWidth = 200;  // while the frame is dragged
constexpr int32_t MaxWindowWidth = 400;
constexpr int32_t MinWindowHeight = 200;
constexpr int32_t WindowHeightPercent = 92;  // of the screen height
constexpr int32_t MinStartHeight = 320;      // the window's height at start, at least
constexpr int32_t WindowWidthPercent = 75;   // of the window's height
constexpr int32_t SmallScreenHeight = 600;   // below it the small font is used
constexpr float LargePointSize = 16.0f;
constexpr float SmallPointSize = 10.0f;
}  // namespace LayoutNumbers
