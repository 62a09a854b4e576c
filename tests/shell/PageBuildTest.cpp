// The page build: what is due, the opening sequence and its timer, links and
// the icon bar.
#include <gtest/gtest.h>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "script/Choices.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Startup.h"
#include "tests/shell/ShellTest.h"

namespace {

class PageBuildTest : public ShellTest {
 protected:
  const std::string presents =
      "AlignCenter | ParagraphBreak | Picture 1100 | ParagraphBreak | AlignCenter | "
      "Text \"Presents\" | LineBreak | AlignLeft";
  const std::string title =
      "AlignCenter | Picture 1864 | LineBreak | BoldOn | Text \"The Glass Harbour\" | BoldOff | "
      "LineBreak | AlignLeft";
  static bool OnCredits() {
    // Searching backwards from position 0 makes rfind a plain "starts with" test. The size check
    // comes before the subtraction because size() is unsigned: on a shorter list, size() - 8 would
    // wrap round and compare would throw. The text between the version and the button is left
    // open.
    const std::string list = Dump();
    return list.rfind("AlignCenter | BoldOn | Text \"The Glass Harbour\" | LineBreak | Text \"1.0\"", 0) == 0 &&
           list.size() > 8 && list.compare(list.size() - 8, 8, "Button 0") == 0;
  }
};

TEST_F(PageBuildTest, OpeningSequenceChainsOnTheTimer) {
  fake.RepaintNow();  // the first paint after the window is shown
  EXPECT_EQ(Dump(), presents);
  // CurrentScreen names the screen due next, not the one on show: "Presents" is displayed while
  // the title is already due.
  EXPECT_EQ(CurrentScreen, TitleScreen);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000"}));
  EXPECT_FALSE(fake.iconReturn || fake.iconNext || fake.iconPrev);

  DrawingOffset = -40;
  OnOpeningTimer();
  EXPECT_EQ(Dump(), title);
  EXPECT_EQ(CurrentScreen, CreditsScreen);
  EXPECT_EQ(DrawingOffset, -40);  // the timer's repaint keeps the offset
  // Each tick stops the old timer before the build starts the next one. The credits start none, so
  // the second tick adds only a kill.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000", "kill timer", "timer 2000"}));

  OnOpeningTimer();
  EXPECT_TRUE(OnCredits());
  EXPECT_EQ(CurrentScreen, PageView);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000", "kill timer", "timer 2000", "kill timer"}));
  EXPECT_FALSE(fake.iconReturn);
  EXPECT_TRUE(fake.iconNext);
  EXPECT_TRUE(fake.iconPrev);

  OnCommand(CommandId::Next, 0);
  EXPECT_EQ(Dump(), "Text \"Beginning \"");
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(MainSectionPage, 2);
  EXPECT_TRUE(InMainSection);
  EXPECT_FALSE(fake.iconReturn || fake.iconNext || fake.iconPrev);
}

TEST_F(PageBuildTest, PrevOnCreditsShowsTheTitleAgainAndTheCreditsFollow) {
  // Making the credits due skips the first two screens, and clearing the calls afterwards leaves
  // only what Prev causes.
  CurrentScreen = CreditsScreen;
  fake.RepaintNow();
  fake.calls.clear();
  OnCommand(CommandId::Prev, 0);
  EXPECT_EQ(Dump(), title);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000"}));
  EXPECT_FALSE(fake.iconNext || fake.iconPrev);
  OnOpeningTimer();
  EXPECT_TRUE(OnCredits());
  // Next on the credits leads into the story, but Prev leads to a screen that is not a page of the
  // book, hence the two kinds of link.
  EXPECT_EQ(NextLink.kind, ParagraphLink);
  EXPECT_EQ(PrevLink.kind, ScreenLink);
  EXPECT_TRUE(fake.iconNext && fake.iconPrev);
}

TEST_F(PageBuildTest, InstructionsButtonOnCreditsLeavesTheMainSection) {
  CurrentScreen = CreditsScreen;
  fake.RepaintNow();
  // The credits must hold exactly one control, because the next line takes its id and sends it as
  // a click would.
  ASSERT_EQ(fake.controls.size(), 1u);
  OnCommand(static_cast<uint16_t>(fake.controls[0].id), 0);
  EXPECT_EQ(DisplayList[0].kind, Text);
  EXPECT_EQ(std::string(DisplayList[0].text).rfind("The buttons below", 0), 0u);
  EXPECT_FALSE(InMainSection);
  EXPECT_TRUE(fake.iconReturn);
  EXPECT_FALSE(fake.iconNext || fake.iconPrev);
  OnCommand(CommandId::Return, 0);
  // Return goes to the first story page and not back to the credits, which are a screen without a
  // page number.
  EXPECT_EQ(Dump(), "Text \"Beginning \"");
}

TEST_F(PageBuildTest, NavigationDuringTheOpeningDoesNotInterruptIt) {
  fake.RepaintNow();
  GoToParagraph(29, Follow);
  // Pages are numbered one above paragraphs, so paragraph 29 is page 30. The navigation globals
  // move at once even though the repaint shows the due title.
  EXPECT_EQ(CurrentPage, 30);
  EXPECT_EQ(MainSectionPage, 30);
  EXPECT_EQ(Dump(), title);  // the due opening screen, not page 30
  OnOpeningTimer();
  EXPECT_TRUE(OnCredits());
  // The credits' own Next link decides here, so the reader lands on page 2 and the earlier move to
  // page 30 is dropped.
  OnCommand(CommandId::Next, 0);
  EXPECT_EQ(CurrentPage, 2);
}

TEST_F(PageBuildTest, ASavedPageOtherThanTwoSkipsTheOpening) {
  for (int page : {2, 30}) {
    SetUp();
    CurrentPage = static_cast<int16_t>(page);
    ResumeAfterLoad();
    fake.RepaintNow();
    EXPECT_EQ(MainSectionPage, page);
    // Page 2 is where a new reading begins, so a file saved there plays the opening like a fresh
    // start.
    if (page == 2) {
      EXPECT_EQ(Dump(), presents);
      EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000"}));
    } else {
      EXPECT_EQ(Dump(), "Text \"Page 30 \"");
      EXPECT_TRUE(fake.calls.empty());
    }
  }
}

TEST_F(PageBuildTest, PageLinksEnableNextAndPrev) {
  StartOnPage(20);
  EXPECT_EQ(Dump(), "Text \"Story twenty \" | Button 0 | Button 1");
  EXPECT_FALSE(fake.iconReturn);
  EXPECT_TRUE(fake.iconNext && fake.iconPrev);
  // No other page was opened before page 20 here, so page 31 comes from the page's own link and
  // not from a history of visits.
  OnCommand(CommandId::Prev, 0);
  EXPECT_EQ(CurrentPage, 31);
  EXPECT_FALSE(fake.iconNext || fake.iconPrev);
}

TEST_F(PageBuildTest, ASkipCountThatEndsThePassIsNotLeftForTheNextPage) {
  // Item 3 in state 0: both conditions below are false.
  book.SetPage(41, "Before <M \"Go on\" 41> <O (%3 = 1) >9999{skipped }<G> ");
  // This page has no digits before its brace, so a count of 9999 left from page 41 would be used
  // here: the pass would end at the brace and "shown" and the button would be lost.
  book.SetPage(42, "After <O (%3 = 1) >{hidden }shown <M \"On\" 42> <G> ");
  book.Use();
  SetState(3, 0, 0);
  StartOnPage(41);
  EXPECT_EQ(Dump(), "Text \"Before \" | Button 0");
  StartOnPage(42);
  EXPECT_EQ(Dump(), "Text \"After shown \" | Button 0");
  // Both pages offer one choice. The count starts again with each pass, so it is 1 and not 2.
  EXPECT_EQ(ChoiceCount, 1);
}

TEST_F(PageBuildTest, SpecialPagesOtherThanSixAndSevenShowNothing) {
  // Page 30 fills the display list first, so an empty list afterwards shows that the special page
  // cleared it.
  StartOnPage(30);
  StartOnPage(1);  // page 1 of the test book is special, as in the real one
  EXPECT_EQ(Dump(), "");
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PageBuildTest, OrdinaryPagesSixAndSevenShowTheirText) {
  StartOnPage(6);
  EXPECT_EQ(Dump(), "Text \"Information page \"");
  EXPECT_FALSE(InventoryShown);
  StartOnPage(7);
  EXPECT_EQ(Dump(), "Text \"Hints page \"");
}

// Pages 6 and 7 as special pages: they win over a due screen, and a screen
// asked for on them is still shown at once, never left due to replace the
// next page the reader asks for.
TEST_F(PageBuildTest, AScreenAskedForOnASpecialPageIsShownAtOnce) {
  struct Case {
    uint16_t screen;
    const char* start;  // the screen's first text; the Sounds screen has none
  };
  const Case screens[] = {
      {CommandId::Help, "The buttons below"}, {CommandId::Sounds, ""}, {CommandId::About, "For more information"}};
  for (const int special : {6, 7}) {
    for (const Case& c : screens) {
      SetUp();
      book.SetSpecial(special);
      book.Use();
      StartOnPage(30);
      OnCommand(special == 6 ? CommandId::Information : CommandId::Hints, 0);
      EXPECT_EQ(CurrentPage, special);
      EXPECT_EQ(InventoryShown, special == 6 ? 1 : 0);
      OnCommand(c.screen, 0);
      EXPECT_NE(Dump().find(c.start), std::string::npos) << special << " " << c.screen << ": " << Dump();
      EXPECT_EQ(SoundsScreenShown, c.screen == CommandId::Sounds ? 1 : 0) << special << " " << c.screen;
      EXPECT_FALSE(InventoryShown);
      // The request is used up once the screen is shown. Were it still due, Return would bring the
      // screen back in place of page 30.
      EXPECT_EQ(CurrentScreen, PageView);
      OnCommand(CommandId::Return, 0);
      EXPECT_EQ(Dump(), "Text \"Page 30 \"") << special << " " << c.screen;
      EXPECT_EQ(CurrentPage, 30);
    }
  }
}

TEST_F(PageBuildTest, ASpecialPageWinsOverTheOpeningAndEndsIt) {
  book.SetSpecial(6);
  book.Use();
  fake.RepaintNow();  // "Presents", the title is due next
  // Unlike the move to an ordinary page during the opening, which leaves the sequence running, a
  // special page takes the title's turn and stops the pending timer.
  OnCommand(CommandId::Information, 0);
  EXPECT_TRUE(InventoryShown);
  EXPECT_EQ(Dump(), "Text \"You have the following items\"");
  EXPECT_EQ(CurrentScreen, PageView);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"timer 2000", "kill timer"}));
  // The opening is over: Return shows the first page, not the title screen.
  OnCommand(CommandId::Return, 0);
  EXPECT_EQ(Dump(), "Text \"Beginning \"");
}

}  // namespace
