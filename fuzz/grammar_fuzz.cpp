// Fuzzes the one reading of the markup: a page built from arbitrary markup
// makes exactly the choice records that the static reading of the page
// finds shown, whenever every command and condition of the page reads
// without a fault (what the tools accept is what the engine does).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "book/Paragraphs.h"
#include "fuzz/FuzzEngine.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "script/Tokenizer.h"
#include "tools/analysis/PageView.h"
#include "tools/bookc/ConditionDepth.h"

namespace {

// Markup that the compiler accepts and the static view reads as the engine
// does: no fault, no command broken by a brace, no condition too deep for
// the evaluator's stacks, and no skip count before a block.
bool ReadsCleanly(const ScannedPage& page) {
  if (!page.problems.empty()) return false;
  for (const ScannedCommand& c : page.commands) {
    if (c.reading.fault.message != nullptr || c.conditionFault.message != nullptr) return false;
    if (c.text.find_first_of("{}") != std::string::npos) return false;
    if (c.letter == 'O' || c.letter == 'o') {
      // The compiler refuses a condition that overflows the evaluator's stacks.
      const ConditionDepth stacks = MeasureConditionDepth(c.text.substr(1));
      if (!stacks.complete || stacks.operands >= Limits::EvalStackSize || stacks.operators >= Limits::EvalStackSize) {
        return false;
      }
    }
    if (!IsConditionalLetter(c.letter)) continue;
    const size_t next = page.text.find_first_of("<>{}", c.end);
    const std::string between = page.text.substr(c.end, next == std::string::npos ? std::string::npos : next - c.end);
    if (between.find_first_of("0123456789") != std::string::npos) return false;
  }
  return true;
}

bool Same(const ChoiceRecord& a, const ExpectedChoice& e) {
  const ChoiceRecord& b = e.record;
  if (a.kind != b.kind || a.target != b.target) return false;
  switch (a.kind) {
    case 'N':
    case 'Q':
    case 'u': return a.item == b.item;
    case 'R': return a.item == b.item && a.value == b.value;
    case 'L':
    case 'd':
      return a.value == b.value && a.secondBound == b.secondBound && a.thirdBound == b.thirdBound &&
             a.fallback == b.fallback && (e.groups < 2 || a.secondTarget == b.secondTarget) &&
             (e.groups < 3 || a.thirdTarget == b.thirdTarget);
    case 'S':
      for (int g = 0; g < 3; ++g) {
        if (strcmp(a.answers[g], b.answers[g]) != 0) return false;
      }
      return a.fallback == b.fallback && (e.groups < 2 || a.secondTarget == b.secondTarget) &&
             (e.groups < 3 || a.thirdTarget == b.thirdTarget);
    default: return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t used = PrepareEngine(data, size);
  data += used;
  size -= used;
  const size_t length = size < sizeof PageText - 1 ? size : sizeof PageText - 1;
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), length));
  const ScannedPage page = ScanPage(text);
  if (!ReadsCleanly(page)) return 0;

  uint8_t items[Limits::ItemCount][2];
  memcpy(items, ItemStates, sizeof items);
  uint8_t saved[Limits::RestartPointCount];
  for (int k = 0; k < Limits::RestartPointCount; ++k) saved[k] = RestartPoints[k].saved;
  SeedRandom(7);
  const std::vector<ExpectedChoice> expected = ShownChoices(page);
  memcpy(ItemStates, items, sizeof items);
  for (int k = 0; k < Limits::RestartPointCount; ++k) RestartPoints[k].saved = saved[k];

  SeedRandom(7);
  memcpy(PageText, text.c_str(), text.size() + 1);
  DestroyPageControls();
  ResetDisplayList();
  TokenizeParagraph(PageText);
  if (static_cast<size_t>(ChoiceCount) != expected.size()) {
    fprintf(stderr, "the engine made %d records, the static reading found %zu\n", ChoiceCount, expected.size());
    abort();
  }
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    if (Same(ChoiceTable[i], expected[static_cast<size_t>(i)])) continue;
    const ChoiceRecord& e = expected[static_cast<size_t>(i)].record;
    fprintf(stderr, "record %d differs: engine %c item %d value %d target %d, static %c item %d value %d target %d\n",
            i, ChoiceTable[i].kind, ChoiceTable[i].item, ChoiceTable[i].value, ChoiceTable[i].target, e.kind, e.item,
            e.value, e.target);
    abort();
  }
  return 0;
}
