// Fuzzes the condition evaluator over arbitrary command text.
#include <cstring>

#include "fuzz/FuzzEngine.h"
#include "script/Conditions.h"
#include "script/Tokenizer.h"

// Feeds RunElseIf a command made of 'O' and the input left after PrepareEngine, with no branch
// taken yet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t used = PrepareEngine(data, size);
  data += used;
  size -= used;
  const size_t length = size < Limits::CommandBufferChars - 1 ? size : Limits::CommandBufferChars - 1;
  CommandBuffer[0] = 'O';
  memcpy(CommandBuffer + 1, data, length);
  CommandBuffer[length + 1] = '\0';
  // Input may contain a NUL, so the length stops there: 'O', 'a', NUL, 'b' gives 2.
  CommandLength = static_cast<int16_t>(strlen(CommandBuffer));
  BranchTaken = 0;
  RunElseIf();
  return 0;
}
