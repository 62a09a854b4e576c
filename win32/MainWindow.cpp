// The main window's class, its creation, and the window procedure that hands
// each message to the part of the reader that handles it.
#include "shell/PageCycle.h"
#include "win32/MainWindow.h"

#include "book/BookData.h"
#include "page/ButtonDraw.h"
#include "page/Fonts.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "platform/ResourceIds.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/StateSave.h"
#include "shell/Startup.h"
#include "win32/AccessiblePage.h"
#include "win32/GdiSurface.h"
#include "win32/IconBar.h"
#include "win32/IconBarWords.h"
#include "win32/PageWindows.h"
#include "win32/StateFileIo.h"

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;

namespace {

const WORD IconResource = IconId::Program;
const char MenuResource[] = "MENUTESSALY";

// A caption with system menu and minimize box, and a vertical scroll bar; no
// sizing border and no maximize box, so the page width never changes.
const DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VSCROLL;

// Posted after a paint that built a new page: the save runs once the click or
// key that changed the page has been handled, outside any paint, so a box
// about a failed save never opens inside one.
const UINT SaveProgressMessage = WM_APP + 1;
// Posted after a paint that built a new page, for screen readers: by the
// time it arrives the command that changed the page has set the focus.
const UINT AnnouncePageMessage = WM_APP + 2;

void OnDrawItem(const DRAWITEMSTRUCT& item) {
  GdiSurface surface(item.hDC);
  const PixelRect rect = {item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
  DrawChoiceButton(static_cast<int32_t>(item.CtlID), surface, rect);
}

void OnSizing(RECT& proposed) {
  PixelRect window = {proposed.left, proposed.top, proposed.right, proposed.bottom};
  LimitSizing(window);
  proposed = AsRect(window);
}

}  // namespace

void RegisterMainWindowClass(HINSTANCE instance) {
  ProgramInstance = instance;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IconResource));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = MenuResource;
  windowClass.lpszClassName = TheBook->info.windowClass;
  RegisterClassA(&windowClass);
}

HWND CreateMainWindow(int width, int height) {
  // The menu comes from the class.
  return CreateWindowExA(0, TheBook->info.windowClass, TheBook->info.title, MainWindowStyle, 20, 0, width, height,
                         nullptr, nullptr, ProgramInstance, nullptr);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RelayIconBarTip(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // CreateWindowExA has not returned yet: everything below needs the handle now.
      MainWindow = window;
      CreateIconBar(window);
      DescribeIconBar(window);
      CreatePageFonts();
      return 0;
    case WM_DESTROY:
      DestroyPageFonts();
      PostQuitMessage(0);
      return 0;
    case WM_SIZE: {
      const int width = LOWORD(lParam), height = HIWORD(lParam);
      PlaceIconBar(width, height);
      PlaceIconBarTips();
      OnSizeScroll(height);
      return 0;
    }
    case WM_PAINT: {
      const bool newPage = RebuildPending != 0;
      PaintPage();
      if (newPage) PostMessageA(window, AnnouncePageMessage, 0, 0);
      if (TakeSaveDue()) PostMessageA(window, SaveProgressMessage, 0, 0);
      return 0;
    }
    case AnnouncePageMessage: AnnouncePage(window); return 0;
    case WM_GETOBJECT: {
      LRESULT object = 0;
      if (AnswerPageObject(window, wParam, lParam, &object)) return object;
      break;
    }
    case SaveProgressMessage:
      // The new page's buttons are still waiting for their paints, which come
      // after posted messages: let them paint before the disk is flushed.
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      SaveStateFile();
      return 0;
    case WM_ENDSESSION:
      // Logoff or shutdown ends the process without WM_CLOSE: save as at a
      // normal exit. The window is not destroyed; the system ends the process.
      if (wParam) SaveAndCloseStateFile(false);
      return 0;
    case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); break;
    case WM_KEYDOWN:
      if (OnMainWindowKey(static_cast<int32_t>(wParam))) return 0;
      break;
    case WM_VSCROLL: OnVerticalScroll(LOWORD(wParam)); return 0;
    case WM_SIZING: OnSizing(*reinterpret_cast<RECT*>(lParam)); break;
    case WM_TIMER: OnOpeningTimer(); break;
    case WM_COMMAND: {
      // A control's own command: lParam is its window. An answer box sends
      // none; it says itself which it is.
      HWND outer = lParam != 0 ? SetClickedWindow(reinterpret_cast<HWND>(lParam)) : nullptr;
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      if (lParam != 0) SetClickedWindow(outer);
      // A clicked icon-bar button keeps the keyboard focus (or loses it when
      // the new page disables it), and the scroll keys would stop working.
      // Give it back to the main window unless the new page focused an answer box.
      // Only clicks: an answer box's own notifications (EN_SETFOCUS) come here too.
      const HWND focus = GetFocus();
      if (lParam != 0 && HIWORD(wParam) == BN_CLICKED &&
          (focus == nullptr || focus == reinterpret_cast<HWND>(lParam))) {
        SetFocus(window);
      }
      break;
    }
    default: break;
  }
  // WM_CLOSE included: the default handling destroys the window.
  return DefWindowProcA(window, message, wParam, lParam);
}
