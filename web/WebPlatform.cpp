// Dialogs, sounds, time, fonts and bitmaps of the web binding.
#include "web/WebPlatform.h"

#include "web/JsBridge.h"

void WebPlatform::EngineMessage(const char* text) { tsy_js_message(0, text, nullptr); }

void WebPlatform::ErrorBox(const char* text, const char* caption) { tsy_js_message(1, text, caption); }

// A page cannot wait for a click inside a call. The command that asks runs
// first as if answered No, which changes nothing, and the page's script shows
// the question once the call has returned. A Yes runs the same command again
// with its answer armed.
bool WebPlatform::AskYesNo(const char* text, const char* caption) {
  if (armedAnswer_ >= 0) {
    const bool yes = armedAnswer_ == 1;
    armedAnswer_ = -1;
    return yes;
  }
  if (commandId_ >= 0) tsy_js_ask(text, caption, commandId_, commandCode_);
  return false;
}

void WebPlatform::StartSound(const char* name) { tsy_js_play_sound(name); }

void WebPlatform::StopSound() { tsy_js_stop_sound(); }

uint32_t WebPlatform::TickCount() { return tsy_js_ticks(); }

FontHandle WebPlatform::CreatePageFont(int32_t weight, int32_t height) {
  return static_cast<FontHandle>(tsy_js_create_font(weight, height));
}

void WebPlatform::DestroyFont(FontHandle /*font*/) {}  // the script keeps only a font's name

// A CSS pixel is 1/96 inch; a larger text size counts as more pixels to the inch.
int32_t WebPlatform::ScreenDpi() { return 96 * textPercent_ / 100; }

TextSize WebPlatform::MeasureLabel(FontHandle font, const char* text, int32_t length) {
  int32_t size[2] = {0, 0};
  tsy_js_measure_label(static_cast<int32_t>(font), text, length, size);
  return {size[0], size[1]};
}

void WebPlatform::DefaultFontMetrics(int32_t* height, int32_t* averageWidth) {
  int32_t metrics[2] = {16, 7};
  tsy_js_default_metrics(metrics);
  *height = metrics[0];
  *averageWidth = metrics[1];
}

BitmapHandle WebPlatform::LoadBitmapResource(uint16_t resourceId) {
  int32_t size[2];
  return tsy_js_bitmap_size(resourceId, size) ? BitmapFromResource(resourceId) : 0;
}

bool WebPlatform::BitmapSize(BitmapHandle bitmap, int32_t* width, int32_t* height) {
  int32_t size[2] = {0, 0};
  if (bitmap == 0 || !tsy_js_bitmap_size(static_cast<int32_t>(bitmap), size)) return false;
  *width = size[0];
  *height = size[1];
  return true;
}

void WebPlatform::DeleteBitmap(BitmapHandle /*bitmap*/) {}

void WebPlatform::SystemVersion(int32_t* major, int32_t* minor) {
  // A browser has no system version to report.
  *major = 0;
  *minor = 0;
}
