// The main window: its class, its creation and its window procedure, and the
// program-wide handles that every Win32 part uses.
#pragma once
#include <windows.h>

extern HINSTANCE ProgramInstance;
extern HWND MainWindow;

void RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window at x 20, y 0 with the book's title; null on failure.
HWND CreateMainWindow(int width, int height);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
