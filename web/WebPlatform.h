// The reader's platform bound to a web page: DOM text for the page and DOM
// elements for its controls in a natively scrolling element, dialogs, Web
// Audio and timers, all reached through the JavaScript functions of JsBridge.h.
#pragma once
#include <cstdint>

#include "platform/Platform.h"
#include "web/DomSurface.h"

class WebPlatform : public Platform {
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

  // The binding's own side, for Reader.cpp.
  void SetClientSize(int32_t width, int32_t height) { client_ = {0, 0, width, height}; }
  void SetTrackPosition(int32_t position) { scroll_.trackPosition = position; }
  int32_t ScrollPosition() const { return scroll_.position; }
  // The reader's text size in percent: the page fonts are made for this share of 96 dpi.
  void SetTextPercent(int32_t percent) { textPercent_ = percent < 50 ? 50 : percent > 400 ? 400 : percent; }
  // The command that is being dispatched, which a question runs again once answered.
  void SetCurrentCommand(int32_t id, int32_t code) {
    commandId_ = id;
    commandCode_ = code;
  }
  // The answer that the next question of the re-run command gets at once.
  void ArmAnswer(bool yes) { armedAnswer_ = yes ? 1 : 0; }
  void DisarmAnswer() { armedAnswer_ = -1; }
  // True once after each page build (the icon bar is refreshed at the end of every build).
  bool TakePageBuilt() {
    const bool built = pageBuilt_;
    pageBuilt_ = false;
    return built;
  }

 private:
  void SendScroll();
  int32_t LastScrollPosition() const;

  PixelRect client_ = {0, 0, 0, 0};
  ScrollState scroll_ = {0, 400, 0, 0, 0};
  DomSurface pageSurface_{0};
  bool invalid_ = false;
  int32_t commandId_ = -1, commandCode_ = 0;
  int32_t armedAnswer_ = -1;  // -1 none, 0 No, 1 Yes
  bool pageBuilt_ = false;
  int32_t textPercent_ = 100;
};
