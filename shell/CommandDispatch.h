// WM_COMMAND of the main window: menu items, icon-bar buttons, the Sounds
// screen's Ok, answer submissions and choice clicks.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "platform/ResourceIds.h"  // CommandId

struct CommandDispatchState {
  char typedAnswer[Limits::TypedAnswerSize];  // text read from the submitted answer box
};
extern CommandDispatchState CommandDispatch;

inline char (&TypedAnswer)[Limits::TypedAnswerSize] = CommandDispatch.typedAnswer;

void ResetCommandDispatch();  // the values at program start

// id: the low word of wParam; code: the high word.
void OnCommand(uint16_t id, uint16_t code);
