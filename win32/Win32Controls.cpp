// The page's child controls: answer boxes, text and picture buttons and the
// Sounds screen's check box, all children of the main window.
#include <cstdint>

#include "page/Controls.h"
#include "win32/AnswerBox.h"
#include "win32/MainWindow.h"
#include "win32/Win32Platform.h"

namespace {

// MainWindow must be set before the first call. For a child window the menu argument carries the
// control id, which comes back in WM_COMMAND and, for owner-drawn buttons, in WM_DRAWITEM.
HWND CreateChild(const char* className, const char* text, DWORD style, int16_t id, int32_t x, int32_t y, int32_t w,
                 int32_t h) {
  return CreateWindowExA(0, className, text, style, x, y, w, h, MainWindow,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance, nullptr);
}

// Controls that the layout shows only once they have their place.
void HideUntilPlaced(HWND control) {
  // A failed creation passes through here quietly, and the caller then returns a zero handle.
  if (control == nullptr) return;
  ShowWindow(control, SW_HIDE);
  UpdateWindow(control);
}

}  // namespace

// The slot for the replaced edit procedure is the id less AnswerBoxIdBase: id AnswerBoxIdBase + 2
// uses slot 2. AnswerBoxProc works the same index out again from the window's id, so the id must
// not change later.
ControlHandle Win32Platform::CreateAnswerBox(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h, int16_t limit) {
  HWND box = CreateChild("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NOHIDESEL | ES_AUTOHSCROLL, id, x, y, w, h);
  HideUntilPlaced(box);
  if (box == nullptr) return 0;
  // A limit of 0 does not forbid typing; it gives the edit control its own largest limit.
  SendMessageA(box, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  SubclassAnswerBox(box, id - AnswerBoxIdBase);
  return FromWindow(box);
}

// The label is used only for ids below ChoiceButtonIdBase. A choice button gets an empty text,
// because DrawChoiceButton draws it from its id alone.
ControlHandle Win32Platform::CreateTextButton(const char* label, int16_t id, int32_t x, int32_t y, int32_t w,
                                              int32_t h) {
  // Choice buttons are drawn by the page (WM_DRAWITEM); the others by the system.
  HWND button = id < ChoiceButtonIdBase
                    ? CreateChild("button", label, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, id, x, y, w, h)
                    : CreateChild("button", "", WS_CHILD | WS_VISIBLE | WS_BORDER | BS_OWNERDRAW, id, x, y, w, h);
  HideUntilPlaced(button);
  return FromWindow(button);
}

// Unlike text buttons and answer boxes, this one is not hidden first, so it must be created at its
// final place.
ControlHandle Win32Platform::CreatePictureButton(int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  return FromWindow(CreateChild("button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, id, x, y, w, h));
}

// The automatic style flips the tick on a click by itself, so IsChecked already gives the new
// state when the click's command arrives. UpdateWindow paints the box now instead of waiting for
// the message loop.
ControlHandle Win32Platform::CreateCheckBox(const char* label, int16_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  HWND box = CreateChild("button", label, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, id, x, y, w, h);
  if (box != nullptr) UpdateWindow(box);
  return FromWindow(box);
}

// Meaningful only straight after a call that failed, since a later system call may replace the
// code.
uint32_t Win32Platform::LastErrorCode() { return GetLastError(); }

void Win32Platform::ShowControl(ControlHandle control, bool show) {
  ShowWindow(AsWindow(control), show ? SW_SHOW : SW_HIDE);
}

void Win32Platform::MoveControl(ControlHandle control, int32_t x, int32_t y, int32_t w, int32_t h) {
  // FALSE leaves out the repaint, so the caller has to see to it that the old and new places are
  // redrawn.
  MoveWindow(AsWindow(control), x, y, w, h, FALSE);
}

void Win32Platform::FocusControl(ControlHandle control) { SetFocus(AsWindow(control)); }

void Win32Platform::DestroyControl(ControlHandle control) { DestroyWindow(AsWindow(control)); }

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
