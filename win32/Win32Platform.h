// The reader's platform bound to Win32: message boxes, sounds, fonts,
// bitmaps, the page's child controls and the main window's painting and
// scrolling. Everything acts on MainWindow and ProgramInstance.
#pragma once
#include <windows.h>

#include "platform/Platform.h"
#include "win32/GdiSurface.h"

class Win32Platform : public Platform {
 public:
  void EngineMessage(const char* text) override;
  void ErrorBox(const char* text, const char* caption) override;
  bool AskYesNo(const char* text, const char* caption) override;
  void StartSound(const char* name) override;
  void StopSound() override;
  uint32_t TickCount() override;

  FontHandle CreatePageFont(int32_t weight, int32_t height) override;
  void DestroyFont(FontHandle font) override;
  int32_t ScreenDpi() override;
  TextSize MeasureLabel(FontHandle font, const char* text, int32_t length) override;
  void DefaultFontMetrics(int32_t* height, int32_t* averageWidth) override;
  BitmapHandle LoadBitmapResource(uint16_t resourceId) override;
  bool BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) override;
  void DeleteBitmap(BitmapHandle bitmap) override;

  ControlHandle CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) override;
  ControlHandle CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  ControlHandle CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  ControlHandle CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  uint32_t LastErrorCode() override;
  void ShowControl(ControlHandle control, bool show) override;
  void MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) override;
  void FocusControl(ControlHandle control) override;
  void DestroyControl(ControlHandle control) override;
  bool IsChecked(ControlHandle control) override;
  void SetChecked(ControlHandle control, bool checked) override;
  int32_t ControlText(ControlHandle control, char* buffer, int32_t size) override;

  PixelRect ClientArea() override;
  Surface& BeginPaint() override;
  void EndPaint() override;
  void RepaintNow() override;
  void UpdateNow() override;
  void RepaintArea(const PixelRect& area) override;
  void UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) override;
  void PostClose() override;
  void PostScroll(int32_t code) override;
  void StartTimer(uint32_t milliseconds) override;
  void StopTimer() override;
  ScrollState GetScroll() override;
  void SetScrollRange(int32_t maximum, int32_t page, bool setPosition) override;
  void SetScrollPosition(int32_t position) override;
  void ScrollTextArea(int32_t dy, const PixelRect& area) override;
  void SystemVersion(int32_t* major, int32_t* minor) override;
  bool HoldPage() override;
  void ReleasePage() override;

 private:
  // What a page turn asked of the scroll bar, set once at its end.
  struct HeldScroll {
    UINT mask = 0;
    int32_t maximum = 0, page = 0, position = 0;
  };
  void ApplyHeldScroll();
  bool holding_ = false;
  HeldScroll scroll_;

  // Paints can nest (a paint's extra full paint runs after its EndPaint, but
  // a message box inside a build may bring another): one slot per level.
  static constexpr int PaintDepth = 4;
  struct PaintLevel {
    PAINTSTRUCT paint = {};
    GdiSurface surface;
  };
  PaintLevel paints_[PaintDepth];
  int paintLevel_ = 0;
  GdiSurface spare_;  // a surface without a DC for paints nested deeper than PaintDepth
};

inline HWND AsWindow(ControlHandle control) { return reinterpret_cast<HWND>(control); }
inline ControlHandle FromWindow(HWND window) { return reinterpret_cast<ControlHandle>(window); }
