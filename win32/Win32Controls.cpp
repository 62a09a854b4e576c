// The page's child controls: answer boxes, text and picture buttons and the
// Sounds screen's check box, all children of the main window. Their windows
// are kept from page to page (PageWindows.h).
#include <cstdint>
#include <cstring>

#include "book/Limits.h"
#include "page/Controls.h"
#include "win32/AnswerBox.h"
#include "win32/MainWindow.h"
#include "win32/PageWindows.h"
#include "win32/Win32Platform.h"

namespace {

// MainWindow must be set before the first call. For a child window the menu argument carries the
// control id, which comes back in WM_COMMAND and, for owner-drawn buttons, in WM_DRAWITEM.
HWND CreateChild(const char* className, const char* text, DWORD style, int16_t id, int32_t x, int32_t y, int32_t w,
                 int32_t h) {
  return CreateWindowExA(0, className, text, style, x, y, w, h, MainWindow,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance, nullptr);
}

void SetTextIfChanged(HWND window, const char* text) {
  char now[Limits::ButtonLabelSize];
  GetWindowTextA(window, now, sizeof now);
  if (strcmp(now, text) != 0) SetWindowTextA(window, text);
}

// A window of the previous page of the same kind, made into the new
// control: its id and its text. nullptr when no such window is kept.
HWND Reuse(ControlKind kind, int16_t id, const char* text) {
  HWND window = TakeKeptWindow(kind);
  if (window == nullptr) return nullptr;
  if (GetWindowLongPtrA(window, GWLP_ID) != id) SetWindowLongPtrA(window, GWLP_ID, id);
  SetTextIfChanged(window, text);
  return window;
}

// A control of the page: a kept window of its kind, or a new one. Controls
// that the layout shows only once they have their place are made hidden, and
// so are all during a page turn, where the release shows them in place.
HWND PageControl(ControlKind kind, const char* className, const char* text, DWORD style, bool shown, int16_t id,
                 int32_t x, int32_t y, int32_t w, int32_t h) {
  HWND window = HoldingPageWindows() ? Reuse(kind, id, text) : nullptr;
  if (window == nullptr) {
    const DWORD visible = shown && !HoldingPageWindows() ? WS_VISIBLE : 0;
    window = CreateChild(className, text, style | visible, id, x, y, w, h);
    if (window == nullptr) return nullptr;
  }
  AddPageWindow(window, kind, x, y, w, h, shown);
  return window;
}

}  // namespace

ControlHandle Win32Platform::CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) {
  HWND box = PageControl(ControlKind::AnswerBox, "EDIT", "", WS_CHILD | WS_BORDER | ES_NOHIDESEL | ES_AUTOHSCROLL,
                         false, id, x, y, w, h);
  if (box == nullptr) return 0;
  SendMessageA(box, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  if (IsAnswerBox(box)) {
    // A box of an earlier page: nothing of what was typed there stays.
    SendMessageA(box, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(box, EM_SETMODIFY, FALSE, 0);
  }
  SubclassAnswerBox(box, id - AnswerBoxIdBase);
  return FromWindow(box);
}

ControlHandle Win32Platform::CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w,
                                              int32_t h) {
  // Choice buttons are drawn by the page (WM_DRAWITEM); the others by the system.
  HWND button = id < ChoiceButtonIdBase ? PageControl(ControlKind::CommandButton, "button", label,
                                                      WS_CHILD | BS_DEFPUSHBUTTON, false, id, x, y, w, h)
                                        : PageControl(ControlKind::ChoiceButton, "button", "",
                                                      WS_CHILD | WS_BORDER | BS_OWNERDRAW, false, id, x, y, w, h);
  return FromWindow(button);
}

ControlHandle Win32Platform::CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  return FromWindow(
      PageControl(ControlKind::PictureButton, "button", "", WS_CHILD | BS_OWNERDRAW, true, id, x, y, w, h));
}

ControlHandle Win32Platform::CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  HWND box = PageControl(ControlKind::CheckBox, "button", label, WS_CHILD | BS_AUTOCHECKBOX, true, id, x, y, w, h);
  if (box != nullptr && !HoldingPageWindows()) UpdateWindow(box);
  return FromWindow(box);
}

// Meaningful only straight after a call that failed, since a later system call may replace the
// code.
uint32_t Win32Platform::LastErrorCode() { return GetLastError(); }

void Win32Platform::ShowControl(ControlHandle control, bool show) { ShowPageWindow(AsWindow(control), show); }

void Win32Platform::MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) {
  MovePageWindow(AsWindow(control), x, y, w, h);
}

void Win32Platform::FocusControl(ControlHandle control) { FocusPageWindow(AsWindow(control)); }

void Win32Platform::DestroyControl(ControlHandle control) { DropPageWindow(AsWindow(control)); }

bool Win32Platform::IsChecked(ControlHandle control) {
  // The low byte of the answer: 1 when the box is ticked.
  return (SendMessageA(AsWindow(control), BM_GETCHECK, 0, 0) & 0xFF) != 0;
}

// Setting the tick this way sends no click notification, so it does not run the check box's
// command.
void Win32Platform::SetChecked(ControlHandle control, bool checked) {
  SendMessageA(AsWindow(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Returns the characters copied without the closing zero. A text longer than size - 1 is cut; 0
// means an empty text or a failure.
int32_t Win32Platform::ControlText(ControlHandle control, char* buffer, int32_t size) {
  return GetWindowTextA(AsWindow(control), buffer, size);
}
