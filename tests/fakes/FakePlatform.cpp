// The recording platform's calls.
#include "tests/fakes/FakePlatform.h"

#include <cstring>

// Stands in for the window system by keeping everything in memory: controls are entries in a
// vector, and other requests become strings in the message, box, sound and call logs. Sizes come
// from settable numbers, so layout results are predictable. With `recording` off the logs stay
// empty and controls get bare handles, though counters and callbacks still work. The constructor
// reserves 256 controls, so pointers from Control stay valid until the vector outgrows that or is
// replaced.
FakePlatform::FakePlatform() { controls.reserve(256); }

// Handles are positions plus one, which leaves 0 free for "no control": handle 3 is controls[2].
// Anything past the end, such as a SilentHandle value, gives null, and the callers then do
// nothing.
FakeControl* FakePlatform::Control(ControlHandle handle) {
  if (handle == 0 || handle > controls.size()) return nullptr;
  return &controls[handle - 1];
}

// The count rises even when nothing is recorded. The callback runs last, so it already sees the
// new message in the log.
void FakePlatform::EngineMessage(const char* text) {
  ++messageCount;
  if (recording) messages.push_back(text);
  if (onMessage != nullptr) onMessage(onMessageContext);
}

// Boxes are logged as "caption|text"; a null caption becomes an empty one.
void FakePlatform::ErrorBox(const char* text, const char* caption) {
  if (recording) boxes.push_back(std::string(caption ? caption : "") + "|" + text);
}

bool FakePlatform::AskYesNo(const char* text, const char* caption) {
  if (recording) boxes.push_back(std::string(caption) + "|" + text);
  return answerYes;
}

void FakePlatform::StartSound(const char* name) {
  if (recording) sounds.push_back(std::string("play ") + name);
}

void FakePlatform::StopSound() {
  if (recording) sounds.push_back("stop");
}

// Each font takes two handle values, leaving the low bit for the weight. A first font of weight
// 400 gets FirstFont, and a second of weight 700 gets FirstFont + 3.
FontHandle FakePlatform::CreatePageFont(int32_t weight, int32_t height) {
  if (recording) calls.push_back("font " + std::to_string(weight) + " " + std::to_string(height));
  // Odd handles are bold: measuring uses that to widen bold text.
  return FirstFont + 2 * static_cast<FontHandle>(fontCount++) + (weight >= 700 ? 1 : 0);
}

void FakePlatform::DestroyFont(FontHandle font) {
  if (recording) calls.push_back("delete font " + std::to_string(font));
}

// Bold characters are one pixel wider: with charWidth 5, three characters measure 15 in a light
// font and 18 in a bold one.
int32_t FakePlatform::TextWidth(FontHandle font, int32_t length) const {
  return length * (charWidth + ((font & 1) ? 1 : 0));
}

TextSize FakePlatform::MeasureLabel(FontHandle font, const char*, int32_t length) {
  return {TextWidth(font, length), lineHeight};
}

void FakePlatform::DefaultFontMetrics(int32_t* height, int32_t* averageWidth) {
  *height = defaultLineHeight;
  *averageWidth = averageCharWidth;
}

// The resource id is kept inside the handle so that BitmapSize can get it back. A bitmap is
// missing if its id is a key in missingBitmaps, whatever value is stored there.
BitmapHandle FakePlatform::LoadBitmapResource(uint16_t resourceId) {
  if (resourceId == 0 || missingBitmaps.count(resourceId) != 0) return 0;
  return 0x10000 + resourceId;
}

bool FakePlatform::BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) {
  if (bitmap < 0x10000) return false;
  // Bitmaps without an entry in bitmapSizes measure 40 by 30.
  const auto found = bitmapSizes.find(static_cast<uint16_t>(bitmap - 0x10000));
  *width = found == bitmapSizes.end() ? 40 : found->second.first;
  *height = found == bitmapSizes.end() ? 30 : found->second.second;
  return true;
}

void FakePlatform::DeleteBitmap(BitmapHandle) {}

// These handles start at 0x1000001, far above the vector's positions, so they do not match a
// recorded control.
ControlHandle FakePlatform::SilentHandle() { return 0x1000000 + ++silentControls; }

// The size after the push is the new control's handle, matching the lookup in Control. A failure
// returns 0 and adds nothing.
static ControlHandle Add(FakePlatform& fake, FakeControl control) {
  if (fake.failControls) return 0;
  fake.controls.push_back(control);
  return fake.controls.size();
}

ControlHandle FakePlatform::CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) {
  // failControls is honoured here too, so creation can be made to fail without recording.
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"answer", id, "", x, y, w, h, limit, false, false, false, ""});
}

ControlHandle FakePlatform::CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"button", id, label, x, y, w, h, 0, false, false, false, ""});
}

ControlHandle FakePlatform::CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"picture", id, "", x, y, w, h, 0, true, false, false, ""});
}

ControlHandle FakePlatform::CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!recording) return failControls ? 0 : SilentHandle();
  return Add(*this, {"check", id, label, x, y, w, h, 0, true, false, false, ""});
}

void FakePlatform::ShowControl(ControlHandle control, bool show) {
  if (FakeControl* c = Control(control)) c->visible = show;
}

void FakePlatform::MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (FakeControl* c = Control(control)) {
    c->x = x;
    c->y = y;
    c->w = w;
    c->h = h;
  }
}

void FakePlatform::FocusControl(ControlHandle control) {
  if (recording) calls.push_back("focus " + std::to_string(control));
}

void FakePlatform::DestroyControl(ControlHandle control) {
  // The entry is marked and not erased: erasing would shift the later entries and change what
  // their handles refer to. Tests can also still look at it.
  if (FakeControl* c = Control(control)) c->destroyed = true;
}

bool FakePlatform::IsChecked(ControlHandle control) {
  const FakeControl* c = Control(control);
  return c != nullptr && c->checked;
}

void FakePlatform::SetChecked(ControlHandle control, bool checked) {
  if (FakeControl* c = Control(control)) c->checked = checked;
}

int32_t FakePlatform::ControlText(ControlHandle control, char* buffer, int32_t size) {
  const FakeControl* c = Control(control);
  if (c == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator: "abcdef" with size 4 gives "abc" and returns 3. An
  // unknown control or a size of 0 or less leaves the buffer untouched.
  const int32_t length = static_cast<int32_t>(c->text.size()) < size - 1 ? static_cast<int32_t>(c->text.size()) : size - 1;
  memcpy(buffer, c->text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

void FakePlatform::Reset() {
  *this = FakePlatform();
  // The assignment also replaced the surface with that of a temporary, so it has to be bound to
  // this object again.
  surface.Bind(this);
}

Surface& FakePlatform::BeginPaint() {
  ++paints;
  return surface;
}

void FakePlatform::EndPaint() {}

void FakePlatform::UpdateNow() {
  ++updates;
  // This callback gets the same context pointer as onRepaint; there is no separate one for
  // updates.
  if (onUpdate != nullptr) onUpdate(onRepaintContext);
}

void FakePlatform::UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  iconReturn = returnAvailable;
  iconNext = nextAvailable;
  iconPrev = prevAvailable;
}

void FakePlatform::RepaintNow() {
  ++repaints;
  if (onRepaint != nullptr) onRepaint(onRepaintContext);
}

void FakePlatform::PostClose() {
  if (recording) calls.push_back("post close");
}

void FakePlatform::PostScroll(int32_t code) {
  if (recording) calls.push_back("post scroll " + std::to_string(code));
}

void FakePlatform::StartTimer(uint32_t milliseconds) {
  if (recording) calls.push_back("timer " + std::to_string(milliseconds));
}

void FakePlatform::StopTimer() {
  if (recording) calls.push_back("kill timer");
}

// Without setPosition the old position stays as it is, even beyond a smaller new range, until
// SetScrollPosition next clamps it.
void FakePlatform::SetScrollRange(int32_t maximum, int32_t page, bool setPosition) {
  scroll.maximum = maximum;
  scroll.page = page;
  if (setPosition) scroll.position = 0;
}

void FakePlatform::SetScrollPosition(int32_t position) {
  // The last position is the one that shows the final page, as with a Windows scroll bar: maximum
  // 99 and page 20 give 80, so a request for 95 becomes 80. The minimum is applied last and wins
  // when the page is larger than the range.
  const int32_t highest = scroll.maximum - (scroll.page > 0 ? scroll.page - 1 : 0);
  if (position > highest) position = highest;
  if (position < scroll.minimum) position = scroll.minimum;
  scroll.position = position;
}

void FakePlatform::ScrollTextArea(int32_t dy, const PixelRect&) {
  if (recording) calls.push_back("scroll area " + std::to_string(dy));
}

void FakePlatform::SystemVersion(int32_t* major, int32_t* minor) {
  *major = versionMajor;
  *minor = versionMinor;
}
