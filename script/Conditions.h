// The condition evaluator and the if / else-if / else chain state.
#pragma once
#include <cstdint>

enum OperandKind : int32_t { ResultOperand = 0, ItemOperand = 2, NumberOperand = 3 };

extern uint8_t BranchTaken;
extern uint8_t IsConditional;

// Reads the condition after the command letter in the CommandBuffer; 0 is false.
uint8_t EvaluateCondition();
uint8_t RunIf();      // O
uint8_t RunElseIf();  // o
uint8_t RunElse();    // E
