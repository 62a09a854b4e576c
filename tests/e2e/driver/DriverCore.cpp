// Result lines, polling and small helpers shared by the driver's steps.
#include "tests/e2e/driver/DriverCore.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/driver/ProbeClient.h"

HWND Reader = nullptr;
DWORD ReaderProcessId = 0;
long WaitLimit = 3000;

namespace {

void Line(const char* prefix, const char* format, va_list list) {
  std::fputs(prefix, stdout);
  std::vprintf(format, list);
  std::fputc('\n', stdout);
}

}  // namespace

bool Pass(const char* format, ...) {
  va_list list;
  va_start(list, format);
  Line("ok ", format, list);
  va_end(list);
  return true;
}

void Did(const char* format, ...) {
  va_list list;
  va_start(list, format);
  Line("do ", format, list);
  va_end(list);
}

void Info(const char* format, ...) {
  va_list list;
  va_start(list, format);
  Line("info ", format, list);
  va_end(list);
}

bool Fail(const char* format, ...) {
  va_list list;
  va_start(list, format);
  Line("FAIL ", format, list);
  va_end(list);
  return false;
}

// A non-null handle is not enough: IsWindow also turns away a window that has since been
// destroyed.
bool NeedReader(const char* step) {
  if (Reader != nullptr && IsWindow(Reader)) return true;
  return Fail("%s: no reader window (run find first)", step);
}

// Base 0 accepts hex, so "0x10" gives 16, but a leading zero means octal and "010" gives 8. Text
// that is no number gives 0.
long Number(const char* text) { return std::strtol(text, nullptr, 0); }

// The tick count wraps after about 49.7 days, so callers subtract as uint32_t: from 0xFFFFFFF0 to
// 0x10 is still 32 ms.
uint32_t Now() { return GetTickCount(); }

void WindowsPath(const char* path, char* out, size_t size) {
  if (path[0] == '/')
    std::snprintf(out, size, "Z:%s", path);
  else
    std::snprintf(out, size, "%s", path);
  // Runs after both branches: "/tmp/x" ends as "Z:\tmp\x", and a relative "a/b" becomes "a\b".
  for (char* c = out; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
}

void Settle() {
  if (!ProbeAttached()) {
    // Without the probe there is no way to see the reader's queue: give it time.
    Sleep(150);
    return;
  }
  // Nothing is returned, so a timeout is only reported and the calling step goes on.
  if (!ProbeSettle(5000)) Info("the reader did not settle within 5 s");
}

namespace {

// TRUE moves on to the next top-level window and FALSE ends the search, so the first match wins
// and the caller's handle stays null without one.
BOOL CALLBACK TakeBox(HWND window, LPARAM result) {
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (ReaderProcessId != 0 && processId != ReaderProcessId) return TRUE;
  // The box exists before its controls do; a click before then is lost.
  if (FindWindowExA(window, nullptr, "Button", nullptr) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

}  // namespace

HWND FindReaderBox() {
  HWND box = nullptr;
  EnumWindows(TakeBox, reinterpret_cast<LPARAM>(&box));
  return box;
}

namespace {

struct KeyName {
  const char* name;
  int key;
};
const KeyName KeyNames[] = {
    {"pgdn", VK_NEXT},     {"pgup", VK_PRIOR}, {"end", VK_END},       {"home", VK_HOME},
    {"up", VK_UP},         {"down", VK_DOWN},  {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"return", VK_RETURN}, {"tab", VK_TAB},    {"escape", VK_ESCAPE},
};

}  // namespace

int VirtualKeyByName(const char* name) {
  for (const KeyName& entry : KeyNames)
    if (std::strcmp(entry.name, name) == 0) return entry.key;
  return -1;
}

void PostKey(HWND window, int key) {
  // The low word of lParam is the repeat count (1) and the scan code starts at bit 16. Key-up also
  // sets bit 30 (key was down) and bit 31 (being released): Return, scan code 0x1C, posts
  // 0x001C0001 and then 0xC01C0001.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), scan | 1);
  PostMessageA(window, WM_KEYUP, static_cast<WPARAM>(key), scan | 1 | (1L << 30) | (1L << 31));
}
