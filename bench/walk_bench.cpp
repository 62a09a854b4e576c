// Walk benchmark: page turns a second of `tessaly walk`'s random
// play-throughs, on one core. Each turn is a reader's move (a choice, an
// answer, Next, Prev, Return or a menu page) and the rebuild and layout of
// the page it leads to. BOOK_DIR (environment) picks the book; by default
// the shipped book's source.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/analysis/Walk.h"
#include "tools/bookc/BookCompiler.h"

namespace {

void WalkTurns(benchmark::State& state) {
  const char* chosen = std::getenv("BOOK_DIR");
  static const BookLoad load = LoadBookFolder(chosen ? chosen : TSY_SOURCE_DIR "/book/glass_harbour");
  if (load.status != LoadStatus::Loaded) {
    state.SkipWithError("the book does not compile");
    return;
  }
  static BookWalker walker(&load.tables->book, load.tables->model);
  WalkOptions options;
  long run = 1, turns = 0;
  for (auto _ : state) turns += walker.PlayOnce(options, run++);
  state.counters["turns"] = benchmark::Counter(static_cast<double>(turns));
  state.counters["turns_per_second"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["us_per_turn"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WalkTurns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
