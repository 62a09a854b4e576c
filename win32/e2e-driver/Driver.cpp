// Test driver for the end-to-end tests: runs a list of steps against the
// reader's main window from a second process, so that one Wine start carries
// a whole check. Each step prints "ok ..." or "FAIL ..."; the first failure
// ends the run with exit code 1 (2 for a malformed step list).
//
//   find CLASS MS            wait up to MS ms for a visible top-level window of CLASS
//   expect-title TEXT        the window's title is exactly TEXT
//   expect-rect X Y W H      its screen rectangle
//   expect-style +a,-b,...   style bits set (+) or clear (-); names in StyleNames
//   info                     print title, rectangle and style
//   close                    post WM_CLOSE
//   wait-gone MS             wait up to MS ms until the window no longer exists
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct StyleName { const char* name; DWORD bit; };
const StyleName StyleNames[] = {
    {"caption", WS_CAPTION},         {"sysmenu", WS_SYSMENU},   {"minimizebox", WS_MINIMIZEBOX},
    {"maximizebox", WS_MAXIMIZEBOX}, {"thickframe", WS_THICKFRAME}, {"vscroll", WS_VSCROLL},
    {"hscroll", WS_HSCROLL},         {"visible", WS_VISIBLE},   {"disabled", WS_DISABLED},
    {"popup", WS_POPUP},             {"child", WS_CHILD},
};

HWND Current = nullptr;

bool Fail(const char* step, const char* reason) {
  std::printf("FAIL %s: %s\n", step, reason);
  return false;
}

// Polls `done` every 20 ms until it holds or `milliseconds` have passed.
template <typename Condition>
bool WaitFor(long milliseconds, Condition done) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (static_cast<long>(GetTickCount() - start) >= milliseconds) return false;
    Sleep(20);
  }
}

bool NeedWindow(const char* step) {
  if (Current != nullptr && IsWindow(Current)) return true;
  return Fail(step, "no window (run find first)");
}

void Describe(char* out, size_t size) {
  char title[256] = "";
  GetWindowTextA(Current, title, sizeof title);
  RECT r = {};
  GetWindowRect(Current, &r);
  std::snprintf(out, size, "title \"%s\" rect %ld %ld %ld %ld style 0x%08lx", title, r.left, r.top,
                r.right - r.left, r.bottom - r.top, static_cast<unsigned long>(GetWindowLongA(Current, GWL_STYLE)));
}

bool Find(const char* className, long milliseconds) {
  const bool found = WaitFor(milliseconds, [className] {
    Current = FindWindowA(className, nullptr);
    return Current != nullptr && IsWindowVisible(Current);
  });
  if (!found) return Fail("find", className);
  std::printf("ok find %s\n", className);
  return true;
}

bool ExpectTitle(const char* expected) {
  if (!NeedWindow("expect-title")) return false;
  char title[256] = "";
  GetWindowTextA(Current, title, sizeof title);
  if (std::strcmp(title, expected) != 0) {
    std::printf("FAIL expect-title: \"%s\", expected \"%s\"\n", title, expected);
    return false;
  }
  std::printf("ok expect-title \"%s\"\n", title);
  return true;
}

bool ExpectRect(long x, long y, long w, long h) {
  if (!NeedWindow("expect-rect")) return false;
  RECT r = {};
  GetWindowRect(Current, &r);
  if (r.left != x || r.top != y || r.right - r.left != w || r.bottom - r.top != h) {
    std::printf("FAIL expect-rect: %ld %ld %ld %ld, expected %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left,
                r.bottom - r.top, x, y, w, h);
    return false;
  }
  std::printf("ok expect-rect %ld %ld %ld %ld\n", x, y, w, h);
  return true;
}

bool ExpectStyle(const char* list) {
  if (!NeedWindow("expect-style")) return false;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(Current, GWL_STYLE));
  char names[256];
  std::snprintf(names, sizeof names, "%s", list);
  for (char* name = std::strtok(names, ","); name != nullptr; name = std::strtok(nullptr, ",")) {
    const bool wantSet = name[0] != '-';
    if (name[0] == '+' || name[0] == '-') ++name;
    const StyleName* entry = nullptr;
    for (const StyleName& candidate : StyleNames)
      if (std::strcmp(candidate.name, name) == 0) entry = &candidate;
    if (entry == nullptr) return Fail("expect-style", name);
    if (((style & entry->bit) == entry->bit) != wantSet) {
      std::printf("FAIL expect-style: %s is %s (style 0x%08lx)\n", name, wantSet ? "clear" : "set",
                  static_cast<unsigned long>(style));
      return false;
    }
  }
  std::printf("ok expect-style %s\n", list);
  return true;
}

bool Close() {
  if (!NeedWindow("close")) return false;
  if (!PostMessageA(Current, WM_CLOSE, 0, 0)) return Fail("close", "PostMessageA failed");
  std::printf("ok close\n");
  return true;
}

bool WaitGone(long milliseconds) {
  if (Current == nullptr) return Fail("wait-gone", "no window (run find first)");
  if (!WaitFor(milliseconds, [] { return !IsWindow(Current); })) return Fail("wait-gone", "window still there");
  std::printf("ok wait-gone\n");
  return true;
}

// Runs the step at argv[*at], advancing *at past its arguments.
// Returns 1 on success, 0 on a failed check, -1 on a malformed step.
int RunStep(int argc, char** argv, int* at) {
  const char* step = argv[*at];
  auto args = [&](int count) { return *at + count < argc; };
  auto arg = [&](int n) { return argv[*at + n]; };
  auto number = [&](int n) { return std::strtol(arg(n), nullptr, 0); };
  int used = 0;
  bool ok = false;
  if (std::strcmp(step, "find") == 0 && args(2)) {
    used = 2;
    ok = Find(arg(1), number(2));
  } else if (std::strcmp(step, "expect-title") == 0 && args(1)) {
    used = 1;
    ok = ExpectTitle(arg(1));
  } else if (std::strcmp(step, "expect-rect") == 0 && args(4)) {
    used = 4;
    ok = ExpectRect(number(1), number(2), number(3), number(4));
  } else if (std::strcmp(step, "expect-style") == 0 && args(1)) {
    used = 1;
    ok = ExpectStyle(arg(1));
  } else if (std::strcmp(step, "info") == 0) {
    ok = NeedWindow("info");
    if (ok) {
      char text[400];
      Describe(text, sizeof text);
      std::printf("ok info %s\n", text);
    }
  } else if (std::strcmp(step, "close") == 0) {
    ok = Close();
  } else if (std::strcmp(step, "wait-gone") == 0 && args(1)) {
    used = 1;
    ok = WaitGone(number(1));
  } else {
    std::printf("FAIL unknown step or missing arguments: %s\n", step);
    return -1;
  }
  *at += used + 1;
  return ok ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  for (int at = 1; at < argc;) {
    const int result = RunStep(argc, argv, &at);
    if (result < 0) return 2;
    if (result == 0) return 1;
  }
  return 0;
}
