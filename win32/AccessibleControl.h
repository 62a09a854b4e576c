// The accessible objects of the controls on the page and in the icon bar:
// the system's own object of each control window, with the name a screen
// reader hears replaced where the window text says nothing useful (choice
// buttons are drawn and have no text; the icon bar's texts are short forms).
#pragma once
#include <windows.h>

#include <oleacc.h>

#include <cstdint>

// COM on the reader's thread, which the accessible objects are marshalled
// through; started once, on the first request.
void StartAccessibility();
// True once a client has asked for an accessible object, or while the
// system says a screen reader runs.
bool AccessibilityInUse();

// The system's accessible object of `control`, named `name` (ANSI; nullptr
// or "" keeps the system's name). A control `onPage` that the layout hid
// because it is scrolled out of view reads as off-screen, not invisible.
// On success *object holds one reference.
HRESULT NamedControlObject(HWND control, const char* name, bool onPage, IAccessible** object);

// The system's object of a whole window (its frame, caption and client),
// named `name`.
HRESULT NamedWindowObject(HWND window, const char* name, IAccessible** object);

// Writes the name of `control` into out (NUL-terminated); 0 for none.
using ControlNamer = int32_t (*)(HWND control, char* out, int32_t size);
// From now on `control` answers WM_GETOBJECT for its client with the object
// above, named by `namer` at the time of asking. Naming a control again only
// changes its namer.
void NameControl(HWND control, ControlNamer namer, bool onPage);

// ANSI text as a BSTR; nullptr when it is empty or on failure.
BSTR AnsiBstr(const char* text);
