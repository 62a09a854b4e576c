// Steps on the reader's main window: finding it, checking its title, place
// and styles, sending it menu commands and keys, closing it.
#include <cstdio>
#include <cstring>

#include "tests/e2e/driver/ProbeClient.h"
#include "tests/e2e/driver/Steps.h"

namespace {

// Drives another process's window through Win32 calls and reports each outcome through Pass, Fail,
// Info or Did. StepFind stores the window in the shared Reader and its process id in
// ReaderProcessId, so it has to run before the steps that act on the window; StepExpectWindows
// needs just a class name. Menu commands, keys and the close request are posted to the window's
// queue and not sent. Title, rectangle and styles are read once, while focus, window counts and
// disappearance are polled with WaitFor because they change some time after the message that
// causes them.
struct StyleName {
  const char* name;
  DWORD bit;
};
const StyleName StyleNames[] = {
    {"caption", WS_CAPTION},
    {"sysmenu", WS_SYSMENU},
    {"minimizebox", WS_MINIMIZEBOX},
    {"maximizebox", WS_MAXIMIZEBOX},
    {"thickframe", WS_THICKFRAME},
    {"vscroll", WS_VSCROLL},
    {"hscroll", WS_HSCROLL},
    {"visible", WS_VISIBLE},
    {"disabled", WS_DISABLED},
    {"popup", WS_POPUP},
    {"child", WS_CHILD},
};
const StyleName ExStyleNames[] = {
    {"topmost", WS_EX_TOPMOST},
    {"toolwindow", WS_EX_TOOLWINDOW},
    {"appwindow", WS_EX_APPWINDOW},
};

// Checks "+a,-b,..." against `style`; names from `table`.
template <size_t Count>
bool CheckStyle(const char* step, const char* list, DWORD style, const StyleName (&table)[Count]) {
  // strtok writes terminators into the text it cuts, so it works on a copy, which holds at most
  // 255 characters of the list.
  char names[256];
  std::snprintf(names, sizeof names, "%s", list);
  for (char* name = std::strtok(names, ","); name != nullptr; name = std::strtok(nullptr, ",")) {
    // A name without a sign counts as "+": "caption" and "+caption" want the style set, "-caption"
    // wants it clear.
    const bool wantSet = name[0] != '-';
    if (name[0] == '+' || name[0] == '-') ++name;
    const StyleName* entry = nullptr;
    for (const StyleName& candidate : table)
      if (std::strcmp(candidate.name, name) == 0) entry = &candidate;
    if (entry == nullptr) return Fail("%s: unknown style %s", step, name);
    // A style can be more than one bit, so the whole mask must match. WS_CAPTION is 0x00C00000,
    // border plus dialog frame; a window with just the border gives 0x00800000 here and counts as
    // having no caption. The message names the state that was found, the opposite of the wanted
    // one.
    if (((style & entry->bit) == entry->bit) != wantSet)
      return Fail("%s: %s is %s (0x%08lx)", step, name, wantSet ? "clear" : "set", static_cast<unsigned long>(style));
  }
  return Pass("%s %s", step, list);
}

struct WindowCount {
  const char* className;
  int count;
};

// `data` points at a WindowCount on the stack of CountWindows, which is valid because EnumWindows
// returns after its last callback. Returning TRUE keeps the enumeration going; FALSE would end the
// count early.
BOOL CALLBACK CountWindow(HWND window, LPARAM data) {
  auto* counting = reinterpret_cast<WindowCount*>(data);
  char className[256] = "";
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, counting->className) == 0) ++counting->count;
  return TRUE;
}

// EnumWindows visits top-level windows, hidden ones included, so child controls of the class are
// not counted.
int CountWindows(const char* className) {
  WindowCount counting = {className, 0};
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&counting));
  return counting.count;
}

}  // namespace

bool StepFind(char** args) {
  const char* className = args[1];
  // Reader is overwritten on each poll, so a window that exists but is still hidden keeps the wait
  // going. After a timeout Reader holds the last lookup's result, which may be null.
  const bool found = WaitFor(Number(args[2]), [className] {
    Reader = FindWindowA(className, nullptr);
    return Reader != nullptr && IsWindowVisible(Reader);
  });
  if (!found) return Fail("find: no visible window of class %s", className);
  GetWindowThreadProcessId(Reader, &ReaderProcessId);
  // A missing probe does not fail the step, since steps that use plain window messages work
  // without it.
  if (!ProbeAttach(Reader)) Info("probe: not loaded; text, scroll and sound steps will fail");
  return Pass("find %s", className);
}

bool StepInfo(char** /*args*/) {
  if (!NeedReader("info")) return false;
  char title[256] = "";
  GetWindowTextA(Reader, title, sizeof title);
  RECT r = {};
  GetWindowRect(Reader, &r);
  Info("window title \"%s\" rect %ld %ld %ld %ld style 0x%08lx exstyle 0x%08lx", title, r.left, r.top, r.right - r.left,
       r.bottom - r.top, static_cast<unsigned long>(GetWindowLongA(Reader, GWL_STYLE)),
       static_cast<unsigned long>(GetWindowLongA(Reader, GWL_EXSTYLE)));
  return true;
}

bool StepExpectTitle(char** args) {
  if (!NeedReader("expect-title")) return false;
  char title[256] = "";
  GetWindowTextA(Reader, title, sizeof title);
  // The comparison is exact, including case and spaces, on at most 255 characters of the title.
  if (std::strcmp(title, args[1]) != 0) return Fail("expect-title: \"%s\", expected \"%s\"", title, args[1]);
  return Pass("expect-title \"%s\"", title);
}

bool StepExpectRect(char** args) {
  if (!NeedReader("expect-rect")) return false;
  RECT r = {};
  GetWindowRect(Reader, &r);
  // The script gives position and size, while GetWindowRect gives screen edges with right and
  // bottom exclusive. Edges 100 and 740 therefore mean a width of 640.
  const long x = Number(args[1]), y = Number(args[2]), w = Number(args[3]), h = Number(args[4]);
  if (r.left != x || r.top != y || r.right - r.left != w || r.bottom - r.top != h)
    return Fail("expect-rect: %ld %ld %ld %ld, expected %ld %ld %ld %ld", r.left, r.top, r.right - r.left,
                r.bottom - r.top, x, y, w, h);
  return Pass("expect-rect %ld %ld %ld %ld", x, y, w, h);
}

bool StepExpectStyle(char** args) {
  if (!NeedReader("expect-style")) return false;
  return CheckStyle("expect-style", args[1], static_cast<DWORD>(GetWindowLongA(Reader, GWL_STYLE)), StyleNames);
}

bool StepExpectExStyle(char** args) {
  if (!NeedReader("expect-exstyle")) return false;
  return CheckStyle("expect-exstyle", args[1], static_cast<DWORD>(GetWindowLongA(Reader, GWL_EXSTYLE)), ExStyleNames);
}

bool StepExpectWindows(char** args) {
  const long wanted = Number(args[2]);
  int count = 0;
  // The lambda stores each count outside itself, so the failure message can show the last one
  // seen.
  if (!WaitFor(WaitLimit, [&] { return (count = CountWindows(args[1])) == wanted; }))
    return Fail("expect-windows: %d top-level windows of class %s, expected %ld", count, args[1], wanted);
  return Pass("expect-windows %s %ld", args[1], wanted);
}

bool StepClose(char** /*args*/) {
  if (!NeedReader("close")) return false;
  // Success means that the message was queued, not that the window has closed; StepWaitGone checks
  // that.
  if (!PostMessageA(Reader, WM_CLOSE, 0, 0)) return Fail("close: PostMessageA failed");
  Did("close");
  return true;
}

bool StepWaitGone(char** args) {
  // The wanted end state is a dead handle, so this asks just whether find ever stored one. Reader
  // keeps its value afterwards.
  if (Reader == nullptr) return Fail("wait-gone: no window (run find first)");
  if (!WaitFor(Number(args[1]), [] { return !IsWindow(Reader); })) return Fail("wait-gone: window still there");
  return Pass("wait-gone");
}

bool StepMenuCommand(char** args) {
  if (!NeedReader("menu")) return false;
  // The id travels in the low word of wParam, so it is cut to 16 bits; the zero high word marks
  // the command as coming from a menu.
  const long id = Number(args[1]);
  // Posted: the command may open a modal box, which would block a sender.
  PostMessageA(Reader, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  Settle();
  Did("menu %ld", id);
  return true;
}

namespace {

// The window with the keyboard focus on the reader's thread, or null.
HWND FocusWindow() {
  GUITHREADINFO info = {};
  // GetGUIThreadInfo fails unless the size is filled in first.
  info.cbSize = sizeof info;
  // GetFocus sees just the calling thread's input queue, so the focus of another process has to be
  // read through its thread id.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(Reader, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// "main", "none", or the focused control's id.
void DescribeFocus(HWND focus, char* out, size_t size) {
  if (focus == nullptr)
    std::snprintf(out, size, "none");
  else if (focus == Reader)
    std::snprintf(out, size, "main");
  else
    std::snprintf(out, size, "%d", GetDlgCtrlID(focus));
}

}  // namespace

bool StepExpectFocus(char** args) {
  if (!NeedReader("expect-focus")) return false;
  char focus[32] = "";
  // `focus` is rewritten on each poll, so a failure names the place where the focus was last seen.
  if (!WaitFor(WaitLimit, [&] {
        DescribeFocus(FocusWindow(), focus, sizeof focus);
        return std::strcmp(focus, args[1]) == 0;
      }))
    return Fail("expect-focus: the focus is on %s, expected %s", focus, args[1]);
  return Pass("expect-focus %s", args[1]);
}

bool StepPress(char** args) {
  if (!NeedReader("press")) return false;
  const int key = VirtualKeyByName(args[1]);
  if (key < 0) return Fail("press: unknown key %s", args[1]);
  // A key goes where the keyboard focus is; with none, nowhere.
  HWND focus = FocusWindow();
  char where[32] = "";
  // The focus is described before the key is posted, because the key itself may move it and the
  // report should name the receiver.
  DescribeFocus(focus, where, sizeof where);
  if (focus != nullptr) PostKey(focus, key);
  Settle();
  Did("press %s (focus on %s)", args[1], where);
  return true;
}

// Unlike StepPress, this posts to the main window wherever the focus is.
bool StepKey(char** args) {
  if (!NeedReader("key")) return false;
  const int key = VirtualKeyByName(args[1]);
  if (key < 0) return Fail("key: unknown key %s", args[1]);
  PostKey(Reader, key);
  Settle();
  Did("key %s", args[1]);
  return true;
}
