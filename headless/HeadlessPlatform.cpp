// The headless platform's calls.
#include "headless/HeadlessPlatform.h"

#include <cstring>

#include "book/BookData.h"
#include "page/DisplayList.h"

// Room for 256 recorded controls before the vector has to grow. Growth moves the records, so a
// pointer from Control() must not be kept across the creation of another control.
HeadlessPlatform::HeadlessPlatform() { controls.reserve(256); }

HeadlessControl* HeadlessPlatform::Control(ControlHandle handle) {
  // Handles are index + 1, which leaves 0 free to mean failure. Handles from SilentHandle lie far
  // above the vector's size, so they give null here and the setters skip them.
  if (handle == 0 || handle > controls.size()) return nullptr;
  return &controls[handle - 1];
}

void HeadlessPlatform::EngineMessage(const char* text) {
  ++messageCount;
  if (recording) messages.push_back(text);
  // The caller's pointer is lent to onMessage for the length of the callback and cleared
  // afterwards, so nothing can read it once the caller's text is gone. The count goes up even when
  // recording is off.
  lastMessage = text;
  if (onMessage != nullptr) onMessage(onMessageContext);
  lastMessage = nullptr;
}

void HeadlessPlatform::ErrorBox(const char* text, const char* caption) {
  if (recording) boxes.push_back(std::string(caption ? caption : "") + "|" + text);
}

bool HeadlessPlatform::AskYesNo(const char* text, const char* caption) {
  if (recording) boxes.push_back(std::string(caption) + "|" + text);
  return answerYes;
}

void HeadlessPlatform::StartSound(const char* name) {
  if (recording) sounds.push_back(std::string("play ") + name);
}

void HeadlessPlatform::StopSound() {
  if (recording) sounds.push_back("stop");
}

// Each font takes two handle values, so no handle repeats before a Reset: a light first font is
// 0x100 and a bold second one is 0x100 + 2 + 1 = 0x103.
FontHandle HeadlessPlatform::CreatePageFont(int32_t weight, int32_t height) {
  if (recording) calls.push_back("font " + std::to_string(weight) + " " + std::to_string(height));
  // Odd handles are bold: measuring uses that to widen bold text.
  return FirstFont + 2 * static_cast<FontHandle>(fontCount++) + (weight >= 700 ? 1 : 0);
}

void HeadlessPlatform::DestroyFont(FontHandle font) {
  if (recording) calls.push_back("delete font " + std::to_string(font));
}

int32_t HeadlessPlatform::TextWidth(FontHandle font, int32_t length) const {
  // With the default width of 6, five characters measure 30 in a light font and 5 * 7 = 35 in a
  // bold one.
  return length * (charWidth + ((font & 1) ? 1 : 0));
}

TextSize HeadlessPlatform::MeasureLabel(FontHandle font, const char*, int32_t length) {
  return {TextWidth(font, length), lineHeight};
}

void HeadlessPlatform::DefaultFontMetrics(int32_t* height, int32_t* averageWidth) {
  *height = defaultLineHeight;
  *averageWidth = averageCharWidth;
}

BitmapHandle HeadlessPlatform::LoadBitmapResource(uint16_t resourceId) {
  // Remembered even if the load fails. CreatePictureButton is given no bitmap, so it takes this
  // one to find its picture; the load must come just before it.
  lastBitmap = resourceId;
  if (resourceId == 0 || missingBitmaps.count(resourceId) != 0) return 0;
  // The offset lies above every 16-bit id, so a handle is never 0 and BitmapSize can subtract to
  // get the id back: resource 5 is 0x10005.
  return 0x10000 + resourceId;
}

bool HeadlessPlatform::BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) {
  if (bitmap < 0x10000) return false;
  const uint16_t resourceId = static_cast<uint16_t>(bitmap - 0x10000);
  if (bookPictureSizes) {
    const int32_t picture = PictureOf(resourceId);
    // PictureOf also returns -1 when no book is in use, so TheBook is not null below. On failure
    // the caller's width and height stay untouched.
    if (picture < 0) return false;
    *width = 2 * TheBook->pictures[picture].width;
    *height = 2 * TheBook->pictures[picture].height;
    return true;
  }
  const auto found = bitmapSizes.find(static_cast<uint16_t>(bitmap - 0x10000));
  *width = found == bitmapSizes.end() ? 40 : found->second.first;
  *height = found == bitmapSizes.end() ? 30 : found->second.second;
  return true;
}

// A bitmap handle is only a number here and owns nothing to release.
void HeadlessPlatform::DeleteBitmap(BitmapHandle) {}

int32_t HeadlessPlatform::PictureOf(uint16_t resourceId) {
  if (TheBook == nullptr) return -1;
  for (int16_t i = 0; i < TheBook->pictureCount; ++i) {
    if (TheBook->pictures[i].resourceId == resourceId) return i;
  }
  return -1;
}

// The first is 0x1000001, and each one differs, so typedInto can tell one unrecorded answer box
// from another.
ControlHandle HeadlessPlatform::SilentHandle() { return 0x1000000 + ++silentControls; }

static ControlHandle Add(HeadlessPlatform& fake, HeadlessControl control) {
  if (fake.failControls) return 0;
  fake.controls.push_back(control);
  // The size after the push is the new control's index + 1, the handle that Control() expects.
  return fake.controls.size();
}

ControlHandle HeadlessPlatform::CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) {
  if (!recording) return failControls ? 0 : SilentHandle();
  // Answer boxes and text buttons are recorded as hidden until ShowControl; picture buttons and
  // check boxes start visible.
  return Add(*this, {"answer", id, "", x, y, w, h, limit, false, false, false, "", false, -1});
}

ControlHandle HeadlessPlatform::CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w,
                                                 int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  // ComposeBold is sampled at creation, so a later change of the bold state doesn't alter the
  // record.
  return Add(*this, {"button", id, label, x, y, w, h, 0, false, false, false, "", ComposeBold != 0, -1});
}

ControlHandle HeadlessPlatform::CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"picture", id, "", x, y, w, h, 0, true, false, false, "", false, PictureOf(lastBitmap)});
}

ControlHandle HeadlessPlatform::CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w,
                                               int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"check", id, label, x, y, w, h, 0, true, false, false, "", false, -1});
}

void HeadlessPlatform::ShowControl(ControlHandle control, bool show) {
  if (HeadlessControl* c = Control(control)) c->visible = show;
}

void HeadlessPlatform::MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (HeadlessControl* c = Control(control)) {
    c->x = x;
    c->y = y;
    c->w = w;
    c->h = h;
  }
}

void HeadlessPlatform::FocusControl(ControlHandle control) {
  if (recording) calls.push_back("focus " + std::to_string(control));
}

void HeadlessPlatform::DestroyControl(ControlHandle control) {
  // Marked, not erased: handles are positions in the vector, and erasing a record would shift
  // those after it.
  if (HeadlessControl* c = Control(control)) c->destroyed = true;
}

bool HeadlessPlatform::IsChecked(ControlHandle control) {
  const HeadlessControl* c = Control(control);
  return c != nullptr && c->checked;
}

void HeadlessPlatform::SetChecked(ControlHandle control, bool checked) {
  if (HeadlessControl* c = Control(control)) c->checked = checked;
}

void HeadlessPlatform::SetControlText(ControlHandle handle, const std::string& text) {
  if (HeadlessControl* c = Control(handle)) {
    c->text = text;
  } else {
    // Only one unrecorded box is remembered; typing into a second one replaces the first one's
    // text.
    typedInto = handle;
    typedText = text;
  }
}

int32_t HeadlessPlatform::ControlText(ControlHandle control, char* buffer, int32_t size) {
  const HeadlessControl* c = Control(control);
  // A recorded control's own text comes first, then the text of the unrecorded box typed into
  // last. The test for 0 matters because typedInto starts at 0.
  const std::string* text = c != nullptr ? &c->text : control != 0 && control == typedInto ? &typedText : nullptr;
  if (text == nullptr || size <= 0) return 0;
  // The size includes the terminator: with a size of 4, "rope" is copied as "rop" and 3 is
  // returned.
  const int32_t length = static_cast<int32_t>(text->size()) < size - 1 ? static_cast<int32_t>(text->size()) : size - 1;
  memcpy(buffer, text->data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

// Every setting returns to its default, recording and the callbacks included, so callers set
// theirs after this call.
void HeadlessPlatform::Reset() {
  *this = HeadlessPlatform();
  // The assignment also copied the temporary's surface, which points to that temporary; this
  // points it back to the platform that stays.
  surface.Bind(this);
}

Surface& HeadlessPlatform::BeginPaint() {
  ++paints;
  // Draws pile up across paints; those from this index on belong to the latest one.
  paintStart = surface.draws.size();
  return surface;
}

void HeadlessPlatform::EndPaint() {}

void HeadlessPlatform::UpdateNow() {
  ++updates;
  // Shares its context with onRepaint; onUpdate has none of its own.
  if (onUpdate != nullptr) onUpdate(onRepaintContext);
}

void HeadlessPlatform::UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  // PressIconButton reads these flags to refuse a disabled button.
  iconReturn = returnAvailable;
  iconNext = nextAvailable;
  iconPrev = prevAvailable;
}

void HeadlessPlatform::RepaintNow() {
  ++repaints;
  if (onRepaint != nullptr) onRepaint(onRepaintContext);
}

void HeadlessPlatform::PostClose() {
  if (recording) calls.push_back("post close");
}

void HeadlessPlatform::PostScroll(int32_t code) {
  if (recording) calls.push_back("post scroll " + std::to_string(code));
}

void HeadlessPlatform::StartTimer(uint32_t milliseconds) {
  if (recording) calls.push_back("timer " + std::to_string(milliseconds));
}

void HeadlessPlatform::StopTimer() {
  if (recording) calls.push_back("kill timer");
}

void HeadlessPlatform::SetScrollRange(int32_t maximum, int32_t page, bool setPosition) {
  scroll.maximum = maximum;
  scroll.page = page;
  // Without setPosition the old position is kept.
  if (setPosition) scroll.position = 0;
}

void HeadlessPlatform::SetScrollPosition(int32_t position) {
  // The last page must still fit: a maximum of 100 with a page of 30 stops at 71. With no page
  // size the maximum itself can be reached.
  const int32_t highest = scroll.maximum - (scroll.page > 0 ? scroll.page - 1 : 0);
  if (position > highest) position = highest;
  // Tested last so that the minimum wins when the page is longer than the range: a maximum of 10
  // and a page of 30 give -19, which becomes 0 if the minimum is 0.
  if (position < scroll.minimum) position = scroll.minimum;
  scroll.position = position;
}

void HeadlessPlatform::ScrollTextArea(int32_t dy, const PixelRect&) {
  if (recording) calls.push_back("scroll area " + std::to_string(dy));
}

void HeadlessPlatform::SystemVersion(int32_t* major, int32_t* minor) {
  *major = versionMajor;
  *minor = versionMinor;
}
