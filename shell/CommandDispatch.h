// WM_COMMAND of the main window: menu items, icon-bar buttons, the Sounds
// screen's Ok, answer submissions and choice clicks.
#pragma once
#include <cstdint>
#include "book/Limits.h"

namespace CommandId {
constexpr uint16_t StartAgain = 500, Information = 501, Restart = 502, Objective = 503, Sounds = 504,
                   Hints = 506, About = 507, Credits = 508, Exit = 509, Return = 510, Next = 511,
                   Prev = 512, Help = 513, SoundsOk = 519;
constexpr uint16_t FirstAnswerBox = 4000, FirstChoice = 5000;
constexpr uint16_t AnswerSubmitted = 0x0501;  // notification code of Enter, Tab or a full box
}  // namespace CommandId

extern char TypedAnswer[Limits::TypedAnswerSize];

// id: the low word of wParam; code: the high word.
void OnCommand(uint16_t id, uint16_t code);
