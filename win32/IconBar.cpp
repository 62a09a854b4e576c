// The icon bar's buttons and its nine bitmaps, which are loaded once and kept
// for the life of the program.
#include "win32/IconBar.h"

#include "page/Scrolling.h"
#include "platform/ResourceIds.h"
#include "win32/MainWindow.h"

namespace {

// Keeps a fixed table of six buttons and, beside it, their windows and bitmaps, indexed by
// position and by resource id. CreateIconBar has to run first, since the other functions work on
// the windows it stores. PlaceIconBar then fits them to each new client size, and UpdateIconBar
// switches the last three between their two bitmaps and between enabled and disabled.
struct IconButton {
  const char* text;  // not drawn: the bitmap replaces it
  WORD id;
  WORD availableBitmap;
  WORD unavailableBitmap;  // 0: the button is always available
};

// Left to right.
const IconButton IconButtons[] = {
    {"?", CommandId::Help, BitmapId::Help, 0},
    {"Rstrt", CommandId::Restart, BitmapId::Restart, 0},
    {"Info", CommandId::Information, BitmapId::Information, 0},
    {"Rtrn", CommandId::Return, BitmapId::Return, BitmapId::ReturnGreyed},
    {"Prev", CommandId::Prev, BitmapId::Prev, BitmapId::PrevGreyed},
    {"Next", CommandId::Next, BitmapId::Next, BitmapId::NextGreyed},
};
constexpr int ButtonCount = sizeof IconButtons / sizeof IconButtons[0];
static_assert(ButtonCount == IconBarButtonCount, "the icon bar has six buttons");
// These are row numbers in IconButtons and have to follow any reordering there.
constexpr int ReturnPosition = 3, PrevPosition = 4, NextPosition = 5;

constexpr WORD FirstBitmap = BitmapId::FirstIconBar, LastBitmap = BitmapId::LastIconBar;
// Slot 0 holds FirstBitmap, so the ids in the table must lie between FirstBitmap and LastBitmap.
HBITMAP Bitmaps[LastBitmap - FirstBitmap + 1];
HWND ButtonWindows[ButtonCount];

HBITMAP BitmapFor(WORD resourceId) { return Bitmaps[resourceId - FirstBitmap]; }

// Pass false only for a button with an unavailableBitmap: a 0 there would index outside Bitmaps.
void ShowState(int position, bool available) {
  const IconButton& button = IconButtons[position];
  HBITMAP bitmap = BitmapFor(available ? button.availableBitmap : button.unavailableBitmap);
  HWND window = ButtonWindows[position];
  // Most pages leave a button as it was: setting it again would only repaint it.
  if (reinterpret_cast<HBITMAP>(SendMessageA(window, BM_GETIMAGE, IMAGE_BITMAP, 0)) != bitmap)
    SendMessageA(window, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  if ((IsWindowEnabled(window) != FALSE) != available) EnableWindow(window, available);
}

}  // namespace

void CreateIconBar(HWND mainWindow) {
  // Loaded before the buttons are created, because each gets its image straight away.
  for (WORD id = FirstBitmap; id <= LastBitmap; ++id)
    Bitmaps[id - FirstBitmap] = LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(id));
  RECT client = {};
  GetClientRect(mainWindow, &client);
  // The 6 here and in PlaceIconBar is ButtonCount written out; change them together.
  const int width = (client.right - client.left) / 6;
  for (int k = 0; k < ButtonCount; ++k) {
    const IconButton& button = IconButtons[k];
    ButtonWindows[k] =
        CreateWindowExA(0, "button", button.text, WS_CHILD | WS_VISIBLE | BS_BITMAP | BS_DEFPUSHBUTTON,
                        client.left + k * width, client.bottom - IconBarHeight, width, IconBarHeight, mainWindow,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(button.id)), ProgramInstance, nullptr);
    SendMessageA(ButtonWindows[k], BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(BitmapFor(button.availableBitmap)));
  }
}

void PlaceIconBar(int clientWidth, int clientHeight) {
  SetTextAreaSize(clientWidth, clientHeight);
  const int width = clientWidth / 6;
  const int y = clientHeight - IconBarHeight;
  for (int k = 0; k < ButtonCount; ++k) {
    // The last button takes what the division left over.
    const int w = k == ButtonCount - 1 ? clientWidth - k * width : width;
    MoveWindow(ButtonWindows[k], k * width, y, w, IconBarHeight, TRUE);
  }
}

// Next comes before Prev here, unlike on the bar; the compiler won't notice swapped arguments.
void UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable) {
  ShowState(ReturnPosition, returnAvailable);
  ShowState(NextPosition, nextAvailable);
  ShowState(PrevPosition, prevAvailable);
}

// ChildWindow in AccessiblePage.cpp passes positions outside the bar and relies on getting null.
HWND IconBarButton(int position) { return position >= 0 && position < ButtonCount ? ButtonWindows[position] : nullptr; }
