// Creating the page's controls: sizes, ids, fonts and failures.
#include <gtest/gtest.h>

#include <string>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Creates answer boxes and buttons through the engine and compares its tables with the controls
// the fake platform recorded. The fake's character width, line height and failure switches are set
// first, so each expected size can be worked out by hand. The cases also cover full tables, failed
// creation and the release of a page.
class ControlsTest : public EngineTest {};

TEST_F(ControlsTest, AnswerBoxesAreSizedFromTheDefaultFont) {
  AverageCharWidth = 7;
  DefaultLineHeight = 16;
  LineTop = 10;
  EXPECT_EQ(AddAnswerBox(10), 4000);
  // Ten characters at twice the average width of 7, plus 2 pixels: 10 x 14 + 2 = 142.
  EXPECT_EQ(AnswerBoxes[0].width, 142);
  EXPECT_EQ(AnswerBoxes[0].height, 24);
  EXPECT_EQ(AnswerBoxes[0].limit, 10);
  EXPECT_EQ(fake.controls[0].y, 10);
  // The box starts at 10 and is 24 high; one more pixel separates it from the next line.
  EXPECT_EQ(LineTop, 35);
  EXPECT_EQ(AddAnswerBox(100), 4001);  // 1402 pixels: cut to the client width
  EXPECT_EQ(AnswerBoxes[1].width, 500);
  EXPECT_EQ(fake.controls[1].y, 35);
  EXPECT_EQ(Dump(), "AnswerBox 0 | AnswerBox 1");
}

TEST_F(ControlsTest, AFullDisplayListCreatesNoControl) {
  // A control whose entry is dropped could never be placed, yet would show and be clickable.
  const struct {
    const char* kind;
    int16_t (*add)();
  } cases[] = {
      {"answer box", [] { return AddAnswerBox(10); }},
      {"text button", [] { return AddButton("Go on", 5000); }},
      {"picture button", [] { return AddPictureButton(0, 5000); }},
  };
  for (const auto& c : cases) {
    DestroyPageControls();
    // The overflow message comes once per list, so the reset lets each case see it again.
    ResetDisplayList();
    fake.controls.clear();
    fake.messages.clear();
    for (int i = 0; i < Limits::DisplayListSize; ++i) AppendLineBreak();
    EXPECT_EQ(c.add(), 0) << c.kind;
    // The second call must also create nothing, but without a second message.
    EXPECT_EQ(c.add(), 0) << c.kind;
    EXPECT_TRUE(fake.controls.empty()) << c.kind;
    EXPECT_EQ(AnswerBoxCount + ButtonCount, 0) << c.kind;
    EXPECT_EQ(fake.messages, std::vector<std::string>{"Display list overflow"}) << c.kind;
  }
}

TEST_F(ControlsTest, TextButtonsFitTheirLabel) {
  fake.charWidth = 5;
  fake.lineHeight = 16;
  AddButton("abc", 5000);  // 15 wide measured: 3 x 3 = 9 is smaller
  fake.charWidth = 2;
  AddButton("abcd", 5001);  // 8 wide measured: 3 x 4 = 12 wins
  AddButton(std::string(250, 'x').c_str(), 5002);
  // The larger of the measured width and three pixels per character counts, plus 12: 15 + 12 = 27
  // here, and 12 + 12 = 24 for the second button.
  EXPECT_EQ(Buttons[0].width, 15 + 12);
  EXPECT_EQ(Buttons[0].height, 20);
  EXPECT_EQ(Buttons[1].width, 24);
  // The label is cut to 199 characters, both in the table and in the control.
  EXPECT_EQ(Buttons[2].labelLength, 199);
  EXPECT_EQ(fake.controls[2].label.size(), 199u);
}

TEST_F(ControlsTest, BoldLabelsForBoldPagesAndCommandButtons) {
  fake.charWidth = 5;
  AddChoiceButton("abc");  // light: 15
  ComposeBold = 1;
  AddChoiceButton("abc");  // bold: 18
  ComposeBold = 0;
  AddButton("abc", 513);  // command buttons are bold: 18
  EXPECT_EQ(Buttons[0].width, 27);
  // Bold adds a pixel per character: 3 x 6 + 12 = 30.
  EXPECT_EQ(Buttons[1].width, 30);
  EXPECT_EQ(Buttons[1].bold, 1);
  EXPECT_EQ(Buttons[2].width, 30);
  // The flag follows ComposeBold and not the font used for measuring, so it stays 0 for a command
  // button measured in bold.
  EXPECT_EQ(Buttons[2].bold, 0);
}

TEST_F(ControlsTest, ChoiceIdsFollowTheButtonCount) {
  AddButton("INSTRUCTIONS", 513);
  AddChoiceButton("one");
  // A choice id is 5000 plus the button's index. The command button holds index 0, so the choices
  // start at 5001.
  EXPECT_EQ(AddChoiceButton("two"), 5002);
  EXPECT_EQ(AddChoicePictureButton(2), 5003);
  EXPECT_EQ(fake.controls[3].type, "picture");
  EXPECT_EQ(Buttons[3].width, 40);
  EXPECT_EQ(Buttons[3].height, 30);
  EXPECT_EQ(Dump(), "Button 0 | Button 1 | Button 2 | Button 3");
}

TEST_F(ControlsTest, UnreadablePictureButtonsSpanTheLine) {
  fake.missingBitmaps[1701] = true;
  AddChoicePictureButton(2);
  // Without a bitmap to measure, the button takes the fixture's RightLimit as its width and
  // DefaultLineHeight as its height.
  EXPECT_EQ(Buttons[0].width, 476);
  EXPECT_EQ(Buttons[0].height, 16);
  EXPECT_EQ(Buttons[0].bitmap, 0u);
}

TEST_F(ControlsTest, CreationFailuresAreReported) {
  fake.failControls = true;
  fake.lastError = 0x5af;
  AddAnswerBox(4);
  AddChoiceButton("x");
  AddChoicePictureButton(2);  // picture buttons fail quietly
  EXPECT_EQ(fake.boxes, (std::vector<std::string>{"Bad Edit Box|Null Edit Box", " Error 5af|Could not create button"}));
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"post close"}));
  // The entries stay in the display list even though no control was created, unlike when the list
  // itself is full.
  EXPECT_EQ(Dump(), "AnswerBox 0 | Button 0 | Button 1");
}

TEST_F(ControlsTest, FullTablesCreateNothingMore) {
  // One hundred buttons fill the button table while the display list, with room for 400 entries,
  // is far from full.
  for (int i = 0; i < 100; ++i) AddChoiceButton("b");
  EXPECT_EQ(AddChoiceButton("one too many"), 0);
  EXPECT_EQ(AddChoicePictureButton(2), 0);
  EXPECT_EQ(ButtonCount, 100);
  EXPECT_EQ(fake.controls.size(), 100u);
}

TEST_F(ControlsTest, DestroyingThePageReleasesWindowsAndBitmaps) {
  AddChoiceButton("a");
  AddChoicePictureButton(2);
  AddAnswerBox(3);
  DestroyPageControls();
  EXPECT_EQ(ButtonCount, 0);
  EXPECT_EQ(AnswerBoxCount, 0);
  // The fake keeps destroyed controls in its vector, so they can still be checked here.
  for (const FakeControl& control : fake.controls) EXPECT_TRUE(control.destroyed) << control.type;
  // The slots themselves are cleared as well as the counts, so no old handle stays behind.
  EXPECT_EQ(ButtonWindows[0], 0u);
  EXPECT_EQ(Buttons[1].bitmap, 0u);
}

}  // namespace
