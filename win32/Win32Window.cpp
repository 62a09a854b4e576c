// The main window's side of the platform: painting, repainting, the icon bar,
// posted requests, the opening timer and the vertical scroll bar.
#include "win32/IconBar.h"
#include "win32/MainWindow.h"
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

void Win32Platform::UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  ::UpdateIconBar(returnAvailable, nextAvailable, prevAvailable);
}

void Win32Platform::PostClose() { PostMessageA(MainWindow, WM_CLOSE, 0, 0); }

void Win32Platform::PostScroll(int32_t code) { PostMessageA(MainWindow, WM_VSCROLL, static_cast<WPARAM>(code), 0); }

void Win32Platform::StartTimer(uint32_t milliseconds) { SetTimer(MainWindow, OpeningTimerId, milliseconds, nullptr); }

void Win32Platform::StopTimer() { KillTimer(MainWindow, OpeningTimerId); }

ScrollState Win32Platform::GetScroll() {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(MainWindow, SB_VERT, &info);
  return {info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos, info.nTrackPos};
}

void Win32Platform::SetScrollRange(int32_t maximum, int32_t page, bool setPosition) {
  SetScroll(SIF_RANGE | SIF_PAGE | (setPosition ? SIF_POS : 0u), maximum, page, 0);
}

void Win32Platform::SetScrollPosition(int32_t position) { SetScroll(SIF_POS, 0, 0, position); }

void Win32Platform::ScrollTextArea(int32_t dy, const PixelRect& area) {
  // The answer boxes and buttons inside the text area move with its pixels;
  // the icon bar lies below it and stays.
  const RECT rect = AsRect(area);
  ScrollWindowEx(MainWindow, 0, dy, &rect, &rect, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}
