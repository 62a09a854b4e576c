// The answer boxes' window procedure: Enter and Tab submit the answer, Up and
// Down scroll the page, everything else is the edit control's own business.
#pragma once
#include <windows.h>

// Installs AnswerBoxProc on a new answer box and keeps the procedure it replaces.
void SubclassAnswerBox(HWND box, int index);
LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
