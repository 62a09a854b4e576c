// The vertical scroll bar of the main window: its range and page kept in step
// with the laid-out page, scroll requests turned into a drawing offset, the
// keys that scroll, and the size limits of the window.
#pragma once
#include <cstdint>
#include "book/LayoutNumbers.h"
#include "platform/Surface.h"

using LayoutNumbers::IconBarHeight;
using LayoutNumbers::LineScrollStep;
using LayoutNumbers::ScrollPageMargin;

struct ScrollingState {
  int32_t scrollPageSize = 0;                         // the scroll bar's page; 0 or less while minimized
  int32_t scrollMax = LayoutNumbers::StartScrollMax;  // the scroll bar's range maximum (minimum 0)
  int32_t lastContentHeight = 0;                      // what the bar was last set up for
  int32_t lastPageSize = 0;
};
extern ScrollingState Scrolling;

inline int32_t& ScrollPageSize = Scrolling.scrollPageSize;
inline int32_t& ScrollMax = Scrolling.scrollMax;
inline int32_t& LastContentHeight = Scrolling.lastContentHeight;
inline int32_t& LastPageSize = Scrolling.lastPageSize;

// The scroll state at program start (tools and tests that start afresh).
void ResetScrolling();
// After the last line of a paint: resets the bar and the view to the top when
// the content height or the page size changed since the last setup.
void UpdateScrollMetrics();
// WM_VSCROLL with the scroll code (ScrollCode::*); moves the text area and
// repaints at once.
void OnVerticalScroll(int32_t code);
// WM_SIZE: what the icon bar's placement does to TextArea, then the scroll part.
void SetTextAreaSize(int32_t clientWidth, int32_t clientHeight);
void OnSizeScroll(int32_t clientHeight);
// WM_KEYDOWN of the main window: the scroll code a key posts, or -1.
int32_t ScrollKeyCode(int32_t virtualKey);
// Posts the key's scroll request; false for keys that go to default processing.
bool OnMainWindowKey(int32_t virtualKey);
// WM_SIZING: keeps the proposed window rectangle 200 to 400 wide and at least 200 high.
void LimitSizing(PixelRect& window);
