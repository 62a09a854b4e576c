// The entry points that the page's script calls, and every call of the web
// binding into the engine. After each entry that built a page the state
// image is stored again, so a closed tab loses nothing.
#include "web/Reader.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "book/CompiledInBook.h"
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
#include "shell/Startup.h"
#include "web/JsBridge.h"
#include "web/WebPlatform.h"

namespace {

WebPlatform ThePlatform;
bool Started = false;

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
  tsy_js_store_state(StateImage, static_cast<int32_t>(sizeof StateImage), download ? 1 : 0);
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

}  // namespace

void PaintWindow() { PaintPage(); }

extern "C" {

// The width of the window the Windows program would open on a screen this tall.
EMSCRIPTEN_KEEPALIVE int32_t tsy_window_width(int32_t screenHeight) { return MainWindowSize(screenHeight).width; }

EMSCRIPTEN_KEEPALIVE void tsy_start(int32_t width, int32_t height, int32_t screenHeight) {
  if (Started) return;
  Started = true;
  SetPlatform(&ThePlatform);
  UseBookAtStart(&CompiledInBook);
  LoadStoredState();
  ResumeAfterLoad();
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

// A scroll request; `track` is the thumb's position while it is dragged.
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

// An owner-drawn button's canvas needs its picture or label.
EMSCRIPTEN_KEEPALIVE void tsy_draw_item(int32_t handle, int32_t id, int32_t width, int32_t height) {
  if (!Started) return;
  CanvasSurface surface(handle);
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
  DestroyPageControls();
  ThePlatform.StopTimer();
  ResetReaderState();
  UseBookAtStart(&CompiledInBook);
  memcpy(StateImage, opened, sizeof opened);
  LoadState(sizeof opened, false);
  ResumeAfterLoad();
  CurrentScreen = PageView;  // straight to the page, also page 2: the opening sequence is for start-up
  const PixelRect client = ThePlatform.ClientArea();
  SizeWindow(client.right, client.bottom);
  ThePlatform.RepaintNow();
  AfterEntry();
  return 1;
}

// Where the reader is, for the page's tests: 0 the current page, 1 the
// main-section page, 2 the sound setting.
EMSCRIPTEN_KEEPALIVE int32_t tsy_position(int32_t which) {
  switch (which) {
    case 0: return CurrentPage;
    case 1: return MainSectionPage;
    case 2: return SoundEnabled();
    default: return 0;
  }
}

}  // extern "C"
