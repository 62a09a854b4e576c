// The page build: per-page state, then the content, then the icon bar.
#include "shell/PageBuild.h"

#include "book/MarkupIndex.h"
#include "book/Paragraphs.h"
#include "page/Controls.h"
#include "page/Geometry.h"
#include "platform/Platform.h"
#include "platform/ResourceIds.h"
#include "script/Tokenizer.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/Screens.h"
#include "shell/StateSave.h"

PageBuildState PageBuild;

void ResetPageBuild() { PageBuild = PageBuildState{}; }

void BuildBuiltInScreen() {
  switch (CurrentScreen) {
    case PresentsScreen:
      BuildPresentsScreen();
      CurrentScreen = TitleScreen;
      Host().StartTimer(OpeningTimerMilliseconds);
      break;
    case TitleScreen:
      BuildTitleScreen();
      CurrentScreen = CreditsScreen;
      Host().StartTimer(OpeningTimerMilliseconds);
      break;
    case CreditsScreen:
      BuildCreditsScreen();
      SetNextParagraph(1);
      SetPrevScreen(TitleScreen);
      AddButton("INSTRUCTIONS", CommandId::Help);
      CurrentScreen = PageView;
      break;
    case InstructionsScreen:
      BuildInstructionsScreen();
      CurrentScreen = PageView;
      break;
    case AboutScreen:
      BuildAboutScreen();
      CurrentScreen = PageView;
      break;
    case SoundsScreen:
      BuildSoundsScreen();
      CurrentScreen = PageView;
      break;
    default:
      // Not a screen (a stray Prev value): the page itself is shown next time.
      CurrentScreen = PageView;
      break;
  }
}

// A special page wins over a due screen. The screen it wins over is dropped,
// so that it cannot replace the next page the reader asks for; an opening
// screen's timer goes with it.
static void BuildSpecialPage() {
  if (CurrentScreen == TitleScreen || CurrentScreen == CreditsScreen) Host().StopTimer();
  CurrentScreen = PageView;
  if (CurrentPage == FixedPage::Information) {
    InventoryShown = 1;
    BuildInventoryScreen();
  } else if (CurrentPage == FixedPage::Hints) {
    BuildIntroductionScreen();
  }
  // Any other special page has no text and shows nothing.
}

void BuildPageContent() {
  ClearLinks();
  ResetPageBuild();
  if (IsSpecialPage(CurrentPage)) {
    BuildSpecialPage();
  } else if (CurrentScreen != PageView) {
    BuildBuiltInScreen();
  } else if (CurrentPage >= 1 && CurrentPage <= Limits::ParagraphCount) {
    const int32_t length = AssembleParagraphText(CurrentPage, PageText);
    // -1: refused, with its message
    if (length >= 0) TokenizeParagraph(PageText, length, ParagraphMarkup(CurrentPage, PageText, length));
  }
  Host().UpdateIconBar(!InMainSection, NextLink.kind != NoLink, PrevLink.kind != NoLink);
  // Every page change is saved, so a crash or a kill loses at most this page.
  NoteSaveDue();
}

void OnOpeningTimer() {
  Host().StopTimer();
  RebuildPending = 1;
  Host().RepaintArea(TextArea);
}
