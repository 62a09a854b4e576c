// Scrolling the page. The position lives in the scroll bar; DrawingOffset
// follows it as minus the position.
#include "page/Scrolling.h"

#include "page/Geometry.h"
#include "page/Keys.h"
#include "page/Layout.h"
#include "platform/Platform.h"

ScrollingState Scrolling;

void ResetScrolling() { Scrolling = ScrollingState{}; }

void UpdateScrollMetrics() {
  const int32_t contentHeight = LineTop - DrawingOffset;
  if (contentHeight == LastContentHeight && ScrollPageSize == LastPageSize) return;
  // A minimized window has no page to round to: leave the bar alone until a
  // WM_SIZE brings a real height, which then counts as a change.
  if (ScrollPageSize <= 0) return;
  LastContentHeight = contentHeight;
  LastPageSize = ScrollPageSize;
  if (DrawingOffset != 0) RepaintAgain = 1;
  if (contentHeight > ScrollPageSize) {
    ScrollMax = (contentHeight + ScrollPageSize - 1) / ScrollPageSize * ScrollPageSize;
  } else {
    ScrollMax = ScrollPageSize - 1;
  }
  DrawingOffset = 0;
  Host().SetScrollRange(ScrollMax, ScrollPageSize, true);
}

void OnVerticalScroll(int32_t code) {
  const ScrollState before = Host().GetScroll();
  int32_t wanted = before.position;
  switch (code) {
    case ScrollCode::LineUp: wanted = before.position - LineScrollStep; break;
    case ScrollCode::LineDown: wanted = before.position + LineScrollStep; break;
    case ScrollCode::PageUp: wanted = before.position - before.page; break;
    case ScrollCode::PageDown: wanted = before.position + before.page; break;
    case ScrollCode::ThumbTrack: wanted = before.trackPosition; break;
    case ScrollCode::Top: wanted = before.minimum; break;
    case ScrollCode::Bottom: wanted = before.maximum; break;
    default: break;  // ThumbPosition: the track already took the page there
  }
  Host().SetScrollPosition(wanted);
  const int32_t now = Host().GetScroll().position;
  if (now == before.position) return;
  const int32_t delta = before.position - now;
  Host().ScrollTextArea(delta, TextArea);
  DrawingOffset += delta;
  Host().UpdateNow();
}

void SetTextAreaSize(int32_t clientWidth, int32_t clientHeight) {
  TextArea.right = clientWidth;
  TextArea.bottom = clientHeight - IconBarHeight;
}

void OnSizeScroll(int32_t clientHeight) {
  ScrollPageSize = clientHeight - ScrollPageMargin;
  // The bar keeps its last real page while the window is minimized.
  if (ScrollPageSize <= 0) return;
  Host().SetScrollRange(ScrollMax, ScrollPageSize, false);
}

int32_t ScrollKeyCode(int32_t virtualKey) {
  switch (virtualKey) {
    case VirtualKey::Prior: return ScrollCode::PageUp;
    case VirtualKey::Next: return ScrollCode::PageDown;
    case VirtualKey::End: return ScrollCode::Bottom;
    case VirtualKey::Home: return ScrollCode::Top;
    case VirtualKey::Up: return ScrollCode::LineUp;
    case VirtualKey::Down: return ScrollCode::LineDown;
    default: return -1;
  }
}

bool OnMainWindowKey(int32_t virtualKey) {
  const int32_t code = ScrollKeyCode(virtualKey);
  if (code < 0) return false;
  Host().PostScroll(code);
  return true;
}

void LimitSizing(PixelRect& window) {
  using namespace LayoutNumbers;
  if (window.right - window.left < MinWindowWidth) window.right = window.left + MinWindowWidth;
  if (window.right - window.left > MaxWindowWidth) window.right = window.left + MaxWindowWidth;
  if (window.bottom - window.top < MinWindowHeight) window.bottom = window.top + MinWindowHeight;
}
