// The page as screen readers see it: the main window's client answers
// WM_GETOBJECT with an accessible object whose children are the page's
// lines, headings, pictures and controls in reading order, then the icon bar.
#pragma once
#include <windows.h>

// WM_GETOBJECT of the main window: its client, and the window itself named
// like the client; false for other objects (the default handling answers).
bool AnswerPageObject(HWND mainWindow, WPARAM flags, LPARAM objectId, LRESULT* result);
// After a new page has been built and the focus has settled: tells screen
// readers that the page's children changed and where the reading starts.
void AnnouncePage(HWND mainWindow);
