// Fuzzes the condition evaluator over arbitrary command text; where the short
// way takes a condition, it must leave what the full reading leaves.
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzEngine.h"
#include "script/Conditions.h"
#include "script/Tokenizer.h"

namespace {

// Evaluates one command text twice from the same saved Conditions, first in full and then by the
// short way, and aborts if the short way takes it but differs in result, cursor or stacks. The
// stacks are compared in every slot, those above the counts included. RunElseIf then runs over the
// same text.
bool SameStacks(const ConditionsState& a, const ConditionsState& b) {
  if (a.operandCount != b.operandCount || a.operatorCount != b.operatorCount) return false;
  for (int i = 0; i < Limits::EvalStackSize; ++i) {
    const auto &x = a.operands[i], &y = b.operands[i];
    if (x.value != y.value || x.level != y.level || x.kind != y.kind) return false;
    if (a.operators[i].op != b.operators[i].op || a.operators[i].level != b.operators[i].level) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t used = PrepareEngine(data, size);
  data += used;
  size -= used;
  const size_t length = size < Limits::CommandBufferChars - 1 ? size : Limits::CommandBufferChars - 1;
  CommandBuffer[0] = 'O';
  memcpy(CommandBuffer + 1, data, length);
  CommandBuffer[length + 1] = '\0';
  // Counted up to the first NUL, which the input itself may hold: bytes A, NUL, B give length 2,
  // the O and the A.
  CommandLength = static_cast<int16_t>(strlen(CommandBuffer));
  const ConditionsState before = Conditions;
  const uint8_t full = EvaluateConditionInFull();
  const ConditionsState fullState = Conditions;
  const int16_t fullCursor = CommandCursor;
  Conditions = before;
  uint8_t quick = 0;
  // When EvaluateTestChain returns false, nothing is compared.
  if (EvaluateTestChain(quick) && (quick != full || CommandCursor != fullCursor || !SameStacks(Conditions, fullState))) {
    abort();
  }
  Conditions = before;
  BranchTaken = 0;
  RunElseIf();
  return 0;
}
