// The main window: its class, its creation with the size derived from the
// screen, and its window procedure.
#pragma once
#include <windows.h>

extern const char MainWindowClass[];  // also names the state file
extern const char MainWindowTitle[];

extern HINSTANCE ProgramInstance;
extern HWND MainWindow;

void RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window at x 20, y 0, sized from the screen height; null on failure.
HWND CreateMainWindow();
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
