// The book compiler's limits agree with the reader: a condition it accepts
// never overflows the evaluator's stacks, one it rejects does for some item
// values, and its word-buffer fault comes exactly where the tokenizer reports
// too many letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/Conditions.h"
#include "script/Tokenizer.h"
#include "tests/fakes/EngineTest.h"
#include "tools/bookc/ConditionDepth.h"
#include "tools/bookc/MarkupCheck.h"
#include "tools/bookc/Words.h"

namespace {

// Each test runs the same input through the book compiler's check and through the reader's own
// code, then compares the two verdicts. The input is never labelled good or bad by hand, so a
// disagreement shows up whichever side has changed. The reader's side is read from fake.messages,
// which has to be cleared before each run so that an old report is not counted again.
class ReaderAgreement : public EngineTest {
 protected:
  // Whether the evaluator reports an overflow of either stack for the item
  // states tried: item 1 carried or not, with state 0 or 1.
  bool EvaluatorOverflows(const std::string& condition, bool& operands, bool& operators) {
    // The flags gather over all four item states, so an overflow in just one of them is enough to
    // set its flag.
    operands = operators = false;
    for (int carried = 0; carried < 2; ++carried) {
      for (int state = 0; state < 2; ++state) {
        SetState(1, carried, state);
        fake.messages.clear();
        // The evaluator is given the command as it would stand in the buffer: the letter O, then
        // the condition. The copy takes size() + 1 bytes to bring the terminator along, while
        // CommandLength counts the O plus the condition without the terminator. For " (X %1)", 7
        // characters, the length is 8.
        CommandBuffer[0] = 'O';
        memcpy(CommandBuffer + 1, condition.c_str(), condition.size() + 1);
        CommandLength = static_cast<int16_t>(condition.size() + 1);
        EvaluateCondition();
        for (const std::string& message : fake.messages) {
          if (message == "Operands stack overflow") operands = true;
          if (message == "Operators stack overflow") operators = true;
        }
      }
    }
    return operands || operators;
  }
};

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST_F(ReaderAgreement, ConditionStackDepth) {
  // Four shapes that grow by one level a round: nested negation, nesting to the right under & and
  // under |, and nesting to the left. After one round lefts is "((X %1) & (%1 = 1))". Right and
  // left nesting differ in what has to wait on the stacks.
  std::string nots = "(X %1)", ands = "(%1 = 0)", ors = "(X %1)", lefts = "(X %1)";
  std::vector<std::string> conditions = {" (X %1)",
                                         " !(X %1) & ((%1 = 1) | (X %1))",
                                         "",
                                         " X %1 & X %1",
                                         " (((((((((((X %1)))))))))))",
                                         " " + Repeat("(X %1) | ", 12) + "(X %1)",
                                         " " + Repeat("!", 12) + "(X %1)",
                                         " %1 %2 %3 %4 %5 %6 %7 %8 %9 %1 %2"};
  // The conditions are stored before they grow, so round 0 tests the plain forms and round 11 the
  // forms wrapped eleven times.
  for (int n = 0; n < 12; ++n) {
    conditions.push_back(" " + nots);
    conditions.push_back(" " + ands);
    conditions.push_back(" " + ors);
    conditions.push_back(" " + lefts);
    nots = "!(" + nots + ")";
    ands = "(%1 = 0) & (" + ands + ")";
    ors = "(X %1) | (" + ors + ")";
    lefts = "(" + lefts + " & (%1 = 1))";
  }
  for (const std::string& condition : conditions) {
    const ConditionDepth depth = MeasureConditionDepth(condition);
    ASSERT_TRUE(depth.complete) << condition;
    bool operands = false, operators = false;
    EvaluatorOverflows(condition, operands, operators);
    // A measured depth equal to EvalStackSize already counts as an overflow; the deepest condition
    // that fits measures one less. Each stack is compared by itself, so an overflow of one cannot
    // hide a wrong measure of the other.
    EXPECT_EQ(depth.operands >= Limits::EvalStackSize, operands) << condition << ": " << depth.operands;
    EXPECT_EQ(depth.operators >= Limits::EvalStackSize, operators) << condition << ": " << depth.operators;
  }
}

// The page text as the compiler assembles it, its word-buffer faults, and
// the tokenizer's reports on the same text.
TEST_F(ReaderAgreement, WordBufferLimit) {
  // Many of the texts come in pairs one letter apart, such as 299 and 300 letters, or 140 + 159
  // and 140 + 160, to probe both sides of a limit. Others put commands and conditional blocks
  // between the letters.
  const std::string cases[] = {
      std::string(299, 'w'),
      std::string(300, 'w'),
      std::string(140, 'a') + " " + std::string(159, 'b'),
      std::string(140, 'a') + " " + std::string(160, 'b'),
      std::string(150, 'a') + " " + std::string(299, 'b'),
      std::string(149, 'a') + " " + std::string(151, 'b'),
      Repeat("word ", 29) + std::string(156, 'c'),
      std::string(200, 'a') + "<B>" + std::string(200, 'b'),
      "<O (X %1)>{" + std::string(200, 'a') + "}" + std::string(99, 'b'),
      "<O (X %1)>{" + std::string(200, 'a') + "}" + std::string(100, 'b'),
      "<O (X %1)>{" + std::string(20, 'a') + " }  " + std::string(280, 'b'),
      "<O (X %1)>{" + std::string(160, 'a') + " " + std::string(10, 'a') + "}" + std::string(299, 'b'),
      "<H>" + std::string(120, 'h') + "<J>" + std::string(299, 'w'),
      std::string(100, 'x') + "<O (X %1)> 12{" + std::string(12, 'y') + "}" + std::string(199, 'z'),
  };
  for (const std::string& markup : cases) {
    PageSource page;
    page.written = true;
    page.file = "text/a.txt";
    page.line = 1;
    FaultList faults;
    // The words are cut first because the markup check works on the page they are stored in. The
    // book model is empty, so only faults that mention the word buffer are counted below.
    CutWords({markup}, 2, page.file, page, faults);
    CheckPageMarkup(BookModel(), page, faults);
    bool compilerFault = false;
    for (const BookFault& fault : faults) compilerFault |= fault.message.find("word buffer") != std::string::npos;
    std::string text;
    // Every word is followed by one space, the last one too, so runs of white space in the markup
    // reach the tokenizer as a single space.
    for (const std::string& word : page.words) text += word + " ";
    bool readerReports = false;
    // A block under (X %1) can depend on whether item 1 is carried. The compiler gives one verdict
    // for the page, so a report in either state counts for the reader.
    for (int carried = 0; carried < 2; ++carried) {
      SetState(1, carried, 0);
      fake.messages.clear();
      Tokenize(text);
      for (const std::string& message : fake.messages) {
        readerReports |= message.find("Too many letters in word") != std::string::npos;
      }
    }
    EXPECT_EQ(compilerFault, readerReports) << markup;
  }
}

}  // namespace
