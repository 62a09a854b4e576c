// What every step of the driver shares: the reader window being driven, the
// wait limit, the result lines ("ok", "do", "info", "FAIL") and polling.
#pragma once
#include <windows.h>

#include <cstdint>

// The reader's main window once `find` has seen it, and its process.
extern HWND Reader;
extern DWORD ReaderProcessId;
// How long expectations poll before they fail, in milliseconds (`timeout`).
extern long WaitLimit;

// A step: args[0] is its name, args[1..] its arguments (the count is checked
// by the step table). Returns false when the run must stop.
using StepFunction = bool (*)(char** args);

// Result lines. Pass: a check held. Did: an action was done. Info: a report.
bool Pass(const char* format, ...);
void Did(const char* format, ...);
void Info(const char* format, ...);
bool Fail(const char* format, ...);

bool NeedReader(const char* step);
long Number(const char* text);
uint32_t Now();

// Polls `done` every 20 ms until it holds or `milliseconds` have passed.
template <typename Condition>
bool WaitFor(long milliseconds, Condition done) {
  const uint32_t start = Now();
  for (;;) {
    if (done()) return true;
    if (static_cast<long>(Now() - start) >= milliseconds) return false;
    Sleep(20);
  }
}

// A Unix path ("/tmp/x") as Wine's Z: drive sees it; other paths unchanged.
void WindowsPath(const char* path, char* out, size_t size);

// Keys by name: pgdn, pgup, end, home, up, down, left, right, return, tab,
// escape; -1 for another name.
int VirtualKeyByName(const char* name);
// Posts WM_KEYDOWN and WM_KEYUP of `key` to `window`, as the keyboard would.
void PostKey(HWND window, int key);

// A visible message box (#32770) with a button, of the reader's process (of
// any process before `find`), or null.
HWND FindReaderBox();

// After an action: waits until the reader has handled it (see ProbeClient).
void Settle();
