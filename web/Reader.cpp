// The entry points that the page's script calls, and every call of the web
// binding into the engine. The book comes from the site's book image, which
// the page hands over before the start. After each entry that built a page
// the state image is stored again, so a closed tab loses nothing.
#include "web/Reader.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>

#include "book/BookImage.h"
#include "book/Limits.h"
#include "page/ButtonDraw.h"
#include "page/Controls.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "shell/PageCycle.h"
#include "page/Scrolling.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/ReaderState.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "shell/StateSave.h"
#include "shell/Startup.h"
#include "web/JsBridge.h"
#include "web/WebPlatform.h"

namespace {

WebPlatform ThePlatform;
ImageBook LoadedBook;  // from the site's book image; the one book of this page's visit
bool BookLoaded = false;
bool Started = false;
bool StorageFailureTold = false;  // the storage's refusal is told once a visit, as the Windows reader does

enum StateSource : int32_t { StoredState = 0, OpenedFile = 1 };

// The stored image, or a new reading when there is none. A stored image
// passes the same loader as the Windows program's state file.
void LoadStoredState() {
  uint8_t stored[Limits::StateFileSize];
  const int32_t length = tsy_js_fetch_state(StoredState, stored, sizeof stored);
  if (length < 0) {
    LoadState(0, true);
    return;
  }
  memcpy(StateImage, stored, sizeof stored);
  const uint32_t read = static_cast<uint32_t>(length) < sizeof stored ? static_cast<uint32_t>(length) : sizeof stored;
  LoadState(read, false);
}

void StoreState(bool download) {
  SaveState();
  const bool kept = tsy_js_store_state(StateImage, static_cast<int32_t>(sizeof StateImage), download ? 1 : 0) != 0;
  if (!kept && !download && !StorageFailureTold) {
    StorageFailureTold = true;
    tsy_js_storage_failed(StateSaveFailedText);
  }
}

// What WM_CREATE and the first WM_SIZE do for the Windows program's window.
void SizeWindow(int32_t width, int32_t height) {
  ThePlatform.SetClientSize(width, height);
  ClientRect = {0, 0, width, height};
  SetTextAreaSize(width, height);
  OnSizeScroll(height);
}

void AfterEntry() {
  if (ThePlatform.TakePageBuilt()) StoreState(false);
}

// Starts the reader afresh from a whole state image and shows its page, as a
// new start of the program would, in the window and fonts it has now.
void Reopen(const uint8_t (&image)[Limits::StateFileSize]) {
  DestroyPageControls();
  ThePlatform.StopTimer();
  const float pointSize = PointSize;
  ResetReaderState();  // this forgets the page fonts too: they are made again below
  UseBookAtStart(&LoadedBook.book);
  memcpy(StateImage, image, sizeof image);
  LoadState(sizeof image, false);
  ResumeAfterLoad();
  CurrentScreen = PageView;  // straight to the page, also page 2: the opening sequence is for start-up
  PointSize = pointSize;
  CreatePageFonts();
  const PixelRect client = ThePlatform.ClientArea();
  SizeWindow(client.right, client.bottom);
  ThePlatform.RepaintNow();
  AfterEntry();
}

}  // namespace

void PaintWindow() { PaintPage(); }

extern "C" {

// Takes the site's book image (`size` bytes at `bytes`, which the page may
// free afterwards) as the book, once, before tsy_start. Null when it is taken;
// otherwise why it was refused, and nothing is started or changed.
EMSCRIPTEN_KEEPALIVE const char* tsy_load_book(const unsigned char* bytes, int32_t size) {
  static char reason[BookImageReasonSize];
  if (BookLoaded) return nullptr;
  if (bytes == nullptr || size < 0) {
    snprintf(reason, sizeof reason, "no book image was given");
    return reason;
  }
  if (!LoadBookImage(bytes, static_cast<size_t>(size), LoadedBook, reason)) return reason;
  BookLoaded = true;
  return nullptr;
}

// The width of the window the Windows program would open on a screen this tall.
EMSCRIPTEN_KEEPALIVE int32_t tsy_window_width(int32_t screenHeight) { return MainWindowSize(screenHeight).width; }

// `screenHeight` chooses the font size as on Windows; `textPercent` is the
// reader's text size setting, which scales the fonts as a higher dpi would.
// `straightToPage` skips the opening sequence (the preview's reloads).
EMSCRIPTEN_KEEPALIVE void tsy_start(int32_t width, int32_t height, int32_t screenHeight, int32_t textPercent,
                                    int32_t straightToPage) {
  if (Started || !BookLoaded) return;
  Started = true;
  ThePlatform.SetTextPercent(textPercent);
  SetPlatform(&ThePlatform);
  UseBookAtStart(&LoadedBook.book);
  LoadStoredState();
  ResumeAfterLoad();
  if (straightToPage) CurrentScreen = PageView;
  PointSize = PointSizeForScreen(screenHeight);
  ThePlatform.SetClientSize(width, height);
  CreatePageFonts();
  SizeWindow(width, height);
  ThePlatform.RepaintNow();
  AfterEntry();
}

EMSCRIPTEN_KEEPALIVE void tsy_command(int32_t id, int32_t code) {
  if (!Started) return;
  ThePlatform.SetCurrentCommand(id, code);
  OnCommand(static_cast<uint16_t>(id), static_cast<uint16_t>(code));
  ThePlatform.SetCurrentCommand(-1, 0);
  AfterEntry();
}

// The reader's answer to a question that command `id` asked: Yes runs it again.
EMSCRIPTEN_KEEPALIVE void tsy_answer(int32_t yes, int32_t id, int32_t code) {
  if (!Started || !yes) return;
  ThePlatform.ArmAnswer(true);
  tsy_command(id, code);
  ThePlatform.DisarmAnswer();
}

EMSCRIPTEN_KEEPALIVE void tsy_timer() {
  if (!Started) return;
  OnOpeningTimer();
  AfterEntry();
}

// A scroll request; `track` is the position the page was scrolled to natively.
EMSCRIPTEN_KEEPALIVE void tsy_scroll(int32_t code, int32_t track) {
  if (!Started) return;
  ThePlatform.SetTrackPosition(track);
  OnVerticalScroll(code);
}

// A key pressed on the page (virtual-key code); 1 when the reader used it.
EMSCRIPTEN_KEEPALIVE int32_t tsy_key(int32_t virtualKey) { return Started && OnMainWindowKey(virtualKey) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void tsy_resize(int32_t width, int32_t height) {
  if (!Started) return;
  SizeWindow(width, height);
  ThePlatform.RepaintNow();
}

EMSCRIPTEN_KEEPALIVE void tsy_repaint() {
  if (Started) ThePlatform.RepaintNow();
}

// A new text size: the fonts are made again and the page is built afresh in
// them, from the reading as it is now.
EMSCRIPTEN_KEEPALIVE void tsy_text_size(int32_t textPercent) {
  if (!Started) return;
  ThePlatform.SetTextPercent(textPercent);
  DestroyPageFonts();
  SaveState();
  uint8_t image[Limits::StateFileSize];
  memcpy(image, StateImage, sizeof image);
  Reopen(image);
}

// An owner-drawn button needs its picture or label.
EMSCRIPTEN_KEEPALIVE void tsy_draw_item(int32_t handle, int32_t id, int32_t width, int32_t height) {
  if (!Started) return;
  DomSurface surface(handle);
  DrawChoiceButton(id, surface, PixelRect{0, 0, width, height});
}

// Stores the state image now (the page is being hidden or closed), or offers it as a file.
EMSCRIPTEN_KEEPALIVE void tsy_save(int32_t download) {
  if (Started) StoreState(download != 0);
}

// Takes the opened file as the reading and shows its page. A file that is not
// a whole state image of this reader is refused and changes nothing: 0.
EMSCRIPTEN_KEEPALIVE int32_t tsy_open_reading() {
  if (!Started) return 0;
  uint8_t opened[Limits::StateFileSize];
  const int32_t length = tsy_js_fetch_state(OpenedFile, opened, sizeof opened);
  if (length < 0 || !IsWholeStateImage(opened, static_cast<uint32_t>(length))) return 0;
  DestroyPageFonts();
  Reopen(opened);
  return 1;
}

// Where the reader is, for the page and its tests: 0 the current page, 1 the
// main-section page, 2 the sound setting, 3 the scroll position, 4 the scroll
// page, 5 the drawing offset, 6 and 7 the client area's width and height.
EMSCRIPTEN_KEEPALIVE int32_t tsy_position(int32_t which) {
  switch (which) {
    case 0: return CurrentPage;
    case 1: return MainSectionPage;
    case 2: return SoundEnabled();
    case 3: return ThePlatform.ScrollPosition();
    case 4: return ThePlatform.GetScroll().page;
    case 5: return DrawingOffset;
    case 6: return ThePlatform.ClientArea().right;
    case 7: return ThePlatform.ClientArea().bottom;
    default: return 0;
  }
}

}  // extern "C"
