// The program's entry point: registers the main window class, opens the main
// window and runs the message loop until the window is closed.
#include <windows.h>

#include "win32/MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
  RegisterMainWindowClass(instance);
  // Without a window nothing could ever end the message loop.
  if (CreateMainWindow() == nullptr) return 1;
  ShowWindow(MainWindow, showCommand);
  UpdateWindow(MainWindow);

  MSG message = {};
  BOOL result;
  // GetMessageA gives -1 on an error: end the loop then rather than spin on it.
  while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // WM_QUIT carries the exit code: 0 after a normal close.
  return result == 0 ? static_cast<int>(message.wParam) : 1;
}
