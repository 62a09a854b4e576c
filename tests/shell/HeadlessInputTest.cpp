// The headless reader's input: clicks, typed answers, menu items and
// icon-bar buttons go through the command dispatch, so the answer box's
// limit, the one-choice latch and the inventory's routing hold.
#include <gtest/gtest.h>

#include <cstring>

#include "headless/HeadlessInput.h"
#include "page/Controls.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Screens.h"
#include "tests/shell/ShellTest.h"

namespace {

using namespace CommandId;

class HeadlessInputTest : public ShellTest {};

TEST_F(HeadlessInputTest, ATypedAnswerIsCutAtTheBoxsLimit) {
  struct Case {
    const char* typed;
    const char* taken;  // what the box held
    int paragraph;
  };
  // The longest answer, "ab", gives the box a limit of 2.
  const Case cases[] = {{"ab", "ab", 30}, {"a b", "a ", 31}, {"AB and more", "AB", 30}, {"", "", 31}};
  for (const Case& c : cases) {
    SetUp();
    book.SetPage(40, "<S (ab) 30 31><G> ");
    book.Use();
    StartOnPage(40);
    ASSERT_EQ(AnswerBoxes[0].limit, 2);
    EXPECT_EQ(SubmitAnswer(fake, 4000, c.typed), InputResult::Sent) << c.typed;
    EXPECT_STREQ(TypedAnswer, c.taken) << c.typed;
    EXPECT_TRUE(LastChoice.found) << c.typed;
    EXPECT_EQ(LastChoice.paragraph, c.paragraph) << c.typed;
    EXPECT_EQ(CurrentPage, c.paragraph + 1) << c.typed;
  }
}

// Also where the platform records no controls, as in the walk.
TEST_F(HeadlessInputTest, AnUnrecordedBoxTakesTheTypedTextToo) {
  fake.recording = false;
  book.SetPage(40, "<S (ab) 30 31><G> ");
  book.Use();
  StartOnPage(40);
  EXPECT_EQ(SubmitAnswer(fake, 4000, "a b"), InputResult::Sent);
  EXPECT_EQ(LastChoice.paragraph, 31);
}

TEST_F(HeadlessInputTest, OneChoiceAPageUntilTheNextBuild) {
  book.SetPage(40, "<M \"One\" 30> <M \"Two\" 31> <S (ab) 30 31><G> ");
  book.Use();
  StartOnPage(40);
  fake.onRepaint = nullptr;  // the navigation's page is not built yet
  EXPECT_EQ(ClickControl(5000), InputResult::Sent);
  EXPECT_EQ(LastChoice.paragraph, 30);
  EXPECT_EQ(ClickControl(5001), InputResult::Latched);
  EXPECT_EQ(SubmitAnswer(fake, 4000, "ab"), InputResult::Latched);
  EXPECT_EQ(LastChoice.paragraph, 30);
  EXPECT_EQ(CurrentPage, 31);
  EXPECT_STREQ(TypedAnswer, "ab");  // a late submission still overwrites the text
  fake.onRepaint = Paint;
  fake.RepaintNow();
  EXPECT_EQ(Dump(), "Text \"Page 31 \"");
  EXPECT_FALSE(ChoiceLatch);
}

TEST_F(HeadlessInputTest, OnlyThePagesControlsCanBeClicked) {
  StartOnPage(20);
  EXPECT_EQ(PageControlIds(), (std::vector<int16_t>{5000, 5001}));
  const int repaints = fake.repaints;
  for (int16_t id : {5002, 4000, 513, 0, -1}) EXPECT_EQ(ClickControl(id), InputResult::NoControl) << id;
  EXPECT_EQ(SubmitAnswer(fake, 4000, "x"), InputResult::NoControl);
  EXPECT_EQ(SubmitAnswer(fake, 5000, "x"), InputResult::NoControl);
  EXPECT_EQ(fake.repaints, repaints);
  EXPECT_FALSE(ChoiceLatch);
  EXPECT_EQ(ClickControl(5001), InputResult::Sent);
  EXPECT_EQ(CurrentPage, 42);
}

TEST_F(HeadlessInputTest, IconBarButtonsSendOnlyWhenEnabled) {
  StartOnPage(31);  // no links, in the main section
  for (uint16_t id : {Return, Next, Prev}) EXPECT_EQ(PressIconButton(fake, id), InputResult::Unavailable) << id;
  EXPECT_EQ(PressIconButton(fake, Exit), InputResult::NoControl);
  EXPECT_EQ(ChooseMenuItem(Return), InputResult::NoControl);  // Return is on the bar only
  EXPECT_EQ(CurrentPage, 31);
  StartOnPage(20);
  EXPECT_EQ(PressIconButton(fake, Next), InputResult::Sent);
  EXPECT_EQ(CurrentPage, 30);
  EXPECT_EQ(PressIconButton(fake, Information), InputResult::Sent);
  EXPECT_EQ(CurrentPage, 6);
  EXPECT_EQ(PressIconButton(fake, Return), InputResult::Sent);
  EXPECT_EQ(CurrentPage, 30);
  EXPECT_EQ(ChooseMenuItem(Hints), InputResult::Sent);
  EXPECT_EQ(CurrentPage, 7);
}

TEST_F(HeadlessInputTest, AClickOnTheInventoryOpensTheItemsPage) {
  book.SetSpecial(6);
  book.Use();
  SetState(2, 1, 0);  // Harbour gate, detail paragraph 12
  StartOnPage(30);
  ChooseMenuItem(Information);
  ASSERT_TRUE(InventoryShown);
  EXPECT_EQ(ClickControl(5000), InputResult::Sent);
  EXPECT_TRUE(LastChoice.found);
  EXPECT_EQ(LastChoice.paragraph, 12);
  EXPECT_EQ(LastChoice.mode, Side);
  EXPECT_EQ(CurrentPage, 13);
}

TEST_F(HeadlessInputTest, TheSoundBoxTicksItselfAndOkKeepsIt) {
  StartOnPage(20);
  ChooseMenuItem(Sounds);
  EXPECT_EQ(PageControlIds(), (std::vector<int16_t>{SoundCheckBox, SoundsOk}));
  EXPECT_EQ(ClickControl(static_cast<int16_t>(SoundCheckBox)), InputResult::Sent);
  EXPECT_EQ(ClickControl(static_cast<int16_t>(SoundsOk)), InputResult::Sent);
  EXPECT_EQ(SoundEnabled(), 0);
  EXPECT_EQ(CurrentPage, 20);
}

}  // namespace
