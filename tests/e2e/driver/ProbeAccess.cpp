// Walks the reader's accessible objects from inside the reader, the way a
// screen reader does from outside: AccessibleObjectFromWindow on the main
// window's client, then its children with AccessibleChildren.
#include "tests/e2e/driver/ProbeAccess.h"

#include <commctrl.h>
#include <oleacc.h>

#include <cstdarg>
#include <cstdio>

#include "tests/e2e/driver/ProbeShared.h"

namespace {

constexpr int MaxChildren = 600;

// Appends to a fixed buffer; what does not fit is dropped.
struct Out {
  char* at;
  int left;
  void Add(const char* format, ...) {
    if (left <= 1) return;
    va_list list;
    va_start(list, format);
    const int written = std::vsnprintf(at, static_cast<size_t>(left), format, list);
    va_end(list);
    if (written < 0) return;
    const int used = written < left - 1 ? written : left - 1;
    at += used;
    left -= used;
  }
};

// A BSTR as ANSI text; "" for none.
void Ansi(BSTR text, char* out, int size) {
  out[0] = '\0';
  if (text != nullptr) WideCharToMultiByte(CP_ACP, 0, text, -1, out, size, nullptr, nullptr);
  out[size - 1] = '\0';
  for (char* c = out; *c != '\0'; ++c)
    if (*c == '\n' || *c == '\r' || *c == ProbeFieldSeparator) *c = ' ';
}

const char* RoleName(const VARIANT& role, char* buffer, int size) {
  if (role.vt != VT_I4) return "none";
  switch (role.lVal) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_STATICTEXT: return "text";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_PUSHBUTTON: return "button";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbox";
    case ROLE_SYSTEM_TEXT: return "edit";
    case ROLE_SYSTEM_MENUBAR: return "menubar";
    case ROLE_SYSTEM_MENUITEM: return "menuitem";
    default: std::snprintf(buffer, static_cast<size_t>(size), "role%ld", role.lVal); return buffer;
  }
}

// The fields of one object (or of a simple element of `object`).
void Describe(IAccessible* object, LONG childId, Out& out) {
  VARIANT child;
  child.vt = VT_I4;
  child.lVal = childId;
  BSTR text = nullptr;
  char name[2000], value[300], description[100], roleBuffer[16];
  object->get_accName(child, &text);
  Ansi(text, name, sizeof name);
  SysFreeString(text);
  text = nullptr;
  object->get_accValue(child, &text);
  Ansi(text, value, sizeof value);
  SysFreeString(text);
  text = nullptr;
  object->get_accDescription(child, &text);
  Ansi(text, description, sizeof description);
  SysFreeString(text);
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  object->get_accRole(child, &role);
  object->get_accState(child, &state);
  const char s = ProbeFieldSeparator;
  out.Add("%s%c%s%c%s%c0x%lx%c%s", RoleName(role, roleBuffer, sizeof roleBuffer), s, name, s, value, s,
          state.vt == VT_I4 ? state.lVal : 0L, s, description);
  VariantClear(&role);
  VariantClear(&state);
}

// The name a control's own object gives, as a screen reader gets it for an
// event on that window.
void OwnName(HWND window, char* out, int size) {
  out[0] = '\0';
  IAccessible* object = nullptr;
  if (window == nullptr || FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                             __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
    return;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  object->get_accName(self, &name);
  Ansi(name, out, size);
  SysFreeString(name);
  object->Release();
}

void DescribeChildren(IAccessible* client, Out& out) {
  static VARIANT children[MaxChildren];
  LONG count = 0;
  if (FAILED(AccessibleChildren(client, 0, MaxChildren, children, &count))) return;
  const char s = ProbeFieldSeparator;
  for (LONG i = 0; i < count; ++i) {
    VARIANT& child = children[i];
    out.Add("child%c%ld%c", s, i + 1, s);
    IAccessible* object = nullptr;
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
        SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
      HWND window = nullptr;
      WindowFromAccessibleObject(object, &window);
      Describe(object, CHILDID_SELF, out);
      char own[300] = "";
      OwnName(window, own, sizeof own);
      out.Add("%c%d%c%s\n", s, window != nullptr ? GetDlgCtrlID(window) : -1, s, own);
      object->Release();
    } else if (child.vt == VT_I4) {
      Describe(client, child.lVal, out);
      out.Add("%c-%c\n", s, s);
    } else {
      out.Add("none%c%c%c0%c%c-%c\n", s, s, s, s, s, s);
    }
    VariantClear(&child);
  }
}

BOOL CALLBACK DescribeTips(HWND window, LPARAM data) {
  char className[64];
  if (GetClassNameA(window, className, sizeof className) == 0 || lstrcmpiA(className, TOOLTIPS_CLASSA) != 0)
    return TRUE;
  Out& out = *reinterpret_cast<Out*>(data);
  const LRESULT tools = SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0);
  for (LRESULT k = 0; k < tools; ++k) {
    char text[200] = "";
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.lpszText = text;
    if (!SendMessageA(window, TTM_ENUMTOOLSA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&tool))) continue;
    // A tool on a window names its control id; a tool on a place of the
    // main window is shown as "place" and its own id.
    if (tool.uFlags & TTF_IDISHWND)
      out.Add("tip%c%d%c%s\n", ProbeFieldSeparator, GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId)), ProbeFieldSeparator,
              text);
    else
      out.Add("tip%cplace%u%c%s\n", ProbeFieldSeparator, static_cast<unsigned>(tool.uId), ProbeFieldSeparator, text);
  }
  return TRUE;
}

// The menu bar as screen readers hear it: each item's name and shortcut.
void DescribeMenu(HWND window, Out& out) {
  IAccessible* menu = nullptr;
  const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_MENU), __uuidof(IAccessible),
                                                    reinterpret_cast<void**>(&menu));
  out.Add("menu%c0x%08lx\n", ProbeFieldSeparator, static_cast<unsigned long>(result));
  if (FAILED(result) || menu == nullptr) return;
  LONG count = 0;
  menu->get_accChildCount(&count);
  for (LONG i = 1; i <= count; ++i) {
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = i;
    BSTR name = nullptr, shortcut = nullptr;
    menu->get_accName(child, &name);
    menu->get_accKeyboardShortcut(child, &shortcut);
    char nameText[200], shortcutText[50];
    Ansi(name, nameText, sizeof nameText);
    Ansi(shortcut, shortcutText, sizeof shortcutText);
    SysFreeString(name);
    SysFreeString(shortcut);
    out.Add("menu%c%s%c%s\n", ProbeFieldSeparator, nameText, ProbeFieldSeparator, shortcutText);
  }
  menu->Release();
}

}  // namespace

void DescribeAccessibleTree(HWND window, char* buffer, int size) {
  Out out{buffer, size};
  buffer[0] = '\0';
  IAccessible* client = nullptr;
  const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                    reinterpret_cast<void**>(&client));
  if (FAILED(result) || client == nullptr) {
    out.Add("error%c0x%08lx\n", ProbeFieldSeparator, static_cast<unsigned long>(result));
    return;
  }
  LONG count = 0;
  client->get_accChildCount(&count);
  out.Add("client%c", ProbeFieldSeparator);
  Describe(client, CHILDID_SELF, out);
  out.Add("%c%ld\n", ProbeFieldSeparator, count);
  DescribeChildren(client, out);
  client->Release();
  IAccessible* whole = nullptr;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&whole))) &&
      whole != nullptr) {
    out.Add("window%c", ProbeFieldSeparator);
    Describe(whole, CHILDID_SELF, out);
    out.Add("\n");
    whole->Release();
  }
  EnumThreadWindows(GetCurrentThreadId(), DescribeTips, reinterpret_cast<LPARAM>(&out));
  DescribeMenu(window, out);
}

void DescribeWinEvent(DWORD event, HWND window, LONG object, LONG child, char* out, int size) {
  const char* name = event == EVENT_OBJECT_REORDER ? "reorder" : event == EVENT_OBJECT_FOCUS ? "focus" : "other";
  char who[16];
  if (window != nullptr && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0)
    std::snprintf(who, sizeof who, "%d", GetDlgCtrlID(window));
  else
    std::snprintf(who, sizeof who, "main");
  const char* what = object == OBJID_CLIENT ? "client" : object == OBJID_WINDOW ? "window" : "other";
  std::snprintf(out, static_cast<size_t>(size), "%s %s %s %ld\n", name, who, what, child);
}
