// The condition evaluator and the if / else-if / else chain.
#include <gtest/gtest.h>

#include <cstring>

#include "script/Conditions.h"
#include "script/Tokenizer.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Checks conditions at two levels. Evaluate puts a condition straight into the command buffer and
// returns the raw result of EvaluateCondition, while the chain test sends whole pages through
// Tokenize to see which block gets shown. Both levels rest on the items that SetUp prepares, so
// changing a value there shifts many expected results.
class ConditionsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetState(1, 0, 0);  // not carried
    SetState(2, 1, 3);  // carried, state 3
    SetNumber(4, 5);
    // 300 does not fit in one byte: its low byte is 300 - 256 = 44, which is what (X %5) yields
    // below.
    SetNumber(5, 300);
  }
  static uint8_t Evaluate(const char* condition) {
    // The condition starts at index 1, after the command letter, as it would in a command read
    // from markup. CommandLength then counts the letter too.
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

// Operators have no precedence: (X %2) | (X %1) & (X %1) is read as (1 | 0) & 0 = 0, where &
// before | would give 1. Without parentheses X %2 yields 2, the operand itself.
TEST_F(ConditionsTest, EvaluatesLeftToRightWithShortCircuits) {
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
    // EXPECT does not stop the loop, so a message from one failed case must not be counted against
    // the next.
    fake.messages.clear();
  }
}

TEST_F(ConditionsTest, StackTroublesAreReportedAndStayInBounds) {
  struct TroubleCase {
    const char* condition;
    std::vector<std::string> messages;
  };
  const TroubleCase cases[] = {
      {" %1 %1 %1 %1 %1 %1 %1 %1 %1 %1 %1", {"Operands stack overflow", "Operands stack overflow"}},
      {" X X X X X X X X X X X", {"Operators stack overflow", "Operators stack overflow"}},
      {" (= 1)", {"Can't remove an operand from an empty stack!"}},
      {" 12 & | ) ) )", {}},
  };
  for (const TroubleCase& c : cases) {
    // Only the messages are cleared between cases, not the engine, so leftovers on the stacks from
    // one case must not disturb the next.
    fake.messages.clear();
    Evaluate(c.condition);
    EXPECT_EQ(fake.messages, c.messages) << c.condition;
  }
}

struct ChainCase {
  const char* markup;
  const char* display;
};

TEST_F(ConditionsTest, ChainsTakeAtMostOneBranch) {
  const ChainCase cases[] = {
      {"<O (%4 = 5) >{a }<o (%4 = 5) >{b }<E>{c }<G> ", "Text \"a \""},
      {"<O (%4 = 1) >{a }<o (%4 = 5) >{b }<E>{c }<G> ", "Text \"b \""},
      {"<O (%4 = 1) >{a }<o (%4 = 2) >{b }<E>{c }<G> ", "Text \"c \""},
      {"<E>{c }<o (%4 = 5) >{b }<G> ", ""},
      {"<O (X %5) >{low byte }<G> ", "Text \"low byte \""},
  };
  for (const ChainCase& c : cases) {
    // This is the fixture's own SetUp, so items 4 and 5 are back at 5 and 300 for each chain.
    SetUp();
    Tokenize(c.markup);
    EXPECT_EQ(Dump(), c.display) << c.markup;
  }
}

}  // namespace
