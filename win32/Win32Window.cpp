// The main window's side of the platform: painting, repainting, the icon bar,
// posted requests, the opening timer, the vertical scroll bar, and a page
// turn held from its rebuild to the end of its first paint.
#include "page/Geometry.h"
#include "win32/IconBar.h"
#include "win32/MainWindow.h"
#include "win32/PageWindows.h"
#include "win32/Win32Platform.h"

namespace {

constexpr UINT_PTR OpeningTimerId = 1;

void SetScroll(UINT mask, int32_t maximum, int32_t page, int32_t position) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = mask | SIF_DISABLENOSCROLL;  // a page that fits shows a disabled bar, not none
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(page);
  info.nPos = position;
  SetScrollInfo(MainWindow, SB_VERT, &info, TRUE);
}

}  // namespace

PixelRect Win32Platform::ClientArea() {
  RECT client = {};
  GetClientRect(MainWindow, &client);
  return {client.left, client.top, client.right, client.bottom};
}

Surface& Win32Platform::BeginPaint() {
  const int level = paintLevel_++;
  if (level >= PaintDepth) return spare_;
  PaintLevel& paint = paints_[level];
  paint.surface.Attach(::BeginPaint(MainWindow, &paint.paint));
  return paint.surface;
}

void Win32Platform::EndPaint() {
  if (paintLevel_ == 0) return;
  const int level = --paintLevel_;
  if (level < PaintDepth) ::EndPaint(MainWindow, &paints_[level].paint);
}

void Win32Platform::RepaintNow() {
  InvalidateRect(MainWindow, nullptr, TRUE);
  UpdateWindow(MainWindow);
}

void Win32Platform::UpdateNow() { UpdateWindow(MainWindow); }

void Win32Platform::RepaintArea(const PixelRect& area) {
  // A window without a text area (minimized) gets what any repaint gets.
  if (area.right <= area.left || area.bottom <= area.top) {
    RepaintNow();
    return;
  }
  // The main window has no WS_CLIPCHILDREN, so the children in the area are
  // invalidated with it, and the icon bar below keeps its pixels.
  const RECT rect = AsRect(area);
  RedrawWindow(MainWindow, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  UpdateWindow(MainWindow);
}

void Win32Platform::UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  ::UpdateIconBar(returnAvailable, nextAvailable, prevAvailable);
}

void Win32Platform::PostClose() { PostMessageA(MainWindow, WM_CLOSE, 0, 0); }

void Win32Platform::PostScroll(int32_t code) { PostMessageA(MainWindow, WM_VSCROLL, static_cast<WPARAM>(code), 0); }

void Win32Platform::StartTimer(uint32_t milliseconds) { SetTimer(MainWindow, OpeningTimerId, milliseconds, nullptr); }

void Win32Platform::StopTimer() { KillTimer(MainWindow, OpeningTimerId); }

ScrollState Win32Platform::GetScroll() {
  ApplyHeldScroll();  // a scroll request inside a page turn reads what the turn set
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(MainWindow, SB_VERT, &info);
  return {info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos, info.nTrackPos};
}

void Win32Platform::SetScrollRange(int32_t maximum, int32_t page, bool setPosition) {
  const UINT mask = SIF_RANGE | SIF_PAGE | (setPosition ? SIF_POS : 0u);
  if (!holding_) {
    SetScroll(mask, maximum, page, 0);
    return;
  }
  scroll_.mask |= mask;
  scroll_.maximum = maximum;
  scroll_.page = page;
  if (setPosition) scroll_.position = 0;
}

void Win32Platform::SetScrollPosition(int32_t position) {
  if (!holding_) {
    SetScroll(SIF_POS, 0, 0, position);
    return;
  }
  scroll_.mask |= SIF_POS;
  scroll_.position = position;
}

void Win32Platform::ApplyHeldScroll() {
  if (scroll_.mask == 0) return;
  SetScroll(scroll_.mask, scroll_.maximum, scroll_.page, scroll_.position);
  scroll_ = HeldScroll{};
}

void Win32Platform::ScrollTextArea(int32_t dy, const PixelRect& area) {
  // The answer boxes and buttons inside the text area move with its pixels;
  // the icon bar lies below it and stays.
  const RECT rect = AsRect(area);
  ScrollWindowEx(MainWindow, 0, dy, &rect, &rect, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  PageWindowsScrolled();
}

bool Win32Platform::HoldPage() {
  holding_ = true;
  HoldPageWindows();
  return true;
}

void Win32Platform::ReleasePage() {
  if (!holding_) return;
  holding_ = false;
  ReleasePageWindows();
  ApplyHeldScroll();
  // The page has just been painted, and its controls were placed without
  // being drawn: have them painted, but not the main window again. The icon
  // bar below the text area repaints by itself where it changed.
  const RECT area = AsRect(TextArea);
  const bool empty = area.right <= area.left || area.bottom <= area.top;
  RedrawWindow(MainWindow, empty ? nullptr : &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  RedrawWindow(MainWindow, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
}
