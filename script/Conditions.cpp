// The condition evaluator: one left-to-right pass with an operand and an
// operator stack; a test is applied when the parenthesis around it closes.
#include "script/Conditions.h"

#include "book/Items.h"
#include "book/Limits.h"
#include "page/DisplayList.h"
#include "script/Grammar.h"
#include "script/Tokenizer.h"

// Evaluates the condition of an O or o command and keeps the outcome for the branches after it.
// EvaluateCondition scans CommandBuffer once, pushing operands and operators tagged with their
// parenthesis depth. At each ')' CloseLevel applies the test inside, then the !, & and | waiting
// one level out, so these take effect only when a parenthesis closes. RunIf stores the result in
// BranchTaken, which RunElseIf and RunElse read, so both depend on the RunIf before them.
ConditionsState Conditions;

void ResetConditions() { Conditions = ConditionsState{}; }

namespace {

using Operand = ConditionsState::Operand;
using Operator = ConditionsState::Operator;
// These references name storage inside Conditions, which ResetConditions overwrites in place, so
// they stay valid after a reset.
Operand (&Operands)[Limits::EvalStackSize] = Conditions.operands;
int16_t& OperandCount = Conditions.operandCount;
Operator (&Operators)[Limits::EvalStackSize] = Conditions.operators;
int16_t& OperatorCount = Conditions.operatorCount;

// One evaluation's view of the two stacks. The counts are kept here and
// stored back when the evaluation ends, so that a store into a stack does not
// make the compiler read them again.
struct Stacks {
  int32_t operandCount = 0;
  int32_t operatorCount = 0;

  void Store() const {
    OperandCount = static_cast<int16_t>(operandCount);
    OperatorCount = static_cast<int16_t>(operatorCount);
  }
  // Pushes beyond the tenth entry are reported and dropped.
  void PushOperand(int16_t value, int16_t level, OperandKind kind) {
    if (operandCount >= Limits::EvalStackSize) {
      ShowEngineMessage("Operands stack overflow");
      return;
    }
    Operands[operandCount++] = {value, level, kind};
    if (operandCount > Limits::EvalStackSize - 1) ShowEngineMessage("Operands stack overflow");
  }
  void PushOperator(char op, int16_t level) {
    if (operatorCount >= Limits::EvalStackSize) {
      ShowEngineMessage("Operators stack overflow");
      return;
    }
    Operators[operatorCount++] = {op, level};
    if (operatorCount > Limits::EvalStackSize - 1) ShowEngineMessage("Operators stack overflow");
  }
  // An empty stack yields its bottom slot as earlier pushes left it.
  Operand PopOperand() {
    if (operandCount == 0) {
      ShowEngineMessage("Can't remove an operand from an empty stack!");
      return Operands[0];
    }
    return Operands[--operandCount];
  }
  void PopOperator() {
    if (operatorCount == 0) {
      ShowEngineMessage("Can't remove an operator from an empty stack!");
      return;
    }
    --operatorCount;
  }
  int16_t TopValue() const { return operandCount > 0 ? Operands[operandCount - 1].value : 0; }

  void ApplyTest(int16_t level) {
    const char op = static_cast<char>(Operators[operatorCount - 1].op);
    if (op == '=' || op == 'x' || op == 'y') {
      PopOperator();
      const Operand rightOperand = PopOperand();
      const int32_t right = rightOperand.kind == ItemOperand ? ItemValue(rightOperand.value) : rightOperand.value;
      const int32_t left = ItemValue(PopOperand().value);
      const bool result = op == '=' ? left == right : op == 'x' ? left > right : left < right;
      PushOperand(result ? 1 : 0, level, ResultOperand);
    } else if (op == 'X') {
      PopOperator();
      const int16_t item = PopOperand().value;
      PushOperand(static_cast<int8_t>(IsItem(item) ? ItemStates[item][0] : 0), level, ResultOperand);
    }
  }

  void CloseLevel(int16_t& level) {
    if (operatorCount > 0 && Operators[operatorCount - 1].level == level) ApplyTest(level);
    --level;
    while (operatorCount > 0 && Operators[operatorCount - 1].level == level) {
      const char op = static_cast<char>(Operators[operatorCount - 1].op);
      if (op == '!') {
        PopOperator();
        if (operandCount > 0) {
          Operand& top = Operands[operandCount - 1];
          top.value = top.value == 0 ? 1 : 0;
        }
      } else if (op == '&' || op == '|') {
        PopOperator();
        const uint8_t right = static_cast<uint8_t>(PopOperand().value & 0xFF);
        const uint8_t left = static_cast<uint8_t>(PopOperand().value & 0xFF);
        const bool result = op == '&' ? (left != 0 && right != 0) : (left != 0 || right != 0);
        PushOperand(result ? 1 : 0, level, ResultOperand);
      } else {
        break;  // a test left waiting at this level stays for its own parenthesis
      }
    }
  }
};

// Passes over the right operand of a decided & or |, stopping on the ')'
// that brings the depth back to `level`, which is read next.
void SkipRightOperand(const char* text, int16_t length, int16_t level, int16_t& at) {
  int32_t depth = level;
  for (;;) {
    const ConditionToken token = NextConditionToken(text, length, at);
    if (token.op == '\0') return;
    if (token.op == '(') {
      ++depth;
    } else if (token.op == ')' && --depth == level) {
      at = token.column;
      return;
    }
  }
}

}  // namespace

namespace {

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// A forward reading of a condition's text for the short way below. The
// character after the text (its '>' in the page text, or the buffer's NUL)
// is neither a space, a digit nor any character asked for, so the reading
// stops there without a bound of its own.
struct Scan {
  const char* at;
  const char* end;
  void Spaces() {
    while (*at == ' ') ++at;
  }
  // `c` (a character of a condition) after any spaces: steps past it.
  bool Take(char c) {
    Spaces();
    if (*at != c) return false;
    ++at;
    return true;
  }
  // One run of digits after any spaces, in the evaluator's 16-bit arithmetic.
  bool Digits(int16_t& value) {
    Spaces();
    if (!IsDigit(*at)) return false;
    uint32_t v = 0;
    while (IsDigit(*at)) v = (v * 10 + static_cast<uint32_t>(*at++ - '0')) & 0xFFFF;
    value = static_cast<int16_t>(v);
    return true;
  }
};

}  // namespace

namespace {

// One test of a chain: (X %item), (%item op n) or (%item op %n), after
// `negations` '!' and joined to the one before it by `join`.
struct ChainTest {
  char join;  // '&', '|', or 0 for the first
  int8_t negations;
  char op;  // 'X', '=', 'x' or 'y'
  bool rightItem;
  int16_t item;
  int16_t right;
};

constexpr int MaxChainTests = 6;
constexpr int MaxNegations = 2;

// Reads a chain of tests, each in its own parentheses, joined by & and |;
// false for any other condition, which the full pass reads.
bool ReadTestChain(const char* text, int16_t length, ChainTest (&tests)[MaxChainTests], int& count) {
  count = 0;
  const char after = text[length];
  if (after == ' ' || IsDigit(after) || (after != '>' && after != '\0')) return false;
  Scan scan{text + ConditionStart(text, length), text + length};
  if (scan.at > scan.end) return false;
  for (;;) {
    ChainTest& test = tests[count];
    test = ChainTest{};
    if (count > 0) {
      scan.Spaces();
      if (scan.at == scan.end) return true;
      if (scan.at > scan.end || (*scan.at != '&' && *scan.at != '|')) return false;
      test.join = *scan.at++;
    }
    while (scan.Take('!')) {
      if (++test.negations > MaxNegations) return false;
    }
    if (!scan.Take('(')) return false;
    test.op = scan.Take('X') ? 'X' : '\0';
    if (!scan.Take('%') || !scan.Digits(test.item)) return false;
    if (test.op == '\0') {
      scan.Spaces();
      if (*scan.at != '=' && *scan.at != 'x' && *scan.at != 'y') return false;
      test.op = *scan.at++;
      test.rightItem = scan.Take('%');
      if (!scan.Digits(test.right)) return false;
    }
    if (!scan.Take(')')) return false;
    if (++count == MaxChainTests) {
      scan.Spaces();
      return scan.at == scan.end;
    }
  }
}

// The value of one test, as the evaluator's test step makes it.
int16_t TestValue(const ChainTest& test) {
  if (test.op == 'X') return static_cast<int8_t>(IsItem(test.item) ? ItemStates[test.item][0] : 0);
  const int32_t left = ItemValue(test.item), right = test.rightItem ? ItemValue(test.right) : test.right;
  return (test.op == '=' ? left == right : test.op == 'x' ? left > right : left < right) ? 1 : 0;
}

// One test alone: its value straight, the stacks left as the full pass
// leaves them, since a later condition that pops an empty stack reads what
// earlier ones left.
int16_t RunSingleTest(const ChainTest& test) {
  const int16_t value = TestValue(test);
  if (test.op != 'X') Operands[1] = {test.right, 1, test.rightItem ? ItemOperand : NumberOperand};
  Operators[0] = {test.op, 1};
  Operands[0] = {value, 1, ResultOperand};
  OperatorCount = 0;
  OperandCount = 1;
  return value;
}

// A chain: the steps the full pass takes on the stacks for these tokens,
// without reading them one by one.
int16_t RunChain(const ChainTest (&tests)[MaxChainTests], int count) {
  Stacks stacks;
  int16_t level = 0;
  for (int i = 0; i < count; ++i) {
    const ChainTest& test = tests[i];
    if (test.join != 0) {
      const bool decided = test.join == '&' ? stacks.TopValue() == 0 : stacks.TopValue() != 0;
      if (decided) {  // the test is passed over up to its ')', which closes the level
        stacks.CloseLevel(level);
        continue;
      }
      stacks.PushOperator(test.join, level);
    }
    for (int n = 0; n < test.negations; ++n) stacks.PushOperator('!', level);
    ++level;
    if (test.op == 'X') stacks.PushOperator('X', level);
    stacks.PushOperand(test.item, level, ItemOperand);
    if (test.op != 'X') {
      stacks.PushOperator(test.op, level);
      stacks.PushOperand(test.right, level, test.rightItem ? ItemOperand : NumberOperand);
    }
    stacks.CloseLevel(level);
  }
  stacks.Store();
  return stacks.operandCount > 0 ? Operands[stacks.operandCount - 1].value : 0;
}

}  // namespace

bool EvaluateTestChain(uint8_t& result) {
  const char* const text = CommandText();
  const int16_t length = CommandLength;
  ChainTest tests[MaxChainTests];
  int count = 0;
  if (!ReadTestChain(text, length, tests, count) || count == 0) return false;
  const int16_t value = count == 1 && tests[0].negations == 0 ? RunSingleTest(tests[0]) : RunChain(tests, count);
  CommandCursor = length;
  result = static_cast<uint8_t>(value & 0xFF);
  return true;
}

uint8_t EvaluateCondition() {
  uint8_t result;
  return EvaluateTestChain(result) ? result : EvaluateConditionInFull();
}

uint8_t EvaluateConditionInFull() {
  const char* const text = CommandText();
  const int16_t length = CommandLength;
  Stacks stacks;
  int16_t level = 0;
  bool numberPending = false;
  int16_t at = ConditionStart(text, length);
  for (;;) {
    const ConditionToken token = NextConditionToken(text, length, at);
    switch (token.op) {
      case '\0':
        stacks.Store();
        CommandCursor = at;
        return stacks.operandCount > 0 ? static_cast<uint8_t>(Operands[stacks.operandCount - 1].value & 0xFF) : 0;
      case '(': ++level; break;
      case ')': stacks.CloseLevel(level); break;
      case '%':
        if (numberPending && stacks.operandCount > 0) {
          Operands[stacks.operandCount - 1].kind = ItemOperand;
        } else if (!numberPending) {
          stacks.PushOperand(0, level, ItemOperand);
        }
        break;
      case '=':
      case 'x':
      case 'y':
        stacks.PushOperator(token.op, level);
        stacks.PushOperand(0, level, NumberOperand);
        numberPending = true;
        break;
      case 'X':
      case '!': stacks.PushOperator(token.op, level); break;
      case '&':
      case '|': {
        const bool decided = token.op == '&' ? stacks.TopValue() == 0 : stacks.TopValue() != 0;
        if (decided) {
          SkipRightOperand(text, length, level, at);
        } else {
          stacks.PushOperator(token.op, level);
        }
        break;
      }
      case 'n':
        numberPending = false;
        if (stacks.operandCount > 0) {  // digits with no operand to collect them are ignored
          Operand& top = Operands[stacks.operandCount - 1];
          const uint32_t value =
              static_cast<uint32_t>(static_cast<uint16_t>(top.value)) * static_cast<uint16_t>(token.scale) +
              static_cast<uint16_t>(token.digits);
          top.value = static_cast<int16_t>(value & 0xFFFF);
        }
        break;
      default: break;  // spaces and other characters have no effect
    }
  }
}

uint8_t RunIf() {
  IsConditional = 1;
  BranchTaken = EvaluateCondition();
  return BranchTaken;
}

uint8_t RunElseIf() {
  IsConditional = 1;
  // After a taken branch the condition is not evaluated and BranchTaken stays set, so later
  // branches are refused too.
  if (BranchTaken) return 0;
  BranchTaken = EvaluateCondition();
  return BranchTaken;
}

uint8_t RunElse() {
  IsConditional = 1;
  // BranchTaken is read but not changed.
  return BranchTaken == 0 ? 1 : 0;
}
