// The program's entry point: takes the state file (one reader at a time),
// resumes the reading position, opens the main window, runs the message loop
// and saves the state when the window is gone.
#include <windows.h>

#include "book/CompiledInBook.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "shell/Startup.h"
#include "win32/MainWindow.h"
#include "win32/StateFileIo.h"
#include "win32/Win32Platform.h"

namespace {

Win32Platform ThePlatform;

// The state file is held by a running reader: bring that one to the front.
void WakeRunningReader() {
  HWND running = FindWindowA(TheBook->info.windowClass, nullptr);
  if (running == nullptr) {
    MessageBoxA(nullptr, "I cannot the book?", nullptr, MB_OK);
    return;
  }
  SetActiveWindow(running);
  InvalidateRect(running, nullptr, TRUE);
  UpdateWindow(running);
  SetWindowPos(running, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

int RunMessageLoop() {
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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
  SetPlatform(&ThePlatform);
  UseBookAtStart(&CompiledInBook);
  if (!OpenAndLoadStateFile()) {
    WakeRunningReader();
    return 1;
  }
  ResumeAfterLoad();
  RegisterMainWindowClass(instance);

  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  PointSize = PointSizeForScreen(screenHeight);
  const WindowSize size = MainWindowSize(screenHeight);
  if (CreateMainWindow(size.width, size.height) == nullptr) {
    // Without a window nothing could ever end the message loop.
    SaveAndCloseStateFile(true);
    return 1;
  }
  RECT client = {};
  GetClientRect(MainWindow, &client);
  ClientRect = {client.left, client.top, client.right, client.bottom};
  ShowWindow(MainWindow, showCommand);
  UpdateWindow(MainWindow);

  const int exitCode = RunMessageLoop();
  SaveAndCloseStateFile(true);
  return exitCode;
}
