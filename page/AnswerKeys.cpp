// Keys of answer boxes. Page Up, Page Down, Home and End keep their editing
// meaning inside a box; only Up and Down scroll the page.
#include "page/AnswerKeys.h"

#include "page/Keys.h"

AnswerKeyAction AnswerBoxKeyAction(int32_t virtualKey) {
  switch (virtualKey) {
    case VirtualKey::Tab:
    case VirtualKey::Return: return SubmitAnswer;
    case VirtualKey::Up: return ScrollPageLineUp;
    case VirtualKey::Down: return ScrollPageLineDown;
    default: return PassToEditControl;
  }
}
