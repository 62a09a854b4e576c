// The main window's class, creation and window procedure.
#include "win32/MainWindow.h"

const char MainWindowClass[] = "TSY7The_Glass_Harbor";
const char MainWindowTitle[] = "The Glass Harbour";

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;

namespace {

const int IconResource = 420;

// A caption with system menu and minimize box, and a vertical scroll bar; no
// sizing border and no maximize box, so the page width never changes.
const DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VSCROLL;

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
  windowClass.lpszClassName = MainWindowClass;
  RegisterClassA(&windowClass);
}

HWND CreateMainWindow() {
  // Integer percentages, truncating: 92 % of the screen height (at least
  // 320 pixels) and a width of 75 % of that height.
  int height = GetSystemMetrics(SM_CYSCREEN) * 92 / 100;
  if (height < 320) height = 320;
  const int width = height * 75 / 100;
  MainWindow = CreateWindowExA(0, MainWindowClass, MainWindowTitle, MainWindowStyle, 20, 0, width, height,
                               nullptr, nullptr, ProgramInstance, nullptr);
  return MainWindow;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // WM_CLOSE included: the default handling destroys the window.
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
