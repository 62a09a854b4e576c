// The headless platform: plausible fixed metrics (a 16-point page font at
// 96 dpi) so that control sizes are sensible, and records of every request.
#include "tools/tessaly/HeadlessPlatform.h"

#include <chrono>
#include <cstring>

#include "book/BookData.h"
#include "page/DisplayList.h"

// The size of one character cell in pixels, used for page text and control labels alike.
static constexpr int32_t kCharWidth = 9, kLineHeight = 21;

// Returns the font used before, so that a caller can put it back.
FontHandle HeadlessSurface::SelectFont(FontHandle font) {
  const FontHandle previous = font_;
  font_ = font;
  return previous;
}

TextSize HeadlessSurface::MeasureText(const char*, int32_t length) {
  // Only the length counts, not the characters. Font 1, the bold one, is a pixel wider per
  // character: five characters measure 50 pixels in it and 45 in another font.
  return {length * (kCharWidth + (font_ == 1 ? 1 : 0)), kLineHeight};
}

// Finds the size in the book's picture table, so no image is read; the pixel size is twice the
// table's. For an unknown resource it returns false and leaves the outputs unset.
bool HeadlessSurface::BitmapResourceSize(uint16_t resourceId, int32_t* width, int32_t* height) {
  for (int16_t i = 0; i < TheBook->pictureCount; ++i) {
    if (TheBook->pictures[i].resourceId == resourceId) {
      *width = 2 * TheBook->pictures[i].width;
      *height = 2 * TheBook->pictures[i].height;
      return true;
    }
  }
  return false;
}

uint32_t HeadlessPlatform::TickCount() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed. Cut to 32 bits, the count
  // wraps after about 49.7 days, so only differences between ticks are useful.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TextSize HeadlessPlatform::MeasureLabel(FontHandle font, const char*, int32_t length) {
  // The same rule as `MeasureText`, so a label and page text of equal length and font get the same
  // width.
  return {length * (kCharWidth + (font == 1 ? 1 : 0)), kLineHeight};
}

void HeadlessPlatform::DefaultFontMetrics(int32_t* height, int32_t* averageWidth) {
  *height = 16;
  *averageWidth = 7;
}

BitmapHandle HeadlessPlatform::LoadBitmapResource(uint16_t resourceId) {
  lastBitmap_ = resourceId;
  // The handle carries the resource number: 7 becomes 0x10007. A handle is given even for a
  // resource missing from the picture table; `BitmapSize` is what fails for it.
  return resourceId == 0 ? 0 : 0x10000u + resourceId;
}

bool HeadlessPlatform::BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) {
  // Takes the resource number back out of the handle. Handle 0 and other values below 0x10000 are
  // refused before the subtraction could wrap.
  return bitmap >= 0x10000u && surface_.BitmapResourceSize(static_cast<uint16_t>(bitmap - 0x10000u), width, height);
}

ControlHandle HeadlessPlatform::CreateAnswerBox(int16_t id, int32_t, int32_t, int32_t, int32_t, int16_t limit) {
  controls.push_back({"answer", id, "", false, limit, -1});
  // The handle is the record's position plus one, so the first control gets 1 and 0 is never
  // returned. Removing records would make later handles repeat.
  return controls.size();
}

ControlHandle HeadlessPlatform::CreateTextButton(const char* label, int16_t id, int32_t, int32_t, int32_t, int32_t) {
  // Boldness is read from `ComposeBold` at the moment of creation, as the call has no parameter
  // for it.
  controls.push_back({"button", id, label, ComposeBold != 0, 0, -1});
  return controls.size();
}

ControlHandle HeadlessPlatform::CreatePictureButton(int16_t id, int32_t, int32_t, int32_t, int32_t) {
  // The bitmap was loaded just before; name the picture by its first table entry.
  int32_t picture = -1;
  // Several table entries may share a resource; the loop stops at the first. The index stays -1
  // when none matches.
  for (int16_t i = 0; i < TheBook->pictureCount && picture < 0; ++i) {
    if (TheBook->pictures[i].resourceId == lastBitmap_) picture = i;
  }
  controls.push_back({"picture", id, "", false, 0, picture});
  return controls.size();
}

ControlHandle HeadlessPlatform::CreateCheckBox(const char* label, int16_t id, int32_t, int32_t, int32_t, int32_t) {
  controls.push_back({"check", id, label, false, 0, -1});
  return controls.size();
}

int32_t HeadlessPlatform::ControlText(ControlHandle, char* buffer, int32_t size) {
  // Always an empty answer, but ended properly when the buffer has room for the terminator.
  if (size > 0) buffer[0] = '\0';
  return 0;
}

void HeadlessPlatform::SystemVersion(int32_t* major, int32_t* minor) {
  *major = 6;
  *minor = 1;
}
