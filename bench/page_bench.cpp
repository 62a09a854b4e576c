// Page-build benchmark: assembling and tokenizing pages with the fake
// platform, and resolving a choice. BOOK_DIR (environment) picks the book;
// by default the compiled-in book's source, or the engine fixture book.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "book/Items.h"
#include "book/Paragraphs.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/ReaderState.h"
#include "headless/HeadlessReader.h"
#include "shell/PageCycle.h"
#include "tools/bookc/BookCompiler.h"

namespace {

HeadlessPlatform Fake;
BookLoad Load;

bool LoadBook() {
  if (Load.tables) return true;
  const char* chosen = std::getenv("BOOK_DIR");
  const std::string candidates[] = {chosen ? chosen : "", TSY_SOURCE_DIR "/book/glass_harbour",
                                    TSY_SOURCE_DIR "/tests/books/engine"};
  for (const std::string& folder : candidates) {
    if (folder.empty()) continue;
    Load = LoadBookFolder(folder);
    if (Load.status == LoadStatus::Loaded) {
      fprintf(stderr, "book: %s\n", folder.c_str());
      Fake.recording = false;
      Fake.client = {0, 0, 529, 681};
      StartHeadlessReader(Fake, &Load.tables->book);
      CurrentScreen = PageView;
      return true;
    }
  }
  return false;
}

void BuildPage(int16_t page) {
  CurrentPage = page;
  RebuildPage();
}

// Kept out of line so that an instruction profile can single it out.
__attribute__((noinline)) void BuildAndResolve(int16_t page) {
  BuildPage(page);
  ChooseControl(ChoiceTable[0].controlId, "answer");
}

int32_t TextLength(int16_t page) {
  if (IsSpecialPage(page)) return 0;
  AssembleParagraphText(page, PageText);
  return static_cast<int32_t>(strlen(PageText));
}

// The whole book, every page once per iteration.
void WholeBook(benchmark::State& state) {
  if (!LoadBook()) return state.SkipWithError("no book compiles");
  int64_t characters = 0;
  for (int16_t page = 1; page <= 713; ++page) characters += TextLength(page);
  for (auto _ : state) {
    for (int16_t page = 1; page <= 713; ++page) BuildPage(page);
    benchmark::ClobberMemory();
  }
  using benchmark::Counter;
  state.counters["per_page"] = Counter(713, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["per_1000_chars"] =
      Counter(static_cast<double>(characters) / 1000.0, Counter::kIsIterationInvariantRate | Counter::kInvert);
}
BENCHMARK(WholeBook)->Unit(benchmark::kMicrosecond);

// The page whose text is nearest 1,000 characters among those with a choice:
// built, and its first choice resolved, per iteration.
void PageAndChoice(benchmark::State& state) {
  if (!LoadBook()) return state.SkipWithError("no book compiles");
  int16_t best = 0;
  int32_t bestLength = 0;
  for (int16_t page = 1; page <= 713; ++page) {
    const int32_t length = TextLength(page);
    if (length == 0) continue;
    BuildPage(page);
    if (ChoiceCount == 0 || ChoiceTable[0].controlId == 0) continue;
    if (best == 0 || std::abs(length - 1000) < std::abs(bestLength - 1000)) {
      best = page;
      bestLength = length;
    }
  }
  if (best == 0) return state.SkipWithError("no page with a choice");
  state.SetLabel("page " + std::to_string(best) + ", " + std::to_string(bestLength) + " characters");
  for (auto _ : state) {
    BuildAndResolve(best);
    benchmark::ClobberMemory();
  }
  using benchmark::Counter;
  state.counters["per_1000_chars"] =
      Counter(bestLength / 1000.0, Counter::kIsIterationInvariantRate | Counter::kInvert);
}
BENCHMARK(PageAndChoice)->Unit(benchmark::kNanosecond);

// Pages in reading order, the way a reader turns them: from the beginning,
// each page is built and one of its choices taken (drawn from a fixed
// sequence of pseudo-random numbers, typing the first accepted answer into a
// box), and the page that choice leads to is built next. A page without a
// way on starts a new reading. Unlike PageAndChoice, every build meets a new
// text. The draw is random rather than in turn: taking the choices in turn
// can lock the path into a loop of two pages that lead to each other.
uint32_t NextDraw(uint32_t& seed) {
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return seed;
}

// One turn of the reading path: the current page is built and one of its
// choices taken (drawn with `seed`). Kept out of line so that an instruction
// count (callgrind --toggle-collect) can single it out.
__attribute__((noinline)) void TurnPage(uint32_t& seed, bool paint) {
  const int16_t page = CurrentPage;
  if (paint) {
    RebuildPending = 1;
    PaintPage();
  } else {
    RebuildPage();
  }
  int16_t usable = 0;
  for (int16_t i = 0; i < ChoiceCount; ++i) usable += ChoiceTable[i].controlId != 0;
  bool moved = false;
  if (usable > 0) {
    int16_t pick = static_cast<int16_t>(NextDraw(seed) % static_cast<uint32_t>(usable));
    for (int16_t i = 0; i < ChoiceCount; ++i) {
      const ChoiceRecord& record = ChoiceTable[i];
      if (record.controlId == 0 || pick-- != 0) continue;
      moved = ChooseControl(record.controlId, record.answers[0]).found && CurrentPage != page;
      break;
    }
  }
  if (!moved && NextLink.kind == ParagraphLink) {
    FollowNextLink();
    moved = CurrentPage != page;
  }
  if (!moved) {  // an ending, or a page that leads nowhere: read again from the start
    ResetItems();
    CurrentPage = 2;
  }
}

void ReadPages(benchmark::State& state, bool paint) {
  if (!LoadBook()) return state.SkipWithError("no book compiles");
  static int32_t lengths[Limits::ParagraphCount + 1];
  for (int16_t page = 1; page <= Limits::ParagraphCount; ++page) lengths[page] = TextLength(page);
  ResetItems();
  SeedRandom(1);
  CurrentPage = 2;
  int64_t pages = 0, characters = 0;
  uint32_t seed = 2463534242u;
  static bool seen[Limits::ParagraphCount + 1];
  memset(seen, 0, sizeof seen);
  int32_t different = 0;
  for (auto _ : state) {
    characters += lengths[CurrentPage];
    ++pages;
    if (CurrentPage >= 1 && CurrentPage <= Limits::ParagraphCount && !seen[CurrentPage]) {
      seen[CurrentPage] = true;
      ++different;
    }
    TurnPage(seed, paint);
  }
  using benchmark::Counter;
  state.counters["per_page"] = Counter(static_cast<double>(pages), Counter::kIsRate | Counter::kInvert);
  state.counters["per_1000_chars"] =
      Counter(static_cast<double>(characters) / 1000.0, Counter::kIsRate | Counter::kInvert);
  state.counters["chars_per_page"] = Counter(static_cast<double>(characters) / static_cast<double>(pages ? pages : 1));
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["different_pages"] = different;
}

// The reading path: each page built and a choice taken.
void ReadingPath(benchmark::State& state) { ReadPages(state, false); }
// The same path through the whole page cycle: each page built and laid out
// on the window (the headless surface), as a paint does, then a choice taken.
void PageCycle(benchmark::State& state) { ReadPages(state, true); }
BENCHMARK(ReadingPath)->Unit(benchmark::kNanosecond);
BENCHMARK(PageCycle)->Unit(benchmark::kNanosecond);
// A fixed number of turns, for an instruction count that does not depend on
// how long the timed run lasts (bench/README.md).
BENCHMARK(ReadingPath)->Name("ReadingPath/turns:10000")->Iterations(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(PageCycle)->Name("PageCycle/turns:10000")->Iterations(10000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
