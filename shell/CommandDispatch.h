// WM_COMMAND of the main window: menu items, icon-bar buttons, the Sounds
// screen's Ok, answer submissions and choice clicks.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "platform/ResourceIds.h"  // CommandId
#include "script/Resolve.h"

struct CommandDispatchState {
  char typedAnswer[Limits::TypedAnswerSize];  // text read from the submitted answer box
  ChoiceOutcome lastChoice{};                 // where the last accepted click or answer led; found: it led somewhere
};
extern CommandDispatchState CommandDispatch;

inline char (&TypedAnswer)[Limits::TypedAnswerSize] = CommandDispatch.typedAnswer;
inline ChoiceOutcome& LastChoice = CommandDispatch.lastChoice;

void ResetCommandDispatch();  // the values at program start

// id: the low word of wParam; code: the high word.
void OnCommand(uint16_t id, uint16_t code);
