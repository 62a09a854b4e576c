// The icon bar in words: each button's accessible name and its tooltip say
// what the button does ("Help", "Restart", "Information", "Return",
// "Previous", "Next"), while the window texts stay the short forms.
#pragma once
#include <windows.h>

#include <cstdint>

// WM_CREATE, once the icon bar exists: names its buttons for screen readers
// and gives them their tooltips.
void DescribeIconBar(HWND mainWindow);
// WM_SIZE, after the icon bar has moved: the tooltips follow its buttons.
void PlaceIconBarTips();
// The main window's mouse messages, for the tooltips over disabled buttons,
// whose mouse messages come to it.
void RelayIconBarTip(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An icon-bar button's name in words into out; 0 for another control.
int32_t IconButtonName(HWND control, char* out, int32_t size);
