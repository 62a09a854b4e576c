// WM_COMMAND: the menu and icon-bar commands, the Sounds screen's Ok and
// Return, answer submissions and the choice latch.
#include <gtest/gtest.h>

#include <cstring>

#include "book/Items.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "script/Restart.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Screens.h"
#include "shell/StateImage.h"
#include "tests/shell/ShellTest.h"

namespace {

using namespace CommandId;

// Sends command ids to OnCommand as the window would and checks where the reader ends up.
// StartOnPage puts the reader in the main section on a given page; OnCommand then changes the
// page, screen, items or settings, and a repaint builds the new display. The fake normally
// rebuilds on each repaint at once, and tests that need the moment between a choice and its
// repaint clear onRepaint. Many checks turn on MainSectionPage, which remembers where Return leads
// while a side page or screen is open.
class CommandDispatchTest : public ShellTest {
 protected:
  // Works only while the Sounds screen is on display, since that is when the index points to the
  // check box.
  void UntickSoundBox() { fake.Control(ButtonWindows[SoundsCheckBoxIndex])->checked = false; }
  static bool Shows(const char* start) {
    return DisplayCount > 0 && DisplayList[0].kind == Text && std::string(DisplayList[0].text).rfind(start, 0) == 0;
  }
};

TEST_F(CommandDispatchTest, MenuPagesOpenAsSidePagesAndReturnComesBack) {
  struct Case {
    uint16_t id;
    int page;
    const char* text;
  };
  const Case cases[] = {
      {Information, 6, "Information page "}, {Restart, 3, "Restart page "},
      {Objective, 4, "Objective page "},     {Hints, 7, "Hints page "},
      {Credits, 5, "Credit page "},
  };
  for (const Case& c : cases) {
    SetUp();
    // Page 20 becomes the way back: the side page changes CurrentPage but must leave
    // MainSectionPage at 20.
    StartOnPage(20);
    OnCommand(c.id, 0);
    EXPECT_EQ(CurrentPage, c.page) << c.id;
    EXPECT_EQ(Dump(), std::string("Text \"") + c.text + "\"") << c.id;
    EXPECT_EQ(MainSectionPage, 20) << c.id;
    EXPECT_FALSE(InMainSection) << c.id;
    EXPECT_TRUE(fake.iconReturn) << c.id;
    OnCommand(Restart, 0);  // a second side page keeps the same way back
    OnCommand(Return, 0);
    EXPECT_EQ(CurrentPage, 20) << c.id;
    // Return both restores the page and enters the main section again, which turns the icon bar's
    // return state off.
    EXPECT_TRUE(InMainSection) << c.id;
    EXPECT_FALSE(fake.iconReturn) << c.id;
  }
}

TEST_F(CommandDispatchTest, ScreensLeaveTheMainSection) {
  struct Case {
    uint16_t id;
    const char* start;
  };
  const Case cases[] = {{Help, "The buttons below"}, {About, "For more information"}};
  for (const Case& c : cases) {
    SetUp();
    StartOnPage(20);
    OnCommand(c.id, 0);
    const std::string list = Dump();
    EXPECT_NE(list.find(c.start), std::string::npos) << c.id;
    EXPECT_FALSE(InMainSection) << c.id;
    EXPECT_TRUE(fake.iconReturn) << c.id;
    // Help and About are drawn in place of the page without being pages themselves, so CurrentPage
    // stays at 20 all along.
    EXPECT_EQ(CurrentPage, 20) << c.id;
    OnCommand(Return, 0);
    // The story page is built again in full, including its two choice buttons.
    EXPECT_EQ(Dump(), "Text \"Story twenty \" | Button 0 | Button 1") << c.id;
  }
}

TEST_F(CommandDispatchTest, ExitPostsCloseAndOthersAreIgnored) {
  StartOnPage(20);
  // Counted after the start page has been built, so that any repaint caused by an ignored id shows
  // up as a difference.
  const int repaints = fake.repaints;
  for (uint16_t id : {505, 514, 515, 516, 518, 3999, 0}) OnCommand(id, 0);
  OnCommand(4000, 0x0300);  // other notifications of an answer box
  OnCommand(Return, 0);     // in the main section already
  EXPECT_EQ(fake.repaints, repaints);
  EXPECT_TRUE(fake.calls.empty());
  OnCommand(Exit, 0);
  // Exit only posts the close message; the page is not touched or repainted.
  EXPECT_EQ(fake.calls, std::vector<std::string>{"post close"});
  EXPECT_EQ(fake.repaints, repaints);
}

TEST_F(CommandDispatchTest, NextAndPrevFollowThePageLinks) {
  StartOnPage(20);
  OnCommand(Next, 0);
  EXPECT_EQ(CurrentPage, 30);
  // From the main section, following a link also moves the place that Return leads to.
  EXPECT_EQ(MainSectionPage, 30);
  // Next has left page 20, so the test goes back there to reach its Prev link.
  StartOnPage(20);
  OnCommand(Prev, 0);
  EXPECT_EQ(CurrentPage, 31);
  const int repaints = fake.repaints;
  OnCommand(Next, 0);  // page 31 has no links
  OnCommand(Prev, 0);
  EXPECT_EQ(fake.repaints, repaints);
}

TEST_F(CommandDispatchTest, StartAgainOnlyOnYes) {
  StartOnPage(20);
  SetState(2, 1, 3);
  SaveRestartPoint(0);
  // Starting over from a side page shows that the reset also returns to the main section and
  // clears the icon bar's return state.
  OnCommand(Information, 0);
  LayoutBold = 1;
  // Answering No must change nothing, so a carried item, a saved point, the side page and the bold
  // flag are all in place beforehand.
  fake.answerYes = false;
  OnCommand(StartAgain, 0);
  EXPECT_EQ(fake.boxes, std::vector<std::string>{"Beginning of Book|Do you really want to start again?"});
  EXPECT_EQ(CurrentPage, 6);
  EXPECT_EQ(ItemStates[2][1], 3);
  EXPECT_TRUE(RestartPoints[0].saved);
  EXPECT_EQ(LayoutBold, 1);

  fake.answerYes = true;
  OnCommand(StartAgain, 0);
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(MainSectionPage, 2);
  EXPECT_TRUE(InMainSection);
  EXPECT_FALSE(fake.iconReturn);
  EXPECT_EQ(Dump(), "Text \"Beginning \"");
  // ASSERT stops at the first item that is not cleared, rather than repeating the failure for up
  // to 179 items.
  for (int i = 0; i < 179; ++i) ASSERT_TRUE(ItemStates[i][0] == 0 && ItemStates[i][1] == 0) << i;
  for (const RestartPoint& point : RestartPoints) EXPECT_FALSE(point.saved);
  EXPECT_EQ(RestartPoints[0].paragraph, 19);  // kept, with its snapshot
  // Two bytes per item put the state of item 2 at byte 2 * 2 + 1 = 5. It still holds the 3 set at
  // the start, although the live item is now 0.
  EXPECT_EQ(RestartSnapshots[0][2 * 2 + 1], 3);
  EXPECT_EQ(LayoutBold, 0);
}

TEST_F(CommandDispatchTest, SoundsOkAndReturnKeepTheBoxStateOtherCommandsDropIt) {
  struct Case {
    uint16_t leaveBy;
    int sound;
    int page;
  };
  // Ok and Return store the unticked box as 0 and go back to page 20. Information and Help leave
  // the setting at 1; Information moves to page 6, while Help, being a screen, keeps page 20.
  const Case cases[] = {{SoundsOk, 0, 20}, {Return, 0, 20}, {Information, 1, 6}, {Help, 1, 20}};
  for (const Case& c : cases) {
    SetUp();
    StartOnPage(20);
    OnCommand(Sounds, 0);
    EXPECT_TRUE(SoundsScreenShown);
    EXPECT_FALSE(InMainSection);
    EXPECT_TRUE(fake.Control(ButtonWindows[SoundsCheckBoxIndex])->checked);
    // Changes only the control; the stored setting follows when OnCommand handles a command that
    // reads the box.
    UntickSoundBox();
    OnCommand(c.leaveBy, 0);
    EXPECT_EQ(SoundEnabled(), c.sound) << c.leaveBy;
    EXPECT_EQ(CurrentPage, c.page) << c.leaveBy;
    OnCommand(Sounds, 0);  // the next visit shows the stored setting
    EXPECT_EQ(fake.Control(ButtonWindows[SoundsCheckBoxIndex])->checked, c.sound == 1) << c.leaveBy;
  }
}

TEST_F(CommandDispatchTest, TickingTheBoxTurnsSoundOn) {
  // Starts with sound off, so the final 1 can only come from the ticked box.
  SoundEnabled() = 0;
  StartOnPage(20);
  OnCommand(Sounds, 0);
  fake.Control(ButtonWindows[SoundsCheckBoxIndex])->checked = true;
  OnCommand(SoundsOk, 0);
  EXPECT_EQ(SoundEnabled(), 1);
  EXPECT_TRUE(InMainSection);
}

// A stray Ok with no Sounds screen on display reads no other button as the box.
TEST_F(CommandDispatchTest, OkWithoutTheSoundsScreenKeepsTheSetting) {
  StartOnPage(20);
  SoundsCheckBoxIndex = 0;  // left over from an earlier Sounds screen
  OnCommand(Information, 0);
  OnCommand(SoundsOk, 0);
  // The setting keeps its 1, and Ok still leads back to the main section page.
  EXPECT_EQ(SoundEnabled(), 1);
  EXPECT_EQ(CurrentPage, 20);
}

TEST_F(CommandDispatchTest, ADoubleClickResolvesOneChoice) {
  StartOnPage(20);
  fake.onRepaint = nullptr;  // the rebuild comes only with the next paint
  OnCommand(5000, 0);
  EXPECT_EQ(CurrentPage, 41);
  // The old page's choices are still there, so without the latch this second click, or the one on
  // the other button, would be resolved from a page already left.
  OnCommand(5000, 0);
  OnCommand(5001, 0);
  EXPECT_EQ(CurrentPage, 41);
  EXPECT_EQ(MainSectionPage, 41);
  Paint(nullptr);
  // Building the new page releases the latch, so its own choices can be taken.
  EXPECT_FALSE(ChoiceLatch);
}

TEST_F(CommandDispatchTest, AnswerSubmissionReadsTheBoxUpToItsLimit) {
  // The page must be set and the book put into use before StartOnPage builds it. Target 29 is page
  // 30, and the fallback 30 is page 31.
  book.SetPage(21, "Answer <S (seven) 29 30> <G> ");
  book.Use();
  StartOnPage(21);
  ASSERT_EQ(AnswerBoxCount, 1);
  EXPECT_EQ(AnswerBoxes[0].limit, 5);
  // Without a rebuild the answer box stays in place, so a second submission can be sent to it.
  fake.onRepaint = nullptr;
  // Longer than the box's limit: cut to "Seven" it matches the answer, whole it would not.
  fake.Control(AnswerBoxWindows[0])->text = "Sevenfold";
  OnCommand(4000, 0x0501);
  EXPECT_STREQ(TypedAnswer, "Seven");  // the limit, 5 characters
  EXPECT_EQ(CurrentPage, 30);
  // A late submission on the resolved page still replaces the text, but
  // resolves nothing.
  fake.Control(AnswerBoxWindows[0])->text = "six";
  OnCommand(4000, 0x0501);
  EXPECT_STREQ(TypedAnswer, "six");
  EXPECT_EQ(CurrentPage, 30);
}

TEST_F(CommandDispatchTest, AnswerSubmissionStaysInsideItsBuffers) {
  book.SetPage(21, "Answer <S (seven) 29 30> <G> ");
  book.Use();
  StartOnPage(21);
  fake.onRepaint = nullptr;
  const int repaints = fake.repaints;
  // Only id 4000 has a box here. The ids above it must not lead to reading past the boxes on the
  // page.
  OnCommand(4001, 0x0501);  // no second box on this page
  OnCommand(4999, 0x0501);
  EXPECT_EQ(fake.repaints, repaints);
  // The ignored ids must leave the latch open, or the submission further down would not be
  // resolved.
  EXPECT_FALSE(ChoiceLatch);
  AnswerBoxes[0].limit = 300;  // wider than TypedAnswer
  fake.Control(AnswerBoxWindows[0])->text = std::string(250, 'x');
  OnCommand(4000, 0x0501);
  // Of the 250 characters 199 are kept, although the limit of 300 would let them all through: the
  // size of TypedAnswer also bounds the copy.
  EXPECT_EQ(strlen(TypedAnswer), 199u);
  EXPECT_EQ(CurrentPage, 31);  // a wrong answer: the fallback
}

}  // namespace
