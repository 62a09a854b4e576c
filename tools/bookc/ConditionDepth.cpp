// The evaluator's stack use, followed step by step: the same pushes, pops
// and short-circuit skips as script/Conditions.cpp, with the item values
// unknown. Where a short-circuit depends on an item, both ways are followed;
// states already seen at a branch are not followed twice.
#include "tools/bookc/ConditionDepth.h"

#include "script/Grammar.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Operand {
  bool known;     // false for a test's result, which depends on the items
  int16_t value;  // an item index or number while known
};

struct Operator {
  char op;
  int16_t level;
};

struct Evaluation {
  int16_t at = 0;
  int16_t level = 0;
  bool numberPending = false;
  std::vector<Operand> operands;
  std::vector<Operator> operators;

  std::string Key() const {
    std::string key = std::to_string(at) + ":" + std::to_string(level) + (numberPending ? "n" : "-");
    for (const Operand& o : operands) key += o.known ? std::to_string(o.value) + "," : "?,";
    key += "|";
    for (const Operator& o : operators) key += std::string(1, o.op) + std::to_string(o.level) + ",";
    return key;
  }
};

// Stacks this deep are far past the reader's ten; following further tells nothing new.
constexpr size_t DeepestFollowed = 64;
constexpr size_t MostBranches = 20000;

Operand PopOperand(Evaluation& e) {
  if (e.operands.empty()) return Operand{false, 0};  // the reader yields a stale bottom slot
  const Operand top = e.operands.back();
  e.operands.pop_back();
  return top;
}

void PopOperator(Evaluation& e) {
  if (!e.operators.empty()) e.operators.pop_back();
}

void ApplyTest(Evaluation& e) {
  const char op = e.operators.back().op;
  if (op == '=' || op == 'x' || op == 'y') {
    PopOperator(e);
    PopOperand(e);
    PopOperand(e);
    e.operands.push_back(Operand{false, 0});
  } else if (op == 'X') {
    PopOperator(e);
    PopOperand(e);
    e.operands.push_back(Operand{false, 0});
  }
}

void CloseLevel(Evaluation& e) {
  if (!e.operators.empty() && e.operators.back().level == e.level) ApplyTest(e);
  --e.level;
  while (!e.operators.empty() && e.operators.back().level == e.level) {
    const char op = e.operators.back().op;
    if (op == '!') {
      PopOperator(e);
      if (!e.operands.empty()) {
        Operand& top = e.operands.back();
        if (top.known) top.value = top.value == 0 ? 1 : 0;
      }
    } else if (op == '&' || op == '|') {
      PopOperator(e);
      const Operand right = PopOperand(e);
      const Operand left = PopOperand(e);
      Operand result{left.known && right.known, 0};
      if (result.known) {
        const bool l = (left.value & 0xFF) != 0, r = (right.value & 0xFF) != 0;
        result.value = (op == '&' ? (l && r) : (l || r)) ? 1 : 0;
      }
      e.operands.push_back(result);
    } else {
      break;
    }
  }
}

// Stops on the ')' that brings the depth back to the level, or at the end.
void SkipRightOperand(Evaluation& e, const std::string& text) {
  int32_t depth = e.level;
  const int16_t length = static_cast<int16_t>(text.size());
  for (;;) {
    const ConditionToken token = NextConditionToken(text.data(), length, e.at);
    if (token.op == '\0') return;
    if (token.op == '(') {
      ++depth;
    } else if (token.op == ')' && --depth == e.level) {
      e.at = token.column;
      return;
    }
  }
}

}  // namespace

ConditionDepth MeasureConditionDepth(const std::string& condition) {
  ConditionDepth depth;
  std::vector<Evaluation> pending(1);
  pending[0].at = !condition.empty() && condition[0] == ' ' ? 1 : 0;  // as after the letter
  std::set<std::string> branches;
  const int16_t length = static_cast<int16_t>(condition.size() < 32767 ? condition.size() : 32767);
  while (!pending.empty()) {
    Evaluation e = std::move(pending.back());
    pending.pop_back();
    for (;;) {
      if (e.operands.size() > DeepestFollowed || e.operators.size() > DeepestFollowed) break;
      const ConditionToken token = NextConditionToken(condition.data(), length, e.at);
      if (token.op == '\0') break;
      const char c = token.op;
      switch (c) {
        case '(': ++e.level; break;
        case ')': CloseLevel(e); break;
        case '%':
          if (!e.numberPending) e.operands.push_back(Operand{true, 0});
          break;  // after a comparison the operand it pushed becomes an item: no push
        case '=':
        case 'x':
        case 'y':
          e.operators.push_back(Operator{c, e.level});
          e.operands.push_back(Operand{true, 0});
          e.numberPending = true;
          break;
        case 'X':
        case '!': e.operators.push_back(Operator{c, e.level}); break;
        case '&':
        case '|': {
          const Operand top = e.operands.empty() ? Operand{true, 0} : e.operands.back();
          bool decided = c == '&' ? top.value == 0 : top.value != 0;
          if (!top.known) {
            // Follow the other way later, once for each state it starts from.
            if (branches.size() >= MostBranches) {
              depth.complete = false;
            } else if (branches.insert(e.Key()).second) {
              pending.push_back(e);
              pending.back().operators.push_back(Operator{c, e.level});
            }
            decided = true;
          }
          if (decided) SkipRightOperand(e, condition);
          if (!decided) e.operators.push_back(Operator{c, e.level});
          break;
        }
        case 'n':
          e.numberPending = false;
          if (!e.operands.empty() && e.operands.back().known) {
            Operand& top = e.operands.back();
            const uint32_t value =
                static_cast<uint32_t>(static_cast<uint16_t>(top.value)) * static_cast<uint16_t>(token.scale) +
                static_cast<uint16_t>(token.digits);
            top.value = static_cast<int16_t>(value & 0xFFFF);
          }
          break;
        default: break;
      }
      if (static_cast<int>(e.operands.size()) > depth.operands) depth.operands = static_cast<int>(e.operands.size());
      if (static_cast<int>(e.operators.size()) > depth.operators) {
        depth.operators = static_cast<int>(e.operators.size());
      }
    }
  }
  return depth;
}
