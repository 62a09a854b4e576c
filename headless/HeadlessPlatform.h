// The reader without a window: the platform of the author tools, the tests,
// the benchmark and the fuzz targets. Fixed, simple metrics (set per use) and
// a log of every call that a tool or a test looks at.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "headless/HeadlessSurface.h"

struct HeadlessControl {
  std::string type;  // "answer", "button", "picture", "check"
  int16_t id;
  std::string label;
  int32_t x, y, w, h;
  int16_t limit;
  bool visible;
  bool destroyed;
  bool checked;
  std::string text;  // what the reader typed into an answer box
  bool bold;         // text buttons: created while bold was on
  int32_t picture;   // picture buttons: the first picture of the book with that bitmap, else -1
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  // Back to a fresh fake; the surface stays bound to this platform.
  void Reset();
  // Metrics: every character is this wide in the light font (bold adds one), lines this high.
  int32_t charWidth = 6;
  int32_t lineHeight = 16;
  int32_t defaultLineHeight = 16, averageCharWidth = 7;
  uint32_t ticks = 0;
  uint32_t lastError = 0x5;
  bool failControls = false;                                    // creation of every control fails
  bool recording = true;                                        // false: count only, allocate nothing
  std::map<uint16_t, std::pair<int32_t, int32_t>> bitmapSizes;  // resource id -> size; absent: 40 x 30
  bool bookPictureSizes = false;  // pictures of the book: twice their table size, as the generated bitmaps are
  std::map<uint16_t, bool> missingBitmaps;
  bool answerYes = true;

  std::vector<std::string> messages;      // engine message texts
  std::vector<std::string> boxes;         // other boxes: "caption|text"
  std::vector<std::string> sounds;        // "play NAME" or "stop"
  std::vector<HeadlessControl> controls;  // in creation order; handle = index + 1
  std::vector<std::string> calls;         // window-level calls, in order
  int repaints = 0;
  int messageCount = 0;
  void (*onRepaint)(void*) = nullptr;  // what a repaint runs (the paint handler)
  void* onRepaintContext = nullptr;
  void (*onMessage)(void*) = nullptr;  // runs while an engine message box is "open"
  const char* lastMessage = nullptr;   // the open box's text, while onMessage runs
  void* onMessageContext = nullptr;
  int32_t fontCount = 0;
  ScrollState scroll = {0, 400, 0, 0, 0};
  int32_t dpi = 96;
  int32_t versionMajor = 6, versionMinor = 1;
  PixelRect client = {0, 0, 500, 600};
  HeadlessSurface surface{this};                             // the paint DC: draws of every paint, in order
  int paints = 0;                                            // BeginPaint calls
  size_t paintStart = 0;                                     // surface.draws at the last BeginPaint
  int holds = 0, releases = 0;                               // HoldPage and ReleasePage calls
  bool holdsPages = false;                                   // hold page turns, as the Windows reader does
  int updates = 0;                                           // UpdateNow calls
  void (*onUpdate)(void*) = nullptr;                         // what UpdateNow runs (the paint handler)
  bool iconReturn = true, iconNext = true, iconPrev = true;  // the icon bar's last update

  HeadlessControl* Control(ControlHandle handle);
  // What the reader typed into an answer box, also one that is not recorded.
  void SetControlText(ControlHandle handle, const std::string& text);
  // The book's picture whose bitmap this is, or -1.
  static int32_t PictureOf(uint16_t resourceId);

  void EngineMessage(const char* text) override;
  void ErrorBox(const char* text, const char* caption) override;
  bool AskYesNo(const char* text, const char* caption) override;
  void StartSound(const char* name) override;
  void StopSound() override;
  uint32_t TickCount() override { return ticks; }
  FontHandle CreatePageFont(int32_t weight, int32_t height) override;
  void DestroyFont(FontHandle font) override;
  int32_t ScreenDpi() override { return dpi; }
  TextSize MeasureLabel(FontHandle font, const char* text, int32_t length) override;
  void DefaultFontMetrics(int32_t* height, int32_t* averageWidth) override;
  BitmapHandle LoadBitmapResource(uint16_t resourceId) override;
  bool BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) override;
  void DeleteBitmap(BitmapHandle bitmap) override;
  ControlHandle CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) override;
  ControlHandle CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  ControlHandle CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  ControlHandle CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) override;
  uint32_t LastErrorCode() override { return lastError; }
  void ShowControl(ControlHandle control, bool show) override;
  void MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) override;
  void FocusControl(ControlHandle control) override;
  void DestroyControl(ControlHandle control) override;
  bool IsChecked(ControlHandle control) override;
  void SetChecked(ControlHandle control, bool checked) override;
  int32_t ControlText(ControlHandle control, char* buffer, int32_t size) override;
  PixelRect ClientArea() override { return client; }
  Surface& BeginPaint() override;
  void EndPaint() override;
  void RepaintNow() override;
  void UpdateNow() override;
  void UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) override;
  void PostClose() override;
  void PostScroll(int32_t code) override;
  void StartTimer(uint32_t milliseconds) override;
  void StopTimer() override;
  ScrollState GetScroll() override { return scroll; }
  void SetScrollRange(int32_t maximum, int32_t page, bool setPosition) override;
  void SetScrollPosition(int32_t position) override;
  void ScrollTextArea(int32_t dy, const PixelRect& area) override;
  void SystemVersion(int32_t* major, int32_t* minor) override;
  bool HoldPage() override {
    ++holds;
    return holdsPages;
  }
  void ReleasePage() override { ++releases; }

  // The text width of n characters in a font, by the metrics above.
  int32_t TextWidth(FontHandle font, int32_t length) const;
  static constexpr FontHandle FirstFont = 0x100;

 private:
  ControlHandle SilentHandle();  // a handle for a control that is not recorded
  uint32_t silentControls = 0;
  uint16_t lastBitmap = 0;      // the bitmap loaded last: a picture button's
  ControlHandle typedInto = 0;  // an unrecorded answer box and the text typed into it
  std::string typedText;
};
