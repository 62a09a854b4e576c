// The command dispatch. Most commands end in a navigation request, which
// rebuilds the page before it returns: nothing here touches a control after it.
#include "shell/CommandDispatch.h"

#include <cstring>

#include "book/Items.h"
#include "page/Controls.h"
#include "page/Fonts.h"
#include "platform/Platform.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "script/Restart.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Screens.h"
#include "shell/StateImage.h"

using namespace CommandId;

CommandDispatchState CommandDispatch;

void ResetCommandDispatch() { CommandDispatch = CommandDispatchState{}; }

static void OpenSidePage(int16_t page) {
  InMainSection = 0;
  GoToParagraph(static_cast<int16_t>(page - 1), Follow);
}

static void StartAgainFromTheBeginning() {
  if (!Host().AskYesNo("Do you really want to start again?", "Beginning of Book")) return;
  InMainSection = 1;
  ResetItems();
  ClearRestartPoints();
  GoToParagraph(FixedPage::Beginning - 1, Follow);
  LayoutBold = 0;
}

// "Ok" on the Sounds screen, and Return while it is shown: keep the box's state.
static void AcceptSoundSetting() {
  // Only the box of the Sounds screen on display may be read; any other
  // button at that index would read as unticked and silence the reader.
  if (SoundsScreenShown && SoundsCheckBoxIndex >= 0 && SoundsCheckBoxIndex < ButtonCount) {
    SoundEnabled() = Host().IsChecked(ButtonWindows[SoundsCheckBoxIndex]) ? 1 : 0;
  }
  GoToParagraph(static_cast<int16_t>(MainSectionPage - 1), Main);
}

static void OnMenuCommand(uint16_t id) {
  switch (id) {
    case StartAgain: StartAgainFromTheBeginning(); break;
    case Information: OpenSidePage(FixedPage::Information); break;
    case Restart: OpenSidePage(FixedPage::Restart); break;
    case Objective: OpenSidePage(FixedPage::Objective); break;
    case Sounds:
      InMainSection = 0;
      ShowScreen(SoundsScreen);
      break;
    case Hints: OpenSidePage(FixedPage::Hints); break;
    case About: ShowScreen(AboutScreen); break;
    case Credits: OpenSidePage(FixedPage::Credits); break;
    case Exit: Host().PostClose(); break;
    case Return:
      if (InMainSection) break;
      if (SoundsScreenShown) {
        AcceptSoundSetting();
      } else {
        ReturnToMainSection();
      }
      break;
    case Next: FollowNextLink(); break;
    case Prev: FollowPrevLink(); break;
    case Help:
      InMainSection = 0;
      ShowScreen(InstructionsScreen);
      break;
    case SoundsOk: AcceptSoundSetting(); break;
    default: break;  // the check box toggles itself; the rest is not ours
  }
}

static void OnAnswerSubmitted(uint16_t id) {
  const int16_t index = static_cast<int16_t>(id - FirstAnswerBox);
  if (index >= AnswerBoxCount) return;  // no such box on this page
  // The text must fit TypedAnswer with its NUL, whatever limit the box has.
  int32_t limit = AnswerBoxes[index].limit;
  if (limit < 0) limit = 0;
  if (limit > Limits::TypedAnswerSize - 1) limit = Limits::TypedAnswerSize - 1;
  char text[Limits::TypedAnswerSize];
  memset(text, 0, sizeof text);
  Host().ControlText(AnswerBoxWindows[index], text, limit + 1);
  memcpy(TypedAnswer, text, static_cast<size_t>(limit));
  TypedAnswer[limit] = '\0';
  // Copied before the latch test: a late submission still overwrites it.
  if (ChoiceLatch) return;
  ChoiceLatch = 1;
  LastChoice = ChooseControl(static_cast<int16_t>(id), TypedAnswer);
}

static void OnChoiceClicked(uint16_t id) {
  if (ChoiceLatch) return;
  ChoiceLatch = 1;
  if (InventoryShown) {
    LastChoice = OnInventoryClick(id);
  } else {
    LastChoice = ChooseControl(static_cast<int16_t>(id), "");
  }
}

void OnCommand(uint16_t id, uint16_t code) {
  if (id < FirstAnswerBox) {
    OnMenuCommand(id);
  } else if (id < FirstChoice) {
    if (code == AnswerSubmitted) OnAnswerSubmitted(id);
  } else {
    OnChoiceClicked(id);
  }
}
