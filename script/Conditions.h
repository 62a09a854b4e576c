// The condition evaluator and the if / else-if / else chain state.
#pragma once
#include <cstdint>
#include "book/Limits.h"

enum OperandKind : int32_t { ResultOperand = 0, ItemOperand = 2, NumberOperand = 3 };

struct ConditionsState {
  struct Operand {
    int16_t value;
    int16_t level;
    OperandKind kind;
  };
  struct Operator {
    int16_t op;
    int16_t level;
  };
  uint8_t branchTaken = 1;
  uint8_t isConditional = 0;
  // The evaluator's two stacks, emptied for every condition.
  Operand operands[Limits::EvalStackSize];
  int16_t operandCount = 0;
  Operator operators[Limits::EvalStackSize];
  int16_t operatorCount = 0;
};
extern ConditionsState Conditions;

inline uint8_t& BranchTaken = Conditions.branchTaken;
inline uint8_t& IsConditional = Conditions.isConditional;

void ResetConditions();  // the values at program start

// Reads the condition after the command letter in CommandText(); 0 is false.
uint8_t EvaluateCondition();
// The two ways it goes: a chain of single tests (most conditions) straight,
// or every token through the stacks. Both leave the same state.
bool EvaluateTestChain(uint8_t& result);
uint8_t EvaluateConditionInFull();
uint8_t RunIf();      // O
uint8_t RunElseIf();  // o
uint8_t RunElse();    // E
