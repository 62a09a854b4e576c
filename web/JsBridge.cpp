// The JavaScript functions of JsBridge.h. Each one hands its work to the
// page's reader object (Module.ui, given to the module when it is created)
// and moves text and numbers between the wasm memory and JavaScript.
#include "web/JsBridge.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int32_t, tsy_js_create_font, (int32_t weight, int32_t height), {
  return Module.ui.createFont(weight, height);
});
// The text is length bytes and needs no terminator. HEAP32 counts in four-byte words, hence the
// shift: a size array at address 4096 is written at index 1024 and 1025. The caller must give room
// for two aligned integers.
EM_JS(void, tsy_js_measure, (int32_t font, const char* text, int32_t length, int32_t* size), {
  var r = Module.ui.measure(font, Module.ui.decode(HEAPU8.subarray(text, text + length)));
  HEAP32[size >> 2] = r[0];
  HEAP32[(size >> 2) + 1] = r[1];
});
// Gives its result in the same way as tsy_js_measure, but through the page's own measuring of
// labels, so the two may differ for the same text.
EM_JS(void, tsy_js_measure_label, (int32_t font, const char* text, int32_t length, int32_t* size), {
  var r = Module.ui.measureLabel(font, Module.ui.decode(HEAPU8.subarray(text, text + length)));
  HEAP32[size >> 2] = r[0];
  HEAP32[(size >> 2) + 1] = r[1];
});
// Fills two integers, like the measuring functions, so metrics must have room for both.
EM_JS(void, tsy_js_default_metrics, (int32_t* metrics), {
  var r = Module.ui.defaultMetrics();
  HEAP32[metrics >> 2] = r[0];
  HEAP32[(metrics >> 2) + 1] = r[1];
});
EM_JS(void, tsy_js_begin_paint, (), { Module.ui.beginPaint(); });
EM_JS(void, tsy_js_end_paint, (), { Module.ui.endPaint(); });
// The coordinates pass through unchanged; DomSurface has already taken the scroll offset off top
// and bottom. It sends kind 1 for a heading and 0 for other text.
EM_JS(void, tsy_js_draw_text, (int32_t target, int32_t font, const char* text, int32_t length, int32_t left,
                               int32_t top, int32_t right, int32_t bottom, uint32_t format, int32_t kind), {
  Module.ui.drawText(target, font, Module.ui.decode(HEAPU8.subarray(text, text + length)), left, top, right,
                     bottom, format, kind);
});
// When the page has no size for the picture the result is 0 and size is left as it was, so the
// caller must test the result before using the numbers.
EM_JS(int32_t, tsy_js_bitmap_size, (int32_t resourceId, int32_t* size), {
  var r = Module.ui.bitmapSize(resourceId);
  if (!r) return 0;
  HEAP32[size >> 2] = r[0];
  HEAP32[(size >> 2) + 1] = r[1];
  return 1;
});
EM_JS(void, tsy_js_draw_bitmap, (int32_t target, int32_t resourceId, int32_t x, int32_t y), {
  Module.ui.drawBitmap(target, resourceId, x, y);
});
// label may be null, which gives an empty text; otherwise it must end in a zero byte. A two-letter
// label at address 5000 stops the search at 5002, and just those two bytes are decoded.
EM_JS(int32_t, tsy_js_create_control, (int32_t kind, int32_t id, const char* label, int32_t x, int32_t y,
                                       int32_t w, int32_t h, int32_t limit, int32_t font), {
  var end = label;
  while (label && HEAPU8[end]) end++;
  var text = label ? Module.ui.decode(HEAPU8.subarray(label, end)) : "";
  return Module.ui.createControl(kind, id, text, x, y, w, h, limit, font);
});
EM_JS(void, tsy_js_show_control, (int32_t handle, int32_t show), { Module.ui.showControl(handle, show); });
EM_JS(void, tsy_js_move_control, (int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h), {
  Module.ui.moveControl(handle, x, y, w, h);
});
EM_JS(void, tsy_js_focus_control, (int32_t handle), { Module.ui.focusControl(handle); });
EM_JS(void, tsy_js_destroy_control, (int32_t handle), { Module.ui.destroyControl(handle); });
EM_JS(int32_t, tsy_js_is_checked, (int32_t handle), { return Module.ui.isChecked(handle) ? 1 : 0; });
EM_JS(void, tsy_js_set_checked, (int32_t handle, int32_t checked), { Module.ui.setChecked(handle, checked); });
// size counts the terminator. A text of 10 bytes with size 8 is cut to 7 bytes, the zero goes to
// buffer + 7 and the result is 7. With size 0 or less nothing is written, as not even the
// terminator would fit.
EM_JS(int32_t, tsy_js_control_text, (int32_t handle, char* buffer, int32_t size), {
  if (size <= 0) return 0;
  var bytes = Module.ui.encode(Module.ui.controlText(handle));
  var n = Math.min(bytes.length, size - 1);
  HEAPU8.set(bytes.subarray(0, n), buffer);
  HEAPU8[buffer + n] = 0;
  return n;
});
EM_JS(void, tsy_js_set_scroll, (int32_t last, int32_t position), { Module.ui.setScroll(last, position); });
EM_JS(void, tsy_js_icon_bar, (int32_t returnAvailable, int32_t nextAvailable, int32_t prevAvailable), {
  Module.ui.iconBar(returnAvailable, nextAvailable, prevAvailable);
});
EM_JS(void, tsy_js_start_timer, (uint32_t milliseconds), { Module.ui.startTimer(milliseconds); });
EM_JS(void, tsy_js_stop_timer, (), { Module.ui.stopTimer(); });
EM_JS(void, tsy_js_post_scroll, (int32_t code), { Module.ui.postScroll(code); });
EM_JS(void, tsy_js_post_close, (), { Module.ui.postClose(); });
// The shift by 0 turns the number into an unsigned 32-bit one, so a count past 4294967295 starts
// again from 0.
EM_JS(uint32_t, tsy_js_ticks, (), { return Module.ui.ticks() >>> 0; });
// A null caption is passed on as null; without the test, address 0 would be decoded as text.
EM_JS(void, tsy_js_message, (int32_t kind, const char* text, const char* caption), {
  Module.ui.message(kind, Module.ui.decodeZ(HEAPU8, text), caption ? Module.ui.decodeZ(HEAPU8, caption) : null);
});
// The call returns nothing, so code after it cannot have the answer yet. command and code go to
// the page along with the question.
EM_JS(void, tsy_js_ask, (const char* text, const char* caption, int32_t command, int32_t code), {
  Module.ui.ask(Module.ui.decodeZ(HEAPU8, text), caption ? Module.ui.decodeZ(HEAPU8, caption) : null, command,
                code);
});
EM_JS(void, tsy_js_play_sound, (const char* name), { Module.ui.playSound(Module.ui.decodeZ(HEAPU8, name)); });
EM_JS(void, tsy_js_stop_sound, (), { Module.ui.stopSound(); });
// slice makes a copy, where subarray would only be a view. The page can keep the bytes after this
// call even if the wasm memory is overwritten or grows.
EM_JS(int32_t, tsy_js_store_state, (const uint8_t* image, int32_t size, int32_t download), {
  return Module.ui.storeState(HEAPU8.slice(image, image + size), download) ? 1 : 0;
});
EM_JS(void, tsy_js_storage_failed, (const char* text), { Module.ui.storageFailed(Module.ui.decodeZ(HEAPU8, text)); });
// The result is the full length of the state, even when only part of it fitted: 120 bytes into a
// size of 100 copies 100 and returns 120, so the caller can tell. -1 means there is no state,
// while 0 is an empty one.
EM_JS(int32_t, tsy_js_fetch_state, (int32_t which, uint8_t* image, int32_t size), {
  var bytes = Module.ui.fetchState(which);
  if (!bytes) return -1;
  HEAPU8.set(bytes.subarray(0, Math.min(bytes.length, size)), image);
  return bytes.length;
});
// clang-format on
