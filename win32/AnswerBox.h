// The answer boxes' window procedure: Enter and Tab submit the answer, Up and
// Down scroll the page, everything else is the edit control's own business.
#pragma once
#include <windows.h>

// Installs AnswerBoxProc on an answer box and keeps the procedure it
// replaces under the box's index; a box kept from an earlier page has it already.
void SubclassAnswerBox(HWND box, int index);
// Whether AnswerBoxProc is the box's procedure.
bool IsAnswerBox(HWND box);
LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
