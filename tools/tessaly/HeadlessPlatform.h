// The platform of `tessaly render`: no window, fixed text metrics, and a
// record of what a page build asked for (messages, sounds, controls).
#pragma once
#include <string>
#include <vector>

#include "page/Platform.h"

// One record for all four kinds of control; a field that a kind doesn't use holds a neutral value,
// such as an empty label or a limit of 0. Positions and sizes are not recorded.
struct CreatedControl {
  std::string type;  // "answer", "button", "picture" or "check"
  int16_t id;
  std::string label;
  // Set only for text buttons; the other kinds record false.
  bool bold;
  // The limit passed for an answer box, 0 for the other kinds.
  int16_t limit;
  int32_t picture;   // picture index of a picture button, -1 when unknown
};

// Starts and stops share one list so that their order is kept; a stop has an empty name.
struct SoundEvent {
  bool stop;
  std::string name;
};

// Answers questions about size and ignores all drawing, so a page can be laid out without a
// screen.
class HeadlessSurface : public Surface {
 public:
  FontHandle SelectFont(FontHandle font) override;
  TextSize MeasureText(const char* text, int32_t length) override;
  void DrawTextRun(const char*, int32_t, const PixelRect&, uint32_t) override {}
  void InvertArea(const PixelRect&) override {}
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override;
  void DrawBitmapResource(uint16_t, int32_t, int32_t) override {}
  void DrawBitmap(BitmapHandle, int32_t, int32_t, int32_t, int32_t) override {}

 private:
  // Font 0 until the first `SelectFont`; it measures with the normal width.
  FontHandle font_ = 0;
};

// Requests worth reporting are appended to the public lists in the order they arrive, and nothing
// here clears them. Questions get fixed answers, so layout does not depend on the machine; only
// `TickCount` follows real time.
class HeadlessPlatform : public Platform {
 public:
  std::vector<std::string> messages;
  std::vector<SoundEvent> sounds;
  std::vector<CreatedControl> controls;

  void EngineMessage(const char* text) override { messages.push_back(text); }
  // Error boxes are dropped without a record, unlike engine messages.
  void ErrorBox(const char*, const char*) override {}
  // Every question is answered with no, as there is nobody to ask.
  bool AskYesNo(const char*, const char*) override { return false; }
  void StartSound(const char* name) override { sounds.push_back({false, name}); }
  void StopSound() override { sounds.push_back({true, ""}); }
  uint32_t TickCount() override;
  // Reduces fonts to two handles: a weight of 700 or more gives 1, which is measured wider, and
  // anything lighter gives 2. The second parameter has no effect.
  FontHandle CreatePageFont(int32_t weight, int32_t) override { return weight >= 700 ? 1 : 2; }
  void DestroyFont(FontHandle) override {}
  int32_t ScreenDpi() override { return 96; }
  TextSize MeasureLabel(FontHandle font, const char* text, int32_t length) override;
  void DefaultFontMetrics(int32_t* height, int32_t* averageWidth) override;
  BitmapHandle LoadBitmapResource(uint16_t resourceId) override;
  bool BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) override;
  void DeleteBitmap(BitmapHandle) override {}
  ControlHandle CreateAnswerBox(int16_t id, int32_t, int32_t, int32_t, int32_t, int16_t limit) override;
  ControlHandle CreateTextButton(const char* label, int16_t id, int32_t, int32_t, int32_t, int32_t) override;
  ControlHandle CreatePictureButton(int16_t id, int32_t, int32_t, int32_t, int32_t) override;
  ControlHandle CreateCheckBox(const char* label, int16_t id, int32_t, int32_t, int32_t, int32_t) override;
  uint32_t LastErrorCode() override { return 0; }
  void ShowControl(ControlHandle, bool) override {}
  void MoveControl(ControlHandle, int32_t, int32_t, int32_t, int32_t) override {}
  void FocusControl(ControlHandle) override {}
  void DestroyControl(ControlHandle) override {}
  // Does not reflect `SetChecked`, which stores nothing: a check box always reads as unchecked.
  bool IsChecked(ControlHandle) override { return false; }
  void SetChecked(ControlHandle, bool) override {}
  int32_t ControlText(ControlHandle, char* buffer, int32_t size) override;
  // A fixed area of 529 by 681 pixels, so pages are laid out for the same space on every run.
  PixelRect ClientArea() override { return {0, 0, 529, 681}; }
  // The same surface each time, so a font selected in one paint is still selected in the next.
  Surface& BeginPaint() override { return surface_; }
  void EndPaint() override {}
  void RepaintNow() override {}
  void UpdateNow() override {}
  void UpdateIconBar(bool, bool, bool) override {}
  void PostClose() override {}
  void PostScroll(int32_t) override {}
  void StartTimer(uint32_t) override {}
  void StopTimer() override {}
  ScrollState GetScroll() override { return {0, 400, 0, 0, 0}; }
  void SetScrollRange(int32_t, int32_t, bool) override {}
  void SetScrollPosition(int32_t) override {}
  void ScrollTextArea(int32_t, const PixelRect&) override {}
  void SystemVersion(int32_t* major, int32_t* minor) override;

 private:
  // Also used by `BitmapSize`, so bitmaps and resources report the same sizes.
  HeadlessSurface surface_;
  // Links a picture button to its picture: `CreatePictureButton` is given no bitmap, so the load
  // has to come directly before it.
  uint16_t lastBitmap_ = 0;
};
