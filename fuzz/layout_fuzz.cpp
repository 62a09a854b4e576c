// Fuzzes page layout: the input gives the window size, the font metrics
// (line heights and a width for each class of character), the sizes of the
// bitmaps, a second window size, a few item states, three scroll bar actions
// and then the page's markup. The headless reader's page cycle builds and
// paints the page; the window is then resized and scrolled, each with its
// paint. Every measured or drawn run is read in full, so a run past its
// buffer shows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "book/Items.h"
#include "book/Limits.h"
#include "headless/HeadlessReader.h"
#include "page/Geometry.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"
#include "shell/PageCycle.h"
#include "tests/fakes/TestBook.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Metrics {
  int32_t lineHeight = 16, boldExtra = 1;
  int32_t defaultLineHeight = 16, averageWidth = 7;
  int32_t charWidths[8] = {};
  int32_t bitmapWidths[8] = {}, bitmapHeights[8] = {};  // width 0: the bitmap is missing
};

Metrics Input;

int32_t Width(const char* text, int32_t length, bool bold) {
  Check(length >= 0 && length < Limits::LineBufferSize + Limits::ButtonLabelSize);
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    width += Input.charWidths[static_cast<uint8_t>(text[i]) & 7] + (bold ? Input.boldExtra : 0);
  }
  return width;
}

// Bitmaps are told apart by their resource id.
bool BitmapSizeOf(uint16_t resourceId, int32_t* width, int32_t* height) {
  const int k = (resourceId * 7) % 8;
  if (Input.bitmapWidths[k] == 0) return false;
  *width = Input.bitmapWidths[k];
  *height = Input.bitmapHeights[k];
  return true;
}

// Odd font handles are bold, as the headless platform hands them out.
class MetricsSurface : public Surface {
 public:
  FontHandle SelectFont(FontHandle font) override {
    const FontHandle previous = selected_;
    selected_ = font;
    return previous;
  }
  TextSize MeasureText(const char* text, int32_t length) override {
    return {Width(text, length, (selected_ & 1) != 0), Input.lineHeight + ((selected_ & 1) ? 1 : 0)};
  }
  void DrawTextRun(const char* text, int32_t length, const PixelRect&, uint32_t) override {
    Width(text, length, false);
  }
  void InvertArea(const PixelRect&) override {}
  bool BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) override {
    return BitmapSizeOf(resourceId, width, height);
  }
  void DrawBitmapResource(uint16_t, int32_t, int32_t) override {}
  void DrawBitmap(BitmapHandle, int32_t, int32_t, int32_t, int32_t) override {}

 private:
  FontHandle selected_ = 0;
};

class MetricsPlatform : public HeadlessPlatform {
 public:
  TextSize MeasureLabel(FontHandle font, const char* text, int32_t length) override {
    return {Width(text, length, (font & 1) != 0), Input.lineHeight};
  }
  void DefaultFontMetrics(int32_t* height, int32_t* averageWidth) override {
    *height = Input.defaultLineHeight;
    *averageWidth = Input.averageWidth;
  }
  bool BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) override {
    return bitmap >= 0x10000 && BitmapSizeOf(static_cast<uint16_t>(bitmap - 0x10000), width, height);
  }
  Surface& BeginPaint() override { return metricsSurface; }

  MetricsSurface metricsSurface;
};

constexpr size_t HeaderSize = 47;
constexpr int16_t Page = 9;

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TestBook book;
  static MetricsPlatform platform;
  if (size < HeaderSize) return 0;
  const int32_t width = 40 + Word(data) % 1000, height = 40 + Word(data + 2) % 1000;
  Input.defaultLineHeight = 1 + data[4] % 40;
  Input.averageWidth = 1 + data[5] % 20;
  Input.lineHeight = 1 + data[6] % 48;
  Input.boldExtra = data[7] % 4;
  for (int k = 0; k < 8; ++k) {
    Input.charWidths[k] = data[8 + k] % 16;
    Input.bitmapWidths[k] = data[16 + 2 * k] * 3;
    Input.bitmapHeights[k] = 1 + data[17 + 2 * k] * 3;
  }
  const int32_t resizedWidth = 40 + Word(data + 32) % 1000, resizedHeight = 40 + Word(data + 34) % 1000;

  const size_t textSize = size - HeaderSize < Limits::PageTextSize - 1 ? size - HeaderSize : Limits::PageTextSize - 1;
  book.SetPage(Page, std::string(reinterpret_cast<const char*>(data + HeaderSize), textSize));
  book.Use();
  platform.Reset();
  platform.recording = false;
  platform.client = {0, 0, width, height};
  StartHeadlessReader(platform, TheBook);
  PaintOnRepaint(platform);
  for (int i = 0; i < 4; ++i) {
    ItemStates[i][0] = data[36 + 2 * i];
    ItemStates[i][1] = data[37 + 2 * i];
  }
  OpenPage(Page);

  // WM_SIZE, then the scroll bar, each followed by a paint.
  platform.client = {0, 0, resizedWidth, resizedHeight};
  ClientRect = platform.client;
  SetTextAreaSize(resizedWidth, resizedHeight);
  OnSizeScroll(resizedHeight);
  PaintPage();
  // Three scroll bar actions (line and page up and down, thumb, top, bottom),
  // each painting through UpdateNow as a window does.
  for (int k = 0; k < 3; ++k) {
    platform.scroll.trackPosition = Word(data + 32) % 2000;
    OnVerticalScroll(data[44 + k] % 8);
    Check(DrawingOffset <= 0 && DrawingOffset >= -ScrollMax);  // minus the scroll position
  }
  return 0;
}
