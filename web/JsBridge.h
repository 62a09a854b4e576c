// The JavaScript side of the platform binding: the functions of the page's
// reader.js that the C++ binding calls. Text crosses as Windows-1252 bytes;
// sizes and rectangles come back through small int32 arrays.
#pragma once
#include <cstdint>

extern "C" {
// Fonts: a page font of this weight and character height (negative, as lfHeight).
int32_t tsy_js_create_font(int32_t weight, int32_t height);
// Width and height of a run in `font` (0: the default font) into size[0], size[1].
void tsy_js_measure(int32_t font, const char* text, int32_t length, int32_t* size);
// The same for a button's label, which may ask for a taller button (a touch screen's tap target).
void tsy_js_measure_label(int32_t font, const char* text, int32_t length, int32_t* size);
// The default font's line height and average character width into metrics[0], metrics[1].
void tsy_js_default_metrics(int32_t* metrics);

// Drawing. `target` 0 is the page, in page coordinates (unscrolled);
// anything else is an owner-drawn control, in its own coordinates. A paint
// collects what it draws and the page shows it at end_paint. `kind` 1 is a heading.
void tsy_js_begin_paint();
void tsy_js_end_paint();
void tsy_js_draw_text(int32_t target, int32_t font, const char* text, int32_t length, int32_t left, int32_t top,
                      int32_t right, int32_t bottom, uint32_t format, int32_t kind);
// A picture's size into size[0], size[1]; 0 when the site has no such picture.
int32_t tsy_js_bitmap_size(int32_t resourceId, int32_t* size);
void tsy_js_draw_bitmap(int32_t target, int32_t resourceId, int32_t x, int32_t y);

// Controls, in page coordinates. kind: 0 answer box, 1 push button, 2 choice button, 3 picture button, 4 check box.
int32_t tsy_js_create_control(int32_t kind, int32_t id, const char* label, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t limit, int32_t font);
void tsy_js_show_control(int32_t handle, int32_t show);
void tsy_js_move_control(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h);
void tsy_js_focus_control(int32_t handle);
void tsy_js_destroy_control(int32_t handle);
int32_t tsy_js_is_checked(int32_t handle);
void tsy_js_set_checked(int32_t handle, int32_t checked);
// Copies at most size - 1 bytes of the control's text and a NUL; returns the length.
int32_t tsy_js_control_text(int32_t handle, char* buffer, int32_t size);

// The window around the page. The page scrolls natively from 0 to `last`;
// `position` is where the reader's scroll state has it.
void tsy_js_set_scroll(int32_t last, int32_t position);
void tsy_js_icon_bar(int32_t returnAvailable, int32_t nextAvailable, int32_t prevAvailable);
void tsy_js_start_timer(uint32_t milliseconds);
void tsy_js_stop_timer();
void tsy_js_post_scroll(int32_t code);
void tsy_js_post_close();
uint32_t tsy_js_ticks();

// Dialogs, shown once the running engine call has returned. kind: 0 engine
// message, 1 error box; a question names the command to run again on Yes.
void tsy_js_message(int32_t kind, const char* text, const char* caption);
void tsy_js_ask(const char* text, const char* caption, int32_t command, int32_t code);

// Sounds by resource name; playing one stops the last.
void tsy_js_play_sound(const char* name);
void tsy_js_stop_sound();

// The state image: keep a copy in the browser's storage (1 when it was kept,
// 0 when the storage refused it), or offer it as a download.
int32_t tsy_js_store_state(const uint8_t* image, int32_t size, int32_t download);
// The storage refused the reading: tell the reader, who may save it as a file.
void tsy_js_storage_failed(const char* text);
// Copies the bytes of the stored image (which 0) or of an opened file (1) into
// `image`; returns how many there were (all of them, also past `size`), -1 for none.
int32_t tsy_js_fetch_state(int32_t which, uint8_t* image, int32_t size);
}
