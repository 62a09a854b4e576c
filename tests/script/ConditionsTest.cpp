// The condition evaluator and the if / else-if / else chain.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "book/Items.h"
#include "script/Conditions.h"
#include "script/Tokenizer.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Runs conditions through the evaluator with a few items in known states, and checks the result
// byte, the engine messages and the state left behind. The table tests place a condition in the
// global command buffer as the tokenizer's O command would hold it. The random test evaluates each
// condition twice from the same starting stacks, in full and by the short way, and compares both.
// The last test goes through Tokenize instead and reads from the display list which branch was
// shown.
class ConditionsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetState(1, 0, 0);  // not carried
    SetState(2, 1, 3);  // carried, state 3
    SetNumber(4, 5);
    SetNumber(5, 300);
  }
  // The buffer holds the command letter and then the condition, and CommandLength counts both: "
  // (%4 = 5)" gives 10. The return type keeps the low byte only.
  static uint8_t Evaluate(const char* condition) {
    CommandBuffer[0] = 'O';
    strcpy(CommandBuffer + 1, condition);
    CommandLength = static_cast<int16_t>(strlen(CommandBuffer));
    return EvaluateCondition();
  }
};

struct ConditionCase {
  const char* condition;
  int result;  // the low byte the evaluation yields
};

TEST_F(ConditionsTest, EvaluatesLeftToRightWithShortCircuits) {
  // Item 4 is 5, item 5 is 300, item 2 is carried in state 3 and item 1 is not carried. X yields
  // the number itself cut to a byte, so 300 gives 300 - 256 = 44. There is no precedence: in (X
  // %2) | (X %1) & (X %1) the left pair gives 1, and 1 & 0 gives 0, where & before | would give 1.
  // Without parentheses X is not applied, and " X %2" yields the item number 2.
  const ConditionCase cases[] = {
      {" (%4 = 5)", 1},
      {" (%4 x 5)", 0},
      {" (%4 y 6)", 1},
      {" (%2 = 3)", 1},
      {" (X %2)", 1},
      {" (X %1)", 0},
      {" !(X %1)", 1},
      {" ! (X %1)", 1},
      {" (X %5)", 44},
      {" (X %1) & (%4 = 5)", 0},
      {" (X %2) | (%4 = 0)", 1},
      {" (X %2) | (X %1) & (X %1)", 0},
      {" (%4 = %4)", 1},
      {" !((X %1) & (X %2) | (X %2))", 1},
      {" X %2", 2},
      {"", 0},
      {" ", 0},
      {" !(X %2) & ((%4 x 0) | (X %1))", 0},
      {" !(X %1) & ((%4 x 0) | (X %1))", 1},
      {" (%5 x 299)", 1},
      {" (%5 y -1)", 0},   // no minus sign: -1 reads as 1
      {" (%200 = 0)", 1},  // an item outside the table reads as 0
      {" (X %-7)", 0},
  };
  for (const ConditionCase& c : cases) {
    EXPECT_EQ(Evaluate(c.condition), c.result) << c.condition;
    EXPECT_TRUE(fake.messages.empty()) << c.condition;
    fake.messages.clear();
  }
}

TEST_F(ConditionsTest, StackTroublesAreReportedAndStayInBounds) {
  struct TroubleCase {
    const char* condition;
    std::vector<std::string> messages;
  };
  // Eleven operands or eleven operators in a row overflow their stack and give two messages each.
  // In (= 1) the operator finds one operand where it needs two. Unmatched closing parentheses are
  // passed over without a message.
  const TroubleCase cases[] = {
      {" %1 %1 %1 %1 %1 %1 %1 %1 %1 %1 %1", {"Operands stack overflow", "Operands stack overflow"}},
      {" X X X X X X X X X X X", {"Operators stack overflow", "Operators stack overflow"}},
      {" (= 1)", {"Can't remove an operand from an empty stack!"}},
      {" 12 & | ) ) )", {}},
  };
  for (const TroubleCase& c : cases) {
    fake.messages.clear();
    Evaluate(c.condition);
    EXPECT_EQ(fake.messages, c.messages) << c.condition;
  }
}

// A chain of single tests is decided without reading its tokens one by
// one; the result, the cursor and everything left on the stacks must be what
// the full pass gives, also for near misses of that shape, which take the
// full pass.
TEST_F(ConditionsTest, TheShortWayLeavesWhatTheFullPassLeaves) {
  const char* const pieces[] = {"(", ")", "X", "%", "=", "x", "y", "==", "!", "&", "|", "-", "?", "z",
                                "0", "7", "12", "33", "299", "70001", " ", "  "};
  // The fixed seed gives the same conditions on each run, so a failure can be repeated.
  std::mt19937 random(20270103);
  // Items 1 to 39 get random states, while the tests below name items 0 to 44, so some fall
  // outside the range set here.
  for (int item = 1; item < 40; ++item) SetState(item, static_cast<int>(random() % 256), static_cast<int>(random() % 256));
  SetNumber(4, 5);
  SetNumber(5, 300);
  int shortWays = 0;
  for (int round = 0; round < 30000; ++round) {
    // Mostly chains of one to seven tests, with a piece changed now and then.
    std::string condition = " ";
    const int tests = 1 + static_cast<int>(random() % 7);
    for (int t = 0; t < tests; ++t) {
      if (t > 0) condition += random() % 2 ? " & " : " | ";
      // The draw is 0 to 7 and the loop runs down to 5, so 5, 6 and 7 add one, two and three '!'
      // and the lower draws add none.
      for (int n = static_cast<int>(random() % 8); n >= 5; --n) condition += "!";
      if (random() % 2) {
        condition += "(X %" + std::to_string(random() % 45) + ")";
      } else {
        condition += "(%" + std::to_string(random() % 45) + " " + "=xy"[random() % 3] + (random() % 2 ? " %" : " ");
        condition += std::to_string(random() % 320) + ")";
      }
    }
    condition += " ";
    // Starts at -1, 0, 1 or 2: half the conditions stay as built, the rest get one or two changes.
    for (int change = static_cast<int>(random() % 4) - 1; change > 0; --change) {
      const size_t at = random() % (condition.size() + 1);
      const char* piece = pieces[random() % (sizeof pieces / sizeof pieces[0])];
      // The position may be the end of the string, where a piece can be inserted but nothing
      // erased.
      if (random() % 2 && at < condition.size()) condition.erase(at, 1);
      condition.insert(at, piece);
    }
    CommandBuffer[0] = 'O';
    strncpy(CommandBuffer + 1, condition.c_str(), Limits::CommandBufferChars - 2);
    CommandLength = static_cast<int16_t>(strlen(CommandBuffer));
    // What earlier conditions left on the stacks, the same for both ways.
    ConditionsState before;
    // Random leftovers in every slot let the comparison below show a slot that just one of the two
    // ways wrote.
    for (auto& operand : before.operands) operand = {static_cast<int16_t>(random()), 1, NumberOperand};
    for (auto& op : before.operators) op = {static_cast<int16_t>(random() % 128), 1};
    Conditions = before;
    CommandCursor = 0;
    const uint8_t full = EvaluateConditionInFull();
    const ConditionsState fullState = Conditions;
    const int16_t fullCursor = CommandCursor;
    // The short way must start from the same stacks and cursor as the full pass, which has changed
    // both.
    Conditions = before;
    CommandCursor = 0;
    uint8_t quick = 0;
    // False means the condition is not of the shape the short way decides, so there is nothing to
    // compare.
    if (!EvaluateTestChain(quick)) continue;
    ++shortWays;
    ASSERT_EQ(quick, full) << condition;
    ASSERT_EQ(CommandCursor, fullCursor) << condition;
    ASSERT_EQ(Conditions.operandCount, fullState.operandCount) << condition;
    ASSERT_EQ(Conditions.operatorCount, fullState.operatorCount) << condition;
    // Goes over the whole stack and not just up to the counts, as popped slots must match too.
    for (int i = 0; i < Limits::EvalStackSize; ++i) {
      ASSERT_EQ(Conditions.operands[i].value, fullState.operands[i].value) << condition << " operand " << i;
      ASSERT_EQ(Conditions.operands[i].level, fullState.operands[i].level) << condition << " operand " << i;
      ASSERT_EQ(Conditions.operands[i].kind, fullState.operands[i].kind) << condition << " operand " << i;
      ASSERT_EQ(Conditions.operators[i].op, fullState.operators[i].op) << condition << " operator " << i;
      ASSERT_EQ(Conditions.operators[i].level, fullState.operators[i].level) << condition << " operator " << i;
    }
  }
  EXPECT_GT(shortWays, 8000);  // the shapes that matter were met
}

struct ChainCase {
  const char* markup;
  const char* display;
};

TEST_F(ConditionsTest, ChainsTakeAtMostOneBranch) {
  // In the first chain both tests are true and only the first block is shown. An else with no if
  // before it shows nothing, and neither does the else-if after it. Item 5 counts as true because
  // its low byte, 44, is not 0.
  const ChainCase cases[] = {
      {"<O (%4 = 5) >{a }<o (%4 = 5) >{b }<E>{c }<G> ", "Text \"a \""},
      {"<O (%4 = 1) >{a }<o (%4 = 5) >{b }<E>{c }<G> ", "Text \"b \""},
      {"<O (%4 = 1) >{a }<o (%4 = 2) >{b }<E>{c }<G> ", "Text \"c \""},
      {"<E>{c }<o (%4 = 5) >{b }<G> ", ""},
      {"<O (X %5) >{low byte }<G> ", "Text \"low byte \""},
  };
  for (const ChainCase& c : cases) {
    // Run again for each case, so that the dump holds this chain alone.
    SetUp();
    Tokenize(c.markup);
    EXPECT_EQ(Dump(), c.display) << c.markup;
  }
}

}  // namespace
