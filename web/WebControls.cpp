// The page's child controls as DOM elements among the page's text: answer
// boxes, push buttons, owner-drawn choice and picture buttons, the check box.
// Places go out in page coordinates, as the page's text does.
#include "page/Controls.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "web/JsBridge.h"
#include "web/WebPlatform.h"

namespace {

// Makes and drives the page's controls by passing each request to the script, which owns the
// elements. The four creating methods all go through Create, differing in kind, label, limit and
// font. The handle it returns is the script's own number, and the other methods hand it back to
// name the control. The kind values must match those the script expects.
enum ControlKind : int32_t { AnswerKind = 0, PushKind = 1, ChoiceKind = 2, PictureKind = 3, CheckKind = 4 };

int32_t AsHandle(ControlHandle control) { return static_cast<int32_t>(control); }

ControlHandle Create(ControlKind kind, int16_t id, const char* label, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t limit, FontHandle font) {
  const int32_t handle =
      tsy_js_create_control(kind, id, label, x, y - DrawingOffset, w, h, limit, static_cast<int32_t>(font));
  return handle > 0 ? static_cast<ControlHandle>(handle) : 0;
}

}  // namespace

ControlHandle WebPlatform::CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) {
  // Only answer boxes carry a text limit; the other kinds pass 0.
  return Create(AnswerKind, id, nullptr, x, y, w, h, limit, 0);
}

ControlHandle WebPlatform::CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Choice buttons are drawn by the page on their own canvas; the others are plain buttons.
  if (id >= ChoiceButtonIdBase) return Create(ChoiceKind, id, label, x, y, w, h, 0, 0);
  // The one kind created with a font of its own; the rest pass 0, the default font.
  return Create(PushKind, id, label, x, y, w, h, 0, BoldFont);
}

ControlHandle WebPlatform::CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  return Create(PictureKind, id, nullptr, x, y, w, h, 0, 0);
}

ControlHandle WebPlatform::CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  return Create(CheckKind, id, label, x, y, w, h, 0, 0);
}

uint32_t WebPlatform::LastErrorCode() { return 0; }

void WebPlatform::ShowControl(ControlHandle control, bool show) { tsy_js_show_control(AsHandle(control), show); }

void WebPlatform::MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) {
  tsy_js_move_control(AsHandle(control), x, y - DrawingOffset, w, h);
}

void WebPlatform::FocusControl(ControlHandle control) { tsy_js_focus_control(AsHandle(control)); }

void WebPlatform::DestroyControl(ControlHandle control) { tsy_js_destroy_control(AsHandle(control)); }

bool WebPlatform::IsChecked(ControlHandle control) { return tsy_js_is_checked(AsHandle(control)) != 0; }

void WebPlatform::SetChecked(ControlHandle control, bool checked) { tsy_js_set_checked(AsHandle(control), checked); }

int32_t WebPlatform::ControlText(ControlHandle control, char* buffer, int32_t size) {
  // `size` includes room for the closing NUL, so a longer text is cut to size - 1 bytes.
  return tsy_js_control_text(AsHandle(control), buffer, size);
}
