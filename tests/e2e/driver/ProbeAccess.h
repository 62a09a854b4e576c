// The probe's view of the reader through Microsoft Active Accessibility, as
// a screen reader has it. It runs on the reader's own thread: under Wine 8
// another process gets E_NOINTERFACE from AccessibleObjectFromWindow.
#pragma once
#include <windows.h>

// Writes the accessible tree of `window`'s client into out (NUL-terminated,
// cut to size), one line per object, fields separated by ProbeFieldSeparator:
//   client  role name state childcount
//   child   index role name value state description control-id own-name
//           (own-name: the name the control's window itself answers with)
//   window  role name value state description (the window's own object)
//   tip     control-id text        (the tooltips of the reader's thread)
//   menu    result [name shortcut] (the menu bar's object and its items)
void DescribeAccessibleTree(HWND window, char* out, int size);

// One win event as a line: "reorder|focus who object child" with who `main`
// or a control id.
void DescribeWinEvent(DWORD event, HWND window, LONG object, LONG child, char* out, int size);
