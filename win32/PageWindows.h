// The windows behind the page's controls, kept from page to page: a rebuild
// hands the previous page's windows back here, the next page takes those of
// the kind it needs, and what the rebuild and the first paint's layout do to
// them is collected and done once, with one SetWindowPos a window, when the
// page is released after that paint. Outside a page turn every request goes
// to its window at once.
#pragma once
#include <windows.h>

enum class ControlKind { AnswerBox, ChoiceButton, CommandButton, PictureButton, CheckBox };

// Starts and ends a page turn.
void HoldPageWindows();
// Places every window of the page, gives the focus where the layout last put
// it and destroys the kept windows that the new page did not take.
void ReleasePageWindows();
bool HoldingPageWindows();

// A kept window of this kind, taken for the new page; nullptr when none is left.
HWND TakeKeptWindow(ControlKind kind);
// Records a window of the page, created or taken, wanted at this place and
// shown or hidden.
void AddPageWindow(HWND window, ControlKind kind, int x, int y, int width, int height, bool shown);

void ShowPageWindow(HWND window, bool show);
void MovePageWindow(HWND window, int x, int y, int width, int height);
void FocusPageWindow(HWND window);
// During a page turn the window is kept for the next page; otherwise destroyed.
void DropPageWindow(HWND window);
// The text area was scrolled with its children: where they are is no longer known here.
void PageWindowsScrolled();
// The control whose click or answer is being handled (nullptr when none).
// A turn it causes destroys its window instead of handing it on: input
// already queued for it, the second click of a double click for one, must
// find no window rather than a control of the next page. Returns the one
// set before, for a command handled inside another.
HWND SetClickedWindow(HWND window);
