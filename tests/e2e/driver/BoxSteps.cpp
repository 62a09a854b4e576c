// Steps on message boxes: a box is a top-level "#32770" window of the
// reader's process with its text in the static control 0xFFFF. It is used
// only once it is visible and has its buttons; a click sent earlier is lost.
#include <cstring>

#include "tests/e2e/driver/Steps.h"

namespace {

HWND Box = nullptr;

struct ButtonName {
  const char* name;
  int id;
};
const ButtonName ButtonNames[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

void BoxTexts(HWND box, char* title, int titleSize, char* text, int textSize) {
  GetWindowTextA(box, title, titleSize);
  text[0] = '\0';
  GetDlgItemTextA(box, 0xFFFF, text, textSize);
}

bool NeedBox(const char* step) {
  if (Box != nullptr && IsWindow(Box)) return true;
  return Fail("%s: no message box (run wait-box first)", step);
}

}  // namespace

bool StepWaitBox(char** args) {
  if (!WaitFor(Number(args[1]), [] { return (Box = FindReaderBox()) != nullptr; }))
    return Fail("wait-box: no message box within %s ms", args[1]);
  char title[256], text[1024];
  BoxTexts(Box, title, sizeof title, text, sizeof text);
  return Pass("wait-box: \"%s\": \"%s\"", title, text);
}

bool StepExpectBox(char** args) {
  if (!NeedBox("expect-box")) return false;
  char title[256], text[1024];
  BoxTexts(Box, title, sizeof title, text, sizeof text);
  const bool titleOk = std::strcmp(args[1], "-") == 0 || std::strcmp(title, args[1]) == 0;
  const bool textOk = std::strcmp(args[2], "-") == 0 || std::strcmp(text, args[2]) == 0;
  if (!titleOk || !textOk)
    return Fail("expect-box: \"%s\": \"%s\", expected \"%s\": \"%s\"", title, text, args[1], args[2]);
  return Pass("expect-box \"%s\": \"%s\"", title, text);
}

bool StepPressBox(char** args) {
  if (!NeedBox("press-box")) return false;
  int id = -1;
  for (const ButtonName& entry : ButtonNames)
    if (std::strcmp(entry.name, args[1]) == 0) id = entry.id;
  if (id < 0) return Fail("press-box: unknown button %s (ok, cancel, yes, no)", args[1]);
  HWND button = GetDlgItem(Box, id);
  if (button == nullptr) return Fail("press-box: the box has no %s button", args[1]);
  // The box's own button only ends the box's loop, so the send returns at once.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  if (!WaitFor(WaitLimit, [] { return !IsWindow(Box); })) return Fail("press-box %s: the box is still open", args[1]);
  Box = nullptr;
  Settle();
  Did("press-box %s", args[1]);
  return true;
}

bool StepExpectNoBox(char** /*args*/) {
  Settle();
  HWND box = FindReaderBox();
  if (box != nullptr) {
    char title[256], text[1024];
    BoxTexts(box, title, sizeof title, text, sizeof text);
    return Fail("expect-no-box: a box is open: \"%s\": \"%s\"", title, text);
  }
  return Pass("expect-no-box");
}
