// The reader's input without a window, sent the way the window sends it: a
// click on one of the page's controls, an answer typed into a box and
// submitted, a menu item and an icon-bar button all reach the command
// dispatch (OnCommand), so the one-choice latch and the answer box's limit
// hold for the tools as they do for a reader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "headless/HeadlessPlatform.h"

enum class InputResult {
  Sent,         // the dispatch has it; a choice's outcome is then in LastChoice
  Latched,      // the page has taken a choice already, and the dispatch ignores this one
  NoControl,    // the page, the menu or the icon bar has nothing with that id
  Unavailable,  // a disabled icon-bar button, which sends nothing
};

// A click on the page's button, picture button or check box `id`.
InputResult ClickControl(int16_t id);
// Types `text` into answer box `id` as its edit control takes it (no more
// than the box's limit), then submits it, as Enter or a full box does.
InputResult SubmitAnswer(HeadlessPlatform& platform, int16_t id, const char* text);
// A menu item (CommandId::StartAgain .. Exit).
InputResult ChooseMenuItem(uint16_t id);
// An icon-bar button: Help, Restart, Information always; Return, Prev and
// Next as the last page build left them.
InputResult PressIconButton(const HeadlessPlatform& platform, uint16_t id);
// The ids of the page's controls: its answer boxes, then its buttons.
std::vector<int16_t> PageControlIds();
