// What a key pressed in an answer box does: Tab and Enter submit the answer,
// Up and Down scroll the page, everything else is the edit control's.
#pragma once
#include <cstdint>

#include "platform/ResourceIds.h"

// The notification code of a submission (the edit control's EN_MAXTEXT).
constexpr uint16_t AnswerSubmitCode = CommandId::AnswerSubmitted;

enum AnswerKeyAction : int32_t {
  PassToEditControl,   // call the box's own window procedure
  SubmitAnswer,        // send WM_COMMAND (box id, AnswerSubmitCode) to the main window, return 0
  ScrollPageLineUp,    // send WM_VSCROLL ScrollCode::LineUp to the main window, return 0
  ScrollPageLineDown,  // send WM_VSCROLL ScrollCode::LineDown to the main window, return 0
};

// For WM_KEYDOWN in an answer box; other messages always pass on.
AnswerKeyAction AnswerBoxKeyAction(int32_t virtualKey);
