// Choice commands: the records and controls they create.
#include <gtest/gtest.h>

#include "book/Items.h"
#include "page/Controls.h"
#include "script/Choices.h"
#include "script/Restart.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Feeds choice commands through Tokenize and checks what they leave behind: the record in
// ChoiceTable, the control created in the fake, and the display list entry. A record can exist
// without a control, so the index of a choice and that of its control may differ. An unsaved
// restart point and a full table are the cases where a command leaves no record.
class ChoicesTest : public EngineTest {};

TEST_F(ChoicesTest, PlainChoicesMakeTheirLabelsControls) {
  SetNumber(4, 25);
  SetState(7, 1, 2);
  Tokenize("<M \"Go on\" 41><M $2 42><M %4 43><M 44><g \"\" 45><m %9 46><M %7 47><M $99 48><G> ");
  ASSERT_EQ(ChoiceCount, 8);
  const char kinds[] = {'M', 'M', 'M', 'M', 'g', 'm', 'M', 'M'};
  // A choice without a label, or with one that yields no control, gets id 0 and uses up no number:
  // eight records have six controls, and the ids run on from 5000 without a gap.
  const int16_t ids[] = {5000, 5001, 5002, 0, 5003, 5004, 5005, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ChoiceTable[i].kind, kinds[i]) << i;
    EXPECT_EQ(ChoiceTable[i].controlId, ids[i]) << i;
    EXPECT_EQ(ChoiceTable[i].target, 41 + i) << i;
  }
  ASSERT_EQ(fake.controls.size(), 6u);
  EXPECT_EQ(fake.controls[0].label, "Go on");
  EXPECT_EQ(fake.controls[1].type, "picture");
  EXPECT_EQ(fake.controls[2].label, " 25");
  EXPECT_EQ(fake.controls[3].label, "");
  EXPECT_EQ(fake.controls[4].label, "guard");
  EXPECT_EQ(fake.controls[5].type, "picture");
  EXPECT_EQ(Dump(), "Button 0 | Button 1 | Button 2 | Button 3 | Button 4 | Button 5");
}

// Each chance is added to the sum before it: 50, 50 + 30 = 80, 80 + 10 = 90. The last number is
// the fallback, and bounds not given are 0. In 8 signed bits 100 + 100 becomes -56.
TEST_F(ChoicesTest, ChanceChoicesAddUpTheirBounds) {
  Tokenize(
      "<d \"Roll\" (50) 100 (30) 101 102><d \"Roll\" (80) 232 484>"
      "<d \"Three\" (50) 1 (30) 2 (10) 3 4><d \"Wrap\" (100) 1 (100) 2 3><G> ");
  ASSERT_EQ(ChoiceCount, 4);
  const ChoiceRecord& two = ChoiceTable[0];
  EXPECT_EQ(two.value, 50);
  EXPECT_EQ(two.secondBound, 80);
  EXPECT_EQ(two.thirdBound, 0);
  EXPECT_EQ(two.target, 100);
  EXPECT_EQ(two.secondTarget, 101);
  EXPECT_EQ(two.fallback, 102);
  const ChoiceRecord& one = ChoiceTable[1];
  EXPECT_EQ(one.value, 80);
  EXPECT_EQ(one.secondBound, 0);
  EXPECT_EQ(one.thirdBound, 0);
  EXPECT_EQ(one.target, 232);
  EXPECT_EQ(one.fallback, 484);
  EXPECT_EQ(ChoiceTable[2].thirdBound, 90);
  EXPECT_EQ(ChoiceTable[2].thirdTarget, 3);
  EXPECT_EQ(ChoiceTable[2].fallback, 4);
  EXPECT_EQ(ChoiceTable[3].secondBound, static_cast<int8_t>(200));  // sums keep 8 bits
  EXPECT_EQ(fake.controls[0].label, "Roll");
}

TEST_F(ChoicesTest, AnswerBoxesAreLimitedToTheLongestAnswer) {
  Tokenize(
      "<S (seven) 30 (7) 30 31><S (dark blue) 30 31>"
      "<S (abcdefghijklmnopqrstuvwxyz) 5 6><G> ");
  ASSERT_EQ(ChoiceCount, 3);
  EXPECT_STREQ(ChoiceTable[0].answers[0], "seven");
  EXPECT_STREQ(ChoiceTable[0].answers[1], "7");
  EXPECT_STREQ(ChoiceTable[0].answers[2], "");
  EXPECT_EQ(ChoiceTable[0].target, 30);
  EXPECT_EQ(ChoiceTable[0].secondTarget, 30);
  EXPECT_EQ(ChoiceTable[0].fallback, 31);
  EXPECT_EQ(ChoiceTable[0].controlId, 4000);
  // The longer of "seven" and "7" sets the limit.
  EXPECT_EQ(fake.controls[0].limit, 5);
  EXPECT_EQ(fake.controls[1].limit, 9);
  EXPECT_STREQ(ChoiceTable[2].answers[0], "abcdefghijklmnopqrs");  // cut to 19
  EXPECT_EQ(fake.controls[2].limit, 19);
  EXPECT_EQ(ChoiceTable[2].target, 5);
  EXPECT_EQ(Dump(), "AnswerBox 0 | AnswerBox 1 | AnswerBox 2");
}

// Without a saved point both the button and the braced text after it are left out. Saving point 2
// brings in its own pair and not that of point 3.
TEST_F(ChoicesTest, RestartChoicesShowOnlySavedPoints) {
  const char* page = "<u *2 \"Go to\">{the harbour.<U>}<u *3 \"Back\">{the gate.<U>}<G> ";
  Tokenize(page);
  EXPECT_EQ(ChoiceCount, 0);
  EXPECT_EQ(Dump(), "");

  RestartPoints[2].saved = 1;
  Tokenize(page);
  ASSERT_EQ(ChoiceCount, 1);
  EXPECT_EQ(ChoiceTable[0].kind, 'u');
  EXPECT_EQ(ChoiceTable[0].item, 2);
  EXPECT_EQ(Dump(), "Button 0 | Text \" the harbour.\" | LineBreak");
}

TEST_F(ChoicesTest, LongLabelsAreCutToTheirBuffer) {
  Tokenize("<M \"" + std::string(150, 'L') + "\" 7><G> ");
  EXPECT_EQ(fake.controls[0].label, std::string(99, 'L'));
  // The rest of the label is skipped, so the target after it is still read.
  EXPECT_EQ(ChoiceTable[0].target, 7);
}

TEST_F(ChoicesTest, AFullTableIsReportedAfterEveryLaterCommand) {
  std::string page;
  for (int i = 0; i < 101; ++i) page += "<M \"c\" 5>";
  Tokenize(page + "<N %1><B><O (X %1) >{x}<G> ");
  // The 101st choice gets neither a record nor a button.
  EXPECT_EQ(ChoiceCount, 100);
  EXPECT_EQ(ButtonCount, 100);
  EXPECT_EQ(ItemCarried(1), 1);  // the at-once form still works
  // After the 100th and 101st choice, <N>, <B> and <G>; never after <O>.
  EXPECT_EQ(fake.messages.size(), 5u);
  EXPECT_EQ(fake.messages[0], "Hotwords structure array overflow");
}

}  // namespace
