// The evaluator's stack use, followed step by step: the same pushes, pops
// and short-circuit skips as script/Conditions.cpp, with the item values
// unknown. Where a short-circuit depends on an item, both ways are followed;
// states already seen at a branch are not followed twice.
#include "tools/bookc/ConditionDepth.h"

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
  size_t at = 0;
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
  while (e.at < text.size()) {
    const char c = text[e.at];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == e.level) return;
    }
    ++e.at;
  }
}

}  // namespace

ConditionDepth MeasureConditionDepth(const std::string& condition) {
  ConditionDepth depth;
  std::vector<Evaluation> pending(1);
  pending[0].at = !condition.empty() && condition[0] == ' ' ? 1 : 0;
  std::set<std::string> branches;
  while (!pending.empty()) {
    Evaluation e = std::move(pending.back());
    pending.pop_back();
    while (e.at < condition.size()) {
      if (e.operands.size() > DeepestFollowed || e.operators.size() > DeepestFollowed) break;
      const char c = condition[e.at];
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
            Evaluation other = e;
            if (branches.size() >= MostBranches) {
              depth.complete = false;
            } else if (branches.insert(e.Key()).second) {
              pending.push_back(std::move(other));
              pending.back().operators.push_back(Operator{c, e.level});
              ++pending.back().at;
            }
            decided = true;
          }
          if (decided) {
            ++e.at;
            SkipRightOperand(e, condition);
            continue;  // the ')' the skip stopped on is read next
          }
          e.operators.push_back(Operator{c, e.level});
          break;
        }
        default:
          if (c >= '0' && c <= '9') {
            e.numberPending = false;
            if (!e.operands.empty() && e.operands.back().known) {
              Operand& top = e.operands.back();
              top.value = static_cast<int16_t>(top.value * 10 + (c - '0'));
            }
          }
          break;
      }
      ++e.at;
      if (static_cast<int>(e.operands.size()) > depth.operands) depth.operands = static_cast<int>(e.operands.size());
      if (static_cast<int>(e.operators.size()) > depth.operators) {
        depth.operators = static_cast<int>(e.operators.size());
      }
    }
  }
  return depth;
}
