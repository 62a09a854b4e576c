// Everything the portable reader asks of the system, apart from drawing on a
// device context (Surface.h). The program binds it to Win32; tests bind it to
// a recording fake. Install one with SetPlatform before anything runs.
#pragma once
#include <cstdint>
#include "platform/Surface.h"

using ControlHandle = uintptr_t;  // 0 = none

struct ScrollState {
  int32_t minimum, maximum, page, position, trackPosition;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Message boxes. The engine box has no owner, no caption and OK only.
  virtual void EngineMessage(const char* text) = 0;
  // An OK box without owner and with this caption (nullptr: the system's default).
  virtual void ErrorBox(const char* text, const char* caption) = 0;
  // A Yes/No question owned by the main window; true on Yes.
  virtual bool AskYesNo(const char* text, const char* caption) = 0;

  // Sound effects from the program's WAVE resources, asynchronous; a new one cuts off the old.
  virtual void StartSound(const char* name) = 0;
  virtual void StopSound() = 0;
  virtual uint32_t TickCount() = 0;  // milliseconds since the system started

  // Page fonts and measuring outside a paint (a memory DC compatible with the screen).
  virtual FontHandle CreatePageFont(int32_t weight, int32_t height) = 0;
  virtual void DestroyFont(FontHandle font) = 0;
  virtual int32_t ScreenDpi() = 0;
  virtual TextSize MeasureLabel(FontHandle font, const char* text, int32_t length) = 0;
  virtual void DefaultFontMetrics(int32_t* height, int32_t* averageWidth) = 0;

  // Bitmaps that live longer than one paint (picture buttons).
  virtual BitmapHandle LoadBitmapResource(uint16_t resourceId) = 0;
  virtual bool BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) = 0;
  virtual void DeleteBitmap(BitmapHandle bitmap) = 0;

  // Child controls of the main window. Creation returns 0 on failure.
  // Answer boxes come hidden, limited to `limit` characters, with Enter, Tab, Up and Down routed.
  virtual ControlHandle CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) = 0;
  // Text buttons come hidden: owner-drawn with a border for ids from CommandId::FirstChoice, system push buttons
  // otherwise.
  virtual ControlHandle CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual ControlHandle CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) = 0;  // visible
  virtual ControlHandle CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w,
                                       int32_t h) = 0;  // visible
  virtual uint32_t LastErrorCode() = 0;
  virtual void ShowControl(ControlHandle control, bool show) = 0;
  virtual void MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) = 0;  // no repaint
  virtual void FocusControl(ControlHandle control) = 0;
  virtual void DestroyControl(ControlHandle control) = 0;
  virtual bool IsChecked(ControlHandle control) = 0;
  virtual void SetChecked(ControlHandle control, bool checked) = 0;
  virtual int32_t ControlText(ControlHandle control, char* buffer, int32_t size) = 0;

  // The main window.
  virtual PixelRect ClientArea() = 0;  // the client rectangle now (GetClientRect)
  virtual Surface& BeginPaint() = 0;   // the paint device context of WM_PAINT
  virtual void EndPaint() = 0;
  virtual void RepaintNow() = 0;  // invalidate all with erase, then paint synchronously
  virtual void UpdateNow() = 0;   // paint the invalid part now, if any (UpdateWindow)
  // A new page: invalidate this part of the window with erasing, the
  // controls in it too, and paint it now. What lies outside (the icon bar)
  // repaints only where it changed. By default the whole window, as RepaintNow.
  virtual void RepaintArea(const PixelRect& area) {
    (void)area;
    RepaintNow();
  }
  virtual void UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) = 0;
  virtual void PostClose() = 0;
  virtual void PostScroll(int32_t code) = 0;           // WM_VSCROLL to itself, queued
  virtual void StartTimer(uint32_t milliseconds) = 0;  // timer 1
  virtual void StopTimer() = 0;
  virtual ScrollState GetScroll() = 0;
  virtual void SetScrollRange(int32_t maximum, int32_t page, bool setPosition) = 0;  // position 0 when set
  virtual void SetScrollPosition(int32_t position) = 0;
  virtual void ScrollTextArea(int32_t dy, const PixelRect& area) = 0;  // with children, invalidate, erase
  virtual void SystemVersion(int32_t* major, int32_t* minor) = 0;

  // A page turn. From HoldPage to ReleasePage the platform may collect what
  // the rebuild and the first paint's layout do to the controls and the
  // scroll bar, and do each once at the release, which comes right after
  // that paint; it then has the controls painted in their places. HoldPage
  // says whether it holds (by default it does not).
  virtual bool HoldPage() { return false; }
  virtual void ReleasePage() {}
};

Platform& Host();
void SetPlatform(Platform* platform);
