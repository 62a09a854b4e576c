// Keeping the page's control windows across rebuilds. Creating and
// destroying a child window is the dearest thing a page turn does, and each
// move or show of a window costs a round trip to the system; so the windows
// are reused by kind and placed once, after the first paint's layout has
// found their places.
#include "win32/PageWindows.h"

#include <climits>

#include "book/Limits.h"

namespace {

constexpr int MaxWindows = 2 * Limits::ControlTableSize;  // answer boxes and buttons
// Windows created during a turn come after all others among the main
// window's children; their ranks count on from here.
constexpr int CreatedRank = MaxWindows;

struct PageWindow {
  HWND window;
  ControlKind kind;
  int x, y, width, height;  // where the page wants it
  bool shown;               // whether the page wants it visible
  int atX, atY, atW, atH;   // where it is
  int rank;                 // its place among the children before the turn
};

struct PageWindowsState {
  PageWindow page[MaxWindows] = {};  // the page's windows, in the order the page made them
  int pageCount = 0;
  PageWindow kept[MaxWindows] = {};  // the previous page's, waiting to be taken
  int keptCount = 0;
  bool holding = false;
  bool placesUnknown = false;  // scrolled during the turn
  HWND focus = nullptr;        // where the layout put the focus during the turn
  HWND clicked = nullptr;      // the control whose click is being handled: never handed on
  int created = 0;             // windows created during the turn
};
PageWindowsState Windows;

PageWindow* Find(HWND window) {
  for (int i = 0; i < Windows.pageCount; ++i)
    if (Windows.page[i].window == window) return &Windows.page[i];
  return nullptr;
}

void RemoveFromPage(PageWindow* entry) {
  const int at = static_cast<int>(entry - Windows.page);
  for (int i = at + 1; i < Windows.pageCount; ++i) Windows.page[i - 1] = Windows.page[i];
  --Windows.pageCount;
}

bool IsVisible(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// One SetWindowPos for all a window needs: its place, its visibility, and
// its place among its siblings after `previous` when the page's order asks.
void Place(PageWindow& entry, HWND previous, bool reorder) {
  UINT flags = SWP_NOACTIVATE | SWP_NOREDRAW;
  const bool move = Windows.placesUnknown || entry.x != entry.atX || entry.y != entry.atY || entry.width != entry.atW ||
                    entry.height != entry.atH;
  if (!move) flags |= SWP_NOMOVE | SWP_NOSIZE;
  const bool visible = IsVisible(entry.window);
  if (entry.shown != visible) flags |= entry.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  if (!reorder) flags |= SWP_NOZORDER;
  if (!move && entry.shown == visible && !reorder) return;
  SetWindowPos(entry.window, reorder ? previous : nullptr, entry.x, entry.y, entry.width, entry.height, flags);
  entry.atX = entry.x;
  entry.atY = entry.y;
  entry.atW = entry.width;
  entry.atH = entry.height;
}

}  // namespace

void HoldPageWindows() {
  Windows.holding = true;
  Windows.placesUnknown = false;
  Windows.focus = nullptr;
  Windows.created = 0;
  for (int i = 0; i < Windows.pageCount; ++i) Windows.page[i].rank = i;
}

bool HoldingPageWindows() { return Windows.holding; }

void ReleasePageWindows() {
  if (!Windows.holding) return;
  Windows.holding = false;
  // The page's order among the children is the order it made its windows in.
  // A window whose rank is below the one before it sits above it: move it.
  HWND previous = nullptr;
  int lastRank = -1;
  for (int i = 0; i < Windows.pageCount; ++i) {
    PageWindow& entry = Windows.page[i];
    const bool reorder = previous != nullptr && entry.rank <= lastRank;
    if (!reorder) lastRank = entry.rank;
    Place(entry, previous, reorder);
    previous = entry.window;
  }
  Windows.placesUnknown = false;
  for (int i = 0; i < Windows.keptCount; ++i) DestroyWindow(Windows.kept[i].window);
  Windows.keptCount = 0;
  if (Windows.focus != nullptr) SetFocus(Windows.focus);
  Windows.focus = nullptr;
}

HWND TakeKeptWindow(ControlKind kind) {
  for (int i = 0; i < Windows.keptCount; ++i) {
    if (Windows.kept[i].kind != kind || Windows.kept[i].window == Windows.clicked) continue;
    const PageWindow entry = Windows.kept[i];
    for (int k = i + 1; k < Windows.keptCount; ++k) Windows.kept[k - 1] = Windows.kept[k];
    --Windows.keptCount;
    if (Windows.pageCount < MaxWindows) {
      Windows.page[Windows.pageCount] = entry;
      ++Windows.pageCount;
    }
    return entry.window;
  }
  return nullptr;
}

void AddPageWindow(HWND window, ControlKind kind, int x, int y, int width, int height, bool shown) {
  PageWindow* entry = Find(window);
  if (entry == nullptr) {
    if (Windows.pageCount >= MaxWindows) return;
    entry = &Windows.page[Windows.pageCount++];
    entry->window = window;
    entry->atX = x;
    entry->atY = y;
    entry->atW = width;
    entry->atH = height;
    entry->rank = CreatedRank + Windows.created++;
  }
  entry->kind = kind;
  entry->x = x;
  entry->y = y;
  entry->width = width;
  entry->height = height;
  entry->shown = shown;
  if (!Windows.holding) Place(*entry, nullptr, false);
}

void ShowPageWindow(HWND window, bool show) {
  if (Windows.holding) {
    if (PageWindow* entry = Find(window)) {
      entry->shown = show;
      return;
    }
  }
  // Showing a shown window changes nothing, but still costs a round trip.
  if (IsVisible(window) != show) ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

void MovePageWindow(HWND window, int x, int y, int width, int height) {
  PageWindow* entry = Find(window);
  if (Windows.holding && entry != nullptr) {
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    return;
  }
  MoveWindow(window, x, y, width, height, FALSE);
  if (entry != nullptr) {
    entry->x = entry->atX = x;
    entry->y = entry->atY = y;
    entry->width = entry->atW = width;
    entry->height = entry->atH = height;
  }
}

void FocusPageWindow(HWND window) {
  if (Windows.holding) {
    Windows.focus = window;
    return;
  }
  SetFocus(window);
}

void DropPageWindow(HWND window) {
  PageWindow* entry = Find(window);
  if (Windows.holding && entry != nullptr && Windows.keptCount < MaxWindows) {
    Windows.kept[Windows.keptCount++] = *entry;
    RemoveFromPage(entry);
    return;
  }
  if (entry != nullptr) RemoveFromPage(entry);
  DestroyWindow(window);
}

void PageWindowsScrolled() {
  if (Windows.holding) {
    Windows.placesUnknown = true;
    return;
  }
  // ScrollWindowEx moved them all by the same amount; the next move sets them again.
  for (int i = 0; i < Windows.pageCount; ++i) Windows.page[i].atX = Windows.page[i].atY = INT_MIN;
}

HWND SetClickedWindow(HWND window) {
  HWND previous = Windows.clicked;
  Windows.clicked = window;
  return previous;
}
