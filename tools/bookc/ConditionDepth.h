// How deep a condition drives the reader's evaluator stacks. The reader
// evaluates a condition in one left-to-right pass with an operand and an
// operator stack of ten entries each (script/Conditions.cpp), and reports an
// overflow from the tenth; a condition that needs more takes the wrong
// branch. This follows the evaluator's pushes and pops over every way the
// short-circuits of '&' and '|' can go.
#pragma once
#include <string>

struct ConditionDepth {
  int operands = 0;      // the most entries the operand stack holds at once
  int operators = 0;     // the same for the operator stack
  bool complete = true;  // false when the condition has too many ways to follow
};

// `condition` is the text after the command letter, as the evaluator reads it.
ConditionDepth MeasureConditionDepth(const std::string& condition);
