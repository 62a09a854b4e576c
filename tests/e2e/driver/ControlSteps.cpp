// Steps on the reader's child controls: listing them, checking their state
// and place, clicking buttons, typing into answer boxes and pressing keys in
// them. A control is named by its id (icon bar 501, 502, 510 to 513; answer
// boxes from 4000; choice buttons from 5000), or by id and window text as
// "513/INSTRUCTIONS" where two controls share an id.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/ResourceIds.h"
#include "tests/e2e/driver/PageText.h"
#include "tests/e2e/driver/ProbeClient.h"
#include "tests/e2e/driver/Steps.h"

namespace {

// Each step finds a child of the reader's window by name, reads its state and compares it with the
// script's arguments. Checks are polled through WaitFor until they hold or time runs out, and the
// control is looked up afresh on each try because the reader may have replaced it. Steps that act
// first wait for a visible, enabled control, then send or post the input and call Settle before
// they report. This struct is the snapshot that the flag checks, the place check and the listing
// share.
struct ControlState {
  char className[64];
  char text[256];
  RECT rect;  // client coordinates of the main window
  bool visible, enabled;
  int checked;  // BM_GETCHECK for buttons, -1 for others
};

// The comparison ignores case, as window class names do. If the class cannot be read the name
// stays empty and matches nothing.
bool IsClass(HWND control, const char* name) {
  char className[64] = "";
  GetClassNameA(control, className, sizeof className);
  return lstrcmpiA(className, name) == 0;
}

// An edit control's text must be asked for with WM_GETTEXT across processes.
void ControlText(HWND control, char* out, int size) {
  // Emptied first, so a send that times out leaves an empty string and not stale text.
  out[0] = '\0';
  if (IsClass(control, "Edit")) {
    DWORD_PTR ignored = 0;
    // The timeout keeps a hung reader from blocking the driver for good.
    SendMessageTimeoutA(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out), SMTO_ABORTIFHUNG,
                        2000, &ignored);
  } else {
    GetWindowTextA(control, out, size);
  }
}

ControlState ReadControl(HWND control) {
  ControlState state = {};
  GetClassNameA(control, state.className, sizeof state.className);
  ControlText(control, state.text, sizeof state.text);
  GetWindowRect(control, &state.rect);
  // GetWindowRect gives screen coordinates. The rectangle is converted as two points, its corners,
  // so a control at 110,220 in a reader whose client area starts at 100,200 ends up at 10,20.
  MapWindowPoints(nullptr, Reader, reinterpret_cast<POINT*>(&state.rect), 2);
  state.visible = IsWindowVisible(control) != 0;
  state.enabled = IsWindowEnabled(control) != 0;
  state.checked = -1;
  // These low style bits name a button type only for the Button class; in other classes the same
  // bits mean something else, hence the class test below. Push buttons keep checked at -1, so
  // neither "checked" nor "unchecked" holds for them.
  const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  const bool checkBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                        type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (IsClass(control, "Button") && checkBox) {
    DWORD_PTR check = 0;
    if (SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &check))
      state.checked = static_cast<int>(check);
  }
  return state;
}

// Carries the search into the enumeration callback and the result back out. The text points into
// the step's argument and is not copied.
struct ControlQuery {
  long id;
  const char* text;  // null: any
  HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM data) {
  auto* query = reinterpret_cast<ControlQuery*>(data);
  // EnumChildWindows also visits children of children, so the parent is compared to keep to direct
  // children. Returning TRUE goes on to the next window; FALSE ends the search at the first match.
  if (GetParent(child) != Reader || GetDlgCtrlID(child) != query->id) return TRUE;
  if (query->text != nullptr) {
    char text[256] = "";
    GetWindowTextA(child, text, sizeof text);
    if (std::strcmp(text, query->text) != 0) return TRUE;
  }
  query->found = child;
  return FALSE;
}

// The control named by "ID" or "ID/TEXT", or null.
HWND Control(const char* name) {
  // With a null parent EnumChildWindows would walk the top-level windows of the desktop instead.
  if (Reader == nullptr) return nullptr;
  const char* slash = std::strchr(name, '/');
  // "513/INSTRUCTIONS" looks for id 513 with the text INSTRUCTIONS; "513" alone takes the first
  // control with that id. Number is handed the whole name, so it has to accept the slash after the
  // digits.
  ControlQuery query = {Number(name), slash != nullptr ? slash + 1 : nullptr, nullptr};
  EnumChildWindows(Reader, MatchControl, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Why the control does not match the comma list of flags, or "" when it does.
std::string Mismatch(HWND control, const char* flags) {
  // A missing control fails every list of flags, "hidden" included; a step that wants it absent is
  // expect-no-control.
  if (control == nullptr) return "no such control";
  const ControlState state = ReadControl(control);
  // strtok writes into the string it splits, so it works on a copy and the argument stays whole
  // for later tries and for the message.
  char list[256];
  std::snprintf(list, sizeof list, "%s", flags);
  std::string why;
  for (char* flag = std::strtok(list, ","); flag != nullptr; flag = std::strtok(nullptr, ",")) {
    bool holds = true;
    if (std::strcmp(flag, "visible") == 0)
      holds = state.visible;
    else if (std::strcmp(flag, "hidden") == 0)
      holds = !state.visible;
    else if (std::strcmp(flag, "enabled") == 0)
      holds = state.enabled;
    else if (std::strcmp(flag, "disabled") == 0)
      holds = !state.enabled;
    else if (std::strcmp(flag, "checked") == 0)
      holds = state.checked == BST_CHECKED;
    else if (std::strcmp(flag, "unchecked") == 0)
      holds = state.checked == BST_UNCHECKED;
    else if (std::strcmp(flag, "-") != 0)
      return std::string("unknown flag ") + flag;
    // All failed flags are collected: "visible,enabled" on a hidden, disabled control gives "not
    // visible, not enabled". The flag "-" asks only that the control exists.
    if (!holds) why += std::string(why.empty() ? "not " : ", not ") + flag;
  }
  return why;
}

// Both ends of the id range are included.
struct Counting {
  long low, high;
  int count;
};

BOOL CALLBACK CountChild(HWND child, LPARAM data) {
  auto* counting = reinterpret_cast<Counting*>(data);
  if (GetParent(child) != Reader) return TRUE;
  const long id = GetDlgCtrlID(child);
  if (id >= counting->low && id <= counting->high) ++counting->count;
  return TRUE;
}

BOOL CALLBACK ListChild(HWND child, LPARAM data) {
  if (GetParent(child) != Reader) return TRUE;
  // The map is keyed by id alone, so controls that share an id are listed with the same label.
  const auto* labels = reinterpret_cast<const std::map<int, std::string>*>(data);
  const int id = GetDlgCtrlID(child);
  const ControlState s = ReadControl(child);
  const auto label = labels->find(id);
  char checked[16] = "";
  if (s.checked >= 0) std::snprintf(checked, sizeof checked, " checked=%d", s.checked);
  Info("control %d %s \"%s\" at %ld,%ld size %ldx%ld %s %s%s%s%s%s", id, s.className, s.text, s.rect.left, s.rect.top,
       s.rect.right - s.rect.left, s.rect.bottom - s.rect.top, s.visible ? "visible" : "hidden",
       s.enabled ? "enabled" : "disabled", checked, label != labels->end() ? " label \"" : "",
       label != labels->end() ? label->second.c_str() : "", label != labels->end() ? "\"" : "");
  return TRUE;
}

// A control that a person could click or type into: there, visible, enabled.
HWND UsableControl(const char* step, const char* name) {
  HWND control = nullptr;
  std::string why;
  // The lambda stores both the control and the reason, so after a timeout the message tells what
  // was wrong on the last try. The failure is reported here, and callers that get null just return
  // false.
  if (!WaitFor(WaitLimit, [&] { return (why = Mismatch(control = Control(name), "visible,enabled")).empty(); })) {
    Fail("%s %s: %s", step, name, why.c_str());
    return nullptr;
  }
  return control;
}

}  // namespace

bool StepControls(char** /*args*/) {
  if (!NeedReader("controls")) return false;
  std::map<int, std::string> labels;
  std::string entries;
  // Labels are an extra taken from the probe's captured text. Without a probe or a capture the map
  // stays empty and the controls are listed without them.
  if (ProbeAttached() && ProbeCaptureText(&entries)) labels = ControlLabels(entries);
  EnumChildWindows(Reader, ListChild, reinterpret_cast<LPARAM>(&labels));
  return true;
}

bool StepExpectControl(char** args) {
  if (!NeedReader("expect-control")) return false;
  std::string why;
  if (!WaitFor(WaitLimit, [&] { return (why = Mismatch(Control(args[1]), args[2])).empty(); }))
    return Fail("expect-control %s %s: %s", args[1], args[2], why.c_str());
  return Pass("expect-control %s %s", args[1], args[2]);
}

bool StepExpectNoControl(char** args) {
  if (!NeedReader("expect-no-control")) return false;
  // Passes on the first try that finds nothing. A hidden control still counts as existing.
  if (!WaitFor(WaitLimit, [args] { return Control(args[1]) == nullptr; }))
    return Fail("expect-no-control %s: the control exists", args[1]);
  return Pass("expect-no-control %s", args[1]);
}

bool StepExpectControlRect(char** args) {
  if (!NeedReader("expect-control-rect")) return false;
  // Arguments 2 to 5 are left, top, width and height, and "-" skips one. A rectangle from 10,20 to
  // 110,45 matches "10 20 100 25".
  auto matches = [&](const RECT& r) {
    const long got[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    for (int i = 0; i < 4; ++i)
      if (std::strcmp(args[2 + i], "-") != 0 && Number(args[2 + i]) != got[i]) return false;
    return true;
  };
  // Kept outside the lambda so that a failure can print the last place seen; it is all zeros if
  // the control never appeared.
  RECT rect = {};
  const bool found = WaitFor(WaitLimit, [&] {
    HWND control = Control(args[1]);
    if (control == nullptr) return false;
    rect = ReadControl(control).rect;
    return matches(rect);
  });
  if (!found)
    return Fail("expect-control-rect %s: %ld %ld %ld %ld, expected %s %s %s %s", args[1], rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top, args[2], args[3], args[4], args[5]);
  return Pass("expect-control-rect %s %s %s %s %s", args[1], args[2], args[3], args[4], args[5]);
}

bool StepExpectControlText(char** args) {
  if (!NeedReader("expect-control-text")) return false;
  // This text remains, and is printed, if no try finds the control.
  char text[256] = "(no control)";
  if (!WaitFor(WaitLimit, [&] {
        HWND control = Control(args[1]);
        if (control == nullptr) return false;
        ControlText(control, text, sizeof text);
        return std::strcmp(text, args[2]) == 0;
      }))
    return Fail("expect-control-text %s: \"%s\", expected \"%s\"", args[1], text, args[2]);
  return Pass("expect-control-text %s \"%s\"", args[1], args[2]);
}

bool StepExpectCount(char** args) {
  if (!NeedReader("expect-count")) return false;
  // The widest range serves "controls" and leaves out negative ids. "choices" raises the lower
  // end, and "answers" also stops just below the first choice id.
  Counting counting = {0, 0x7fffffff, 0};
  if (std::strcmp(args[1], "choices") == 0) {
    counting.low = CommandId::FirstChoice;
  } else if (std::strcmp(args[1], "answers") == 0) {
    counting.low = CommandId::FirstAnswerBox;
    counting.high = CommandId::FirstChoice - 1;
  } else if (std::strcmp(args[1], "controls") != 0) {
    return Fail("expect-count: unknown kind %s (choices, answers, controls)", args[1]);
  }
  const long wanted = Number(args[2]);
  if (!WaitFor(WaitLimit, [&] {
        // Each try has to start from zero, or the tries would add up: three buttons would count as
        // six on the second.
        counting.count = 0;
        EnumChildWindows(Reader, CountChild, reinterpret_cast<LPARAM>(&counting));
        return counting.count == wanted;
      }))
    return Fail("expect-count %s: %d, expected %ld", args[1], counting.count, wanted);
  return Pass("expect-count %s %ld", args[1], wanted);
}

bool StepClick(char** args) {
  if (!NeedReader("click")) return false;
  HWND control = UsableControl("click", args[1]);
  if (control == nullptr) return false;
  // Posted: the click may open a modal box, which would block a sender.
  PostMessageA(control, BM_CLICK, 0, 0);
  Settle();
  Did("click %s", args[1]);
  return true;
}

bool StepType(char** args) {
  if (!NeedReader("type")) return false;
  HWND box = UsableControl("type", args[1]);
  if (box == nullptr) return false;
  DWORD_PTR ignored = 0;
  // WM_SETTEXT replaces the whole content at once and sends no key messages; type-keys is the step
  // that goes through the box's character handling.
  SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[2]), SMTO_ABORTIFHUNG, 2000, &ignored);
  Settle();
  char text[256] = "";
  // Read back because the box decides what it keeps. The buffer holds 255 characters, so a longer
  // argument cannot compare equal.
  ControlText(box, text, sizeof text);
  if (std::strcmp(text, args[2]) != 0) return Fail("type %s: the box holds \"%s\", not \"%s\"", args[1], text, args[2]);
  Did("type %s \"%s\"", args[1], text);
  return true;
}

bool StepTypeKeys(char** args) {
  if (!NeedReader("type-keys")) return false;
  HWND box = UsableControl("type-keys", args[1]);
  if (box == nullptr) return false;
  // Each byte goes through unsigned char, since a character above 127 may be negative as a plain
  // char: E9 has to arrive as 233. The final 1 is the repeat count.
  for (const char* c = args[2]; *c != '\0'; ++c)
    PostMessageA(box, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*c)), 1);
  Settle();
  // The keys may make the reader close the box, so it is read only if it still exists. The step
  // reports the content without judging it.
  char text[256] = "(gone)";
  if (IsWindow(box)) ControlText(box, text, sizeof text);
  Did("type-keys %s \"%s\": the box holds \"%s\"", args[1], args[2], text);
  return true;
}

bool StepEnter(char** args) {
  if (!NeedReader("enter")) return false;
  HWND box = UsableControl("enter", args[1]);
  if (box == nullptr) return false;
  // Posted to the answer box itself, so it does not depend on which window has the focus. The
  // handle is not used afterwards, as the reader may have destroyed the box by then.
  PostKey(box, VK_RETURN);
  Settle();
  Did("enter %s", args[1]);
  return true;
}

bool StepKeyTo(char** args) {
  if (!NeedReader("key-to")) return false;
  // The key name is looked up before the control is waited for, so an unknown name fails at once
  // and not after the full wait.
  const int key = VirtualKeyByName(args[2]);
  if (key < 0) return Fail("key-to: unknown key %s", args[2]);
  HWND control = UsableControl("key-to", args[1]);
  if (control == nullptr) return false;
  PostKey(control, key);
  Settle();
  Did("key-to %s %s", args[1], args[2]);
  return true;
}
