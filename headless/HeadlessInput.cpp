// Headless clicks, typed answers, menu items and icon-bar buttons.
#include "headless/HeadlessInput.h"

#include "page/Controls.h"
#include "shell/CommandDispatch.h"
#include "shell/PageBuild.h"

using namespace CommandId;

namespace {

// The index found here serves both Buttons and ButtonWindows, which run in parallel. The first
// match wins, and -1 means the page has no button with that id.
int16_t ButtonIndex(int16_t id) {
  for (int16_t i = 0; i < ButtonCount; ++i) {
    if (Buttons[i].id == id) return i;
  }
  return -1;
}

// A choice is resolved once a page: the dispatch ignores later ones until a
// rebuild (though a late answer still leaves its text in TypedAnswer).
InputResult SendChoice(uint16_t id, uint16_t code) {
  // Read before OnCommand, because the choice sent below can set the latch itself and would then
  // be reported as Latched.
  const bool latched = ChoiceLatch != 0;
  // Clears the previous outcome so that a caller can't take it for this choice's. A latched call
  // leaves it alone, since the earlier choice still stands.
  if (!latched) LastChoice = {false, 0, Follow};
  OnCommand(id, code);
  return latched ? InputResult::Latched : InputResult::Sent;
}

}  // namespace

InputResult ClickControl(int16_t id) {
  const int16_t index = ButtonIndex(id);
  // A button can be in the table without a window; a zero handle counts as no control.
  if (index < 0 || ButtonWindows[index] == 0) return InputResult::NoControl;
  const uint16_t command = static_cast<uint16_t>(id);
  // Ids from FirstChoice up are subject to the one-choice latch; lower ones, such as the sound
  // check box, go straight to the dispatch.
  if (command >= FirstChoice) return SendChoice(command, 0);
  // A check box ticks or unticks itself before it tells the window.
  if (command == SoundCheckBox) Host().SetChecked(ButtonWindows[index], !Host().IsChecked(ButtonWindows[index]));
  OnCommand(command, 0);
  return InputResult::Sent;
}

InputResult SubmitAnswer(HeadlessPlatform& platform, int16_t id, const char* text) {
  // Worked out in 32 bits, so an id below FirstAnswerBox gives a negative index and fails the
  // range test.
  const int32_t index = id - static_cast<int32_t>(FirstAnswerBox);
  if (index < 0 || index >= AnswerBoxCount || AnswerBoxWindows[index] == 0) return InputResult::NoControl;
  std::string typed = text;
  const int16_t limit = AnswerBoxes[index].limit;
  // With a limit of 4, "lantern" becomes "lant"; a zero or negative limit leaves an empty answer.
  if (typed.size() > static_cast<size_t>(limit > 0 ? limit : 0)) typed.resize(limit > 0 ? limit : 0);
  // The text has to be in the box before the submission is sent, so that the dispatch can read it
  // back through ControlText.
  platform.SetControlText(AnswerBoxWindows[index], typed);
  return SendChoice(static_cast<uint16_t>(id), AnswerSubmitted);
}

InputResult ChooseMenuItem(uint16_t id) {
  switch (id) {
    case StartAgain:
    case Information:
    case Restart:
    case Objective:
    case Sounds:
    case Hints:
    case About:
    case Credits:
    case Exit: OnCommand(id, 0); return InputResult::Sent;
    default: return InputResult::NoControl;
  }
}

InputResult PressIconButton(const HeadlessPlatform& platform, uint16_t id) {
  bool available = true;
  switch (id) {
    case Help:
    case Restart:
    case Information: break;
    case Return: available = platform.iconReturn; break;
    case Next: available = platform.iconNext; break;
    case Prev: available = platform.iconPrev; break;
    default: return InputResult::NoControl;
  }
  if (!available) return InputResult::Unavailable;
  OnCommand(id, 0);
  return InputResult::Sent;
}

std::vector<int16_t> PageControlIds() {
  std::vector<int16_t> ids;
  // A box's id is its position plus FirstAnswerBox, the reverse of the subtraction in
  // SubmitAnswer.
  for (int16_t i = 0; i < AnswerBoxCount; ++i) ids.push_back(static_cast<int16_t>(FirstAnswerBox + i));
  for (int16_t i = 0; i < ButtonCount; ++i) ids.push_back(Buttons[i].id);
  return ids;
}
