// The icon bar: six bitmap buttons along the bottom edge of the main
// window's client area (help, Restart, Information, Return, Prev, Next).
#pragma once
#include <windows.h>

// WM_CREATE, before the page fonts: loads the nine bitmaps and creates the buttons.
void CreateIconBar(HWND mainWindow);
// WM_SIZE: the text area ends above the bar, and the bar spans the client width.
void PlaceIconBar(int clientWidth, int clientHeight);
// After every rebuild: Return, Next and Prev show whether they are available.
void UpdateIconBar(bool returnAvailable, bool nextAvailable, bool prevAvailable);
// The button at position 0 (help) to 5 (Next), left to right; null before the bar exists.
constexpr int IconBarButtonCount = 6;
HWND IconBarButton(int position);
