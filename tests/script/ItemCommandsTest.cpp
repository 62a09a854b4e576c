// Item commands at once and as choices, and restart points.
#include <gtest/gtest.h>

#include <cstring>

#include "book/Items.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "script/Restart.h"
#include "shell/Navigation.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Covers the two forms of the item commands. Without a label they change the item while Tokenize
// reads the page; with a label and a target they only add a record to ChoiceTable, and the change
// waits until ChooseControl gets that record's control id. The last test covers restart points,
// which copy the whole item state together with the page.
class ItemCommandsTest : public EngineTest {};

struct ValueCase {
  const char* markup;
  int item;
  int before;  // the item's value before the page (Gold or Arrows)
  int after;
};

// R sets and r adds, then the result is clamped to the range. With Health at 3, <r %4 -%5> gives
// 10 - 3 = 7, and <r %6 -30> gives 4 - 30 = -26, which is raised to -1.
TEST_F(ItemCommandsTest, AssignAndAddClampToTheItemsRange) {
  // Gold (4): count 401, minimum 0. Health (5) holds 3. Arrows (6): count 11, minimum -1.
  const ValueCase cases[] = {
      {"<R %4 500>", 4, 0, 400}, {"<R %4 -3>", 4, 0, 0},   {"<r %4 -5>", 4, 10, 5},    {"<r %4 -%5>", 4, 10, 7},
      {"<r %4 %5>", 4, 10, 13},  {"<R %4 -%5>", 4, 10, 3}, {"<r %4 z>", 4, 10, 10},    {"<R %6 -5>", 6, 0, -1},
      {"<R %4 %5>", 4, 0, 3},    {"<r %4 +7>", 4, 1, 8},   {"<R %1 7>", 1, 0, 0},      {"<R %2 3>", 2, 0, 3},
      {"<R %2 9>", 2, 0, 3},     {"<r %6 -30>", 6, 4, -1}, {"<R %4 1000>", 4, 2, 400},
  };
  for (const ValueCase& c : cases) {
    SetUp();
    SetNumber(5, 3);
    // Item 2 keeps its value as a state, so its start goes in through SetState; the other items
    // are set as numbers.
    if (c.item == 2) {
      SetState(2, 0, c.before);
    } else {
      SetNumber(c.item, c.before);
    }
    Tokenize(std::string(c.markup) + "<G> ");
    EXPECT_EQ(ItemValue(static_cast<int16_t>(c.item)), c.after) << c.markup;
    // Only <r %4 z> leaves text after its value: its z reads as a label without a control.
    EXPECT_EQ(ChoiceCount, strchr(c.markup, 'z') ? 1 : 0) << c.markup;
  }
}

TEST_F(ItemCommandsTest, CarriedFlagIsTheFirstStateByte) {
  SetNumber(4, 300);
  Tokenize("<N %12><N %4><Q %3><G> ");
  EXPECT_EQ(ItemCarried(12), 1);
  // 300 is 256 + 44. Taking the item writes 1 over the low byte, 44, which leaves 256 + 1 = 257;
  // dropping it later writes 0 there and leaves 256.
  EXPECT_EQ(ItemValue(4), 257);
  Tokenize("<Q %4><Q %12><G> ");
  EXPECT_EQ(ItemValue(4), 256);
  EXPECT_EQ(ItemCarried(4), 0);
  EXPECT_EQ(ItemCarried(12), 0);
}

TEST_F(ItemCommandsTest, RandomAssignmentStaysInTheItemsRange) {
  for (uint32_t seed = 0; seed < 50; ++seed) {
    SetUp();
    // Seeding comes after SetUp and right before the page, so each round draws from its own known
    // seed.
    SeedRandom(seed * 7919);
    Tokenize("<R %4 z><R %2 z><R %1 z><G> ");
    EXPECT_GE(ItemValue(4), 0);
    EXPECT_LE(ItemValue(4), 400);
    EXPECT_LE(ItemValue(2), 3);
    EXPECT_EQ(ItemValue(1), 0);
  }
}

TEST_F(ItemCommandsTest, ChoiceFormsChangeNothingUntilTaken) {
  SetNumber(4, 10);
  Tokenize("<N %12 \"Take it\" 40><r %4 5 \"Rest\" 20><Q %3 $2 21><G> ");
  EXPECT_EQ(ItemCarried(12), 0);
  EXPECT_EQ(ItemValue(4), 10);
  ASSERT_EQ(ChoiceCount, 3);
  EXPECT_EQ(ChoiceTable[0].kind, 'N');
  EXPECT_EQ(ChoiceTable[0].item, 12);
  EXPECT_EQ(ChoiceTable[0].target, 40);
  EXPECT_EQ(ChoiceTable[1].kind, 'R');
  // The small r is stored as an R choice holding the finished sum, 10 + 5 = 15.
  EXPECT_EQ(ChoiceTable[1].value, 15);
  EXPECT_EQ(ChoiceTable[2].kind, 'Q');
  EXPECT_EQ(ChoiceTable[2].controlId, 5002);
  EXPECT_EQ(fake.controls[2].type, "picture");

  SetNumber(4, 99);  // the value was computed when the page was built
  // Control ids count up from 5000 in table order, so 5001 is the second record. Adding at this
  // point would give 99 + 5 = 104.
  ChooseControl(5001, "");
  EXPECT_EQ(ItemValue(4), 15);
}

TEST_F(ItemCommandsTest, SavingARestartPointCopiesTheItemsAndPage) {
  CurrentPage = 560;
  SetNumber(4, 42);
  Tokenize("<s *3 ><s *9><s *-1><G> ");
  EXPECT_EQ(RestartPoints[3].saved, 1);
  // Paragraphs count one below pages, so page 560 is stored as 559.
  EXPECT_EQ(RestartPoints[3].paragraph, 559);
  uint8_t state[Limits::ItemStateSize];
  ReadItemState(state);
  EXPECT_EQ(memcmp(state, RestartSnapshots[3], sizeof state), 0);
  // Valid points are 0 to 8; the numbers 9 and -1 in the markup must leave no mark on any of them.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(RestartPoints[k].saved, k == 3 ? 1 : 0);

  ClearRestartPoints();
  EXPECT_EQ(RestartPoints[3].saved, 0);
  EXPECT_EQ(RestartPoints[3].paragraph, 559);
  // Each item takes two bytes, so item 4 starts at byte 8. Clearing resets the saved flag but
  // keeps the paragraph and the snapshot.
  EXPECT_EQ(RestartSnapshots[3][8], 42);
}

}  // namespace
