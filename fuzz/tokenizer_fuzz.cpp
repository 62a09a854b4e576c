// Fuzzes a page build from arbitrary markup, then the resolution of one of
// its choices with typed text.
#include <cstring>

#include "book/Paragraphs.h"
#include "fuzz/FuzzEngine.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "script/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t used = PrepareEngine(data, size);
  data += used;
  size -= used;
  size_t length = size < sizeof PageText - 1 ? size : sizeof PageText - 1;
  memcpy(PageText, data, length);
  PageText[length] = '\0';
  DestroyPageControls();
  ResetDisplayList();
  TokenizeParagraph(PageText);
  if (ChoiceCount > 0) {
    const ChoiceRecord& record = ChoiceTable[(used > 0 ? data[-1] : 0) % ChoiceCount];
    ChooseControl(record.controlId, length > 12 ? PageText + length - 12 : "");
  }
  return 0;
}
