// Choice resolution, the random generator and answer matching.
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

// Follows a choice from its control id to its effects. Tokenize builds the choice records,
// ChooseControl finds the one for an id and returns the outcome, and the tests then check the item
// changes, CurrentPage and the main section state. Draws are made predictable by seeding the
// generator just before the choice is taken. The generator and the answer comparison are also
// tested on their own, without a page.
class ResolveTest : public EngineTest {
 protected:
  // The seed whose first draw, taken modulo `range` plus 1, is `wanted`.
  static uint32_t SeedForDraw(int range, int wanted) {
    // Tries seeds until one fits, so wanted must lie between 1 and range or the loop never ends.
    // The fitting draw is already used up on return; callers have to seed again with the result to
    // get it back.
    for (uint32_t seed = 0;; ++seed) {
      SeedRandom(seed);
      if (RandomNumber() % range + 1 == wanted) { return seed; }
    }
  }
};

TEST(RandomNumber, FollowsTheLinearCongruentialSequence) {
  // Seed 1 gives 41 and 18467, the well-known opening of rand in the Windows C runtime.
  SeedRandom(1);
  EXPECT_EQ(RandomNumber(), 41);
  EXPECT_EQ(RandomNumber(), 18467);
}

TEST_F(ResolveTest, SeedsFromTheTickCountOnTheFirstDraw) {
  fake.ticks = 60 * 1;  // tick count / 60 == 1
  // Discards the seed left by earlier tests; without this the tick count would not be read. 60 /
  // 60 gives seed 1, hence the 41 known from the test above.
  ResetRandom();
  EXPECT_EQ(RandomNumber(), 41);
}

struct DrawCase {
  const char* markup;
  int range;
  int draw;
  int16_t paragraph;
};

// The chances add up along the command: (50) 100 (30) 101 102 sends draws 1 to 50 to 100, 51 to 80
// to 101 and the rest to 102. L compares a draw from 1 to 20 with a single number, so (20) always
// takes the first target and (0) never does.
TEST_F(ResolveTest, ChanceChoicesFollowTheDraw) {
  const DrawCase cases[] = {
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 1, 100},
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 50, 100},
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 51, 101},
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 80, 101},
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 81, 102},
      {"<d \"R\" (50) 100 (30) 101 102>", 100, 100, 102},
      {"<d \"R\" (80) 232 484>", 100, 80, 232},
      {"<d \"R\" (80) 232 484>", 100, 81, 484},
      {"<d \"R\" (50) 1 (30) 2 (10) 3 4>", 100, 90, 3},
      {"<d \"R\" (50) 1 (30) 2 (10) 3 4>", 100, 91, 4},
      {"<L \"Luck\" (7) 10 11>", 20, 7, 10},
      {"<L \"Luck\" (7) 10 11>", 20, 8, 11},
      {"<L \"Luck\" (20) 10 11>", 20, 20, 10},
      {"<L \"Luck\" (0) 10 11>", 20, 1, 11},
  };
  for (const DrawCase& c : cases) {
    const uint32_t seed = SeedForDraw(c.range, c.draw);
    SetUp();
    Tokenize(std::string(c.markup) + "<G> ");
    // Must stay directly before ChooseControl, so that the draw for this choice is the first one
    // after the seed.
    SeedRandom(seed);
    const ChoiceOutcome outcome = ChooseControl(5000, "");
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(outcome.paragraph, c.paragraph) << c.markup << " draw " << c.draw;
    // Page numbers run one above paragraph numbers.
    EXPECT_EQ(CurrentPage, c.paragraph + 1);
  }
}

// The accepted answers are tried as whole words, and the last number, 31, is the fallback. An
// empty or blank entry also ends there, as do "seve" and "sevens".
TEST_F(ResolveTest, AnswerBoxesCompareWithoutSpacesAndCase) {
  struct AnswerCase {
    const char* typed;
    int16_t paragraph;
  } cases[] = {{"Seven", 30}, {"SEVEN", 30}, {"s e v e n", 30}, {"7", 32},     {"", 31},
               {"   ", 31},   {"eight", 31}, {"seve", 31},      {"sevens", 31}};
  for (const AnswerCase& c : cases) {
    SetUp();
    Tokenize("<S (seven) 30 (7) 32 31><G> ");
    EXPECT_EQ(ChooseControl(4000, c.typed).paragraph, c.paragraph) << '"' << c.typed << '"';
  }
}

// Spaces are dropped on both sides, so an empty answer matches a blank one, but other punctuation
// counts. A null expected answer matches nothing.
TEST(AnswersMatch, IgnoresSpacesAndLowerCaseOnly) {
  EXPECT_TRUE(AnswersMatch("Red Door", "reddoor"));
  EXPECT_TRUE(AnswersMatch(" R E D  D O O R ", "Red Door"));
  EXPECT_FALSE(AnswersMatch("Mr. Grey", "Mr Grey"));
  EXPECT_FALSE(AnswersMatch("caf\xe9", "CAF\xc9"));  // accented letters keep their case
  EXPECT_FALSE(AnswersMatch("x", nullptr));
  EXPECT_TRUE(AnswersMatch("", "   "));
}

TEST_F(ResolveTest, ItemChoicesApplyTheirChangeBeforeTheNextPage) {
  SetNumber(4, 300);
  Tokenize("<N %4 \"Take\" 40><Q %12 \"Drop\" 41><R %2 2 \"Open\" 42><G> ");
  ChooseControl(5000, "");
  // The low byte of 300 becomes 1: 256 + 1 = 257.
  EXPECT_EQ(ItemValue(4), 257);
  EXPECT_EQ(CurrentPage, 41);

  Tokenize("<N %4 \"Take\" 40><Q %12 \"Drop\" 41><R %2 2 \"Open\" 42><G> ");
  // The item has to be carried first, or the check after the drop would prove nothing.
  SetState(12, 1, 0);
  ChooseControl(5001, "");
  EXPECT_EQ(ItemCarried(12), 0);

  Tokenize("<N %4 \"Take\" 40><Q %12 \"Drop\" 41><R %2 2 \"Open\" 42><G> ");
  ChooseControl(5002, "");
  EXPECT_EQ(ItemValue(2), 2);
  EXPECT_EQ(CurrentPage, 43);
}

// The three steps build on each other. g opens a side page and leaves MainSectionPage at 100, M
// keeps whichever section the reader is in, and m returns to the main section and moves
// MainSectionPage along.
TEST_F(ResolveTest, NavigationModesFollowTheChoiceKind) {
  CurrentPage = MainSectionPage = 100;
  Tokenize("<g \"Side\" 300><m \"Main\" 301><M \"On\" 302><G> ");
  EXPECT_EQ(ChooseControl(5000, "").mode, Side);
  EXPECT_EQ(CurrentPage, 301);
  EXPECT_EQ(MainSectionPage, 100);
  EXPECT_FALSE(InMainSection);

  Tokenize("<g \"Side\" 300><m \"Main\" 301><M \"On\" 302><G> ");
  EXPECT_EQ(ChooseControl(5002, "").mode, Follow);  // a side page leads to another side page
  EXPECT_EQ(CurrentPage, 303);
  EXPECT_EQ(MainSectionPage, 100);

  Tokenize("<g \"Side\" 300><m \"Main\" 301><M \"On\" 302><G> ");
  EXPECT_EQ(ChooseControl(5001, "").mode, Main);
  EXPECT_EQ(CurrentPage, 302);
  EXPECT_EQ(MainSectionPage, 302);
  EXPECT_TRUE(InMainSection);
}

TEST_F(ResolveTest, RestartChoicesRestoreTheSnapshot) {
  CurrentPage = 560;
  SetNumber(4, 77);
  Tokenize("<s *3><G> ");
  SetNumber(4, 5);
  // Puts the reader on a side page with a changed item, so that the page, the section and the
  // number all have to come from the restart point.
  InMainSection = 0;
  CurrentPage = 3;
  Tokenize("<u *3 \"Back\">{to the gate<U>}<G> ");
  const ChoiceOutcome outcome = ChooseControl(5000, "");
  EXPECT_EQ(outcome.paragraph, 559);
  EXPECT_EQ(outcome.mode, Main);
  EXPECT_EQ(ItemValue(4), 77);
  EXPECT_EQ(MainSectionPage, 560);
}

TEST_F(ResolveTest, UnknownIdsAndControllessRecordsDoNothing) {
  Tokenize("<M 44><M \"a\" 45><G> ");
  // <M 44> has no label and so no control; id 0 must not be taken for its record.
  EXPECT_FALSE(ChooseControl(0, "").found);
  EXPECT_FALSE(ChooseControl(5007, "").found);
  EXPECT_EQ(fake.repaints, 0);
  EXPECT_EQ(CurrentPage, 2);
}

TEST_F(ResolveTest, TargetsOutsideTheBookAreRefused) {
  Tokenize("<M \"Far\" 713><M \"Below\" -1><G> ");
  ChooseControl(5000, "");
  // The refused first choice leaves the page and its records in place, so the second can be tried
  // without building the page again.
  ChooseControl(5001, "");
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(fake.repaints, 0);
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Paragraph 714 does not exist", "Paragraph 0 does not exist"}));
}

}  // namespace
