// Keys of answer boxes. The edit procedures that AnswerBoxProc replaces are
// kept here by box index, as the page's answer-box table is portable.
#include "win32/AnswerBox.h"

#include "book/Limits.h"
#include "page/AnswerKeys.h"
#include "page/Controls.h"
#include "page/Keys.h"
#include "win32/MainWindow.h"
#include "win32/PageWindows.h"

namespace {

struct AnswerBoxState {
  WNDPROC editProcedures[Limits::ControlTableSize] = {};
  WNDPROC editClassProcedure = nullptr;  // the EDIT class's own, the same for every box
};
AnswerBoxState Boxes;
WNDPROC (&EditProcedures)[Limits::ControlTableSize] = Boxes.editProcedures;
WNDPROC& EditClassProcedure = Boxes.editClassProcedure;

// The box's index from its control id; -1 for an id that is no answer box's.
int BoxIndex(LONG_PTR id) {
  const LONG_PTR index = id - AnswerBoxIdBase;
  return index >= 0 && index < Limits::ControlTableSize ? static_cast<int>(index) : -1;
}

}  // namespace

bool IsAnswerBox(HWND box) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(box, GWLP_WNDPROC)) == AnswerBoxProc; }

void SubclassAnswerBox(HWND box, int index) {
  if (box == nullptr || index < 0 || index >= Limits::ControlTableSize) return;
  if (IsAnswerBox(box)) {
    EditProcedures[index] = EditClassProcedure;
    return;
  }
  EditProcedures[index] =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerBoxProc)));
  EditClassProcedure = EditProcedures[index];
}

LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const LONG_PTR id = GetWindowLongPtrA(box, GWLP_ID);
  if (message == WM_KEYDOWN) {
    switch (AnswerBoxKeyAction(static_cast<int32_t>(wParam))) {
      case SubmitAnswer: {
        // The page is usually rebuilt inside this call, which destroys the box.
        HWND outer = SetClickedWindow(box);
        SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), AnswerSubmitCode), 0);
        SetClickedWindow(outer);
        return 0;
      }
      case ScrollPageLineUp: SendMessageA(MainWindow, WM_VSCROLL, ScrollCode::LineUp, 0); return 0;
      case ScrollPageLineDown: SendMessageA(MainWindow, WM_VSCROLL, ScrollCode::LineDown, 0); return 0;
      case PassToEditControl: break;
    }
  }
  const int index = BoxIndex(id);
  if (index < 0 || EditProcedures[index] == nullptr) return DefWindowProcA(box, message, wParam, lParam);
  return CallWindowProcA(EditProcedures[index], box, message, wParam, lParam);
}
