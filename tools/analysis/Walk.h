// Seeded random play-throughs of a book, as a reader plays: from page 2,
// clicking choices, typing answers (one the markup accepts most times, a
// wrong one now and then), following Next and Prev, sometimes opening a menu
// page and going back, until an ending or a step limit. Every page is built
// by the reader's own page cycle on the headless platform. The same seed
// gives the same walk.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "headless/HeadlessPlatform.h"
#include "tools/bookc/BookModel.h"

struct Book;

struct WalkOptions {
  long runs = 1000;
  uint64_t seed = 1;
  int steps = 1000;  // page turns per run before it counts as a loop
};

struct EndingCount {
  long count = 0;
  int shortest = 0, longest = 0;  // page turns
  long shortestRun = 0, longestRun = 0;
};

struct WalkReport {
  long runs = 0;
  long turns = 0;  // page turns in all runs
  double seconds = 0;
  std::vector<long> visits;            // by paragraph: arrivals on the page
  std::vector<char> written;           // by paragraph: has text
  std::vector<int> endings;            // the book's endings (static)
  std::map<int, EndingCount> reached;  // ending paragraph -> how often
  struct Loop {
    long run;
    std::vector<int> pages;  // the paragraphs of its last 100 turns, in order of first sight
  };
  long loopRuns = 0;
  std::vector<Loop> loops;  // the first few
  struct Stuck {
    long run;
    int paragraph;
  };
  long stuckRuns = 0;
  std::vector<Stuck> stuck;  // runs that met a main-section page with nothing to click
  struct Message {
    int paragraph;
    long firstRun;
    long count;                      // page builds that showed one
    std::vector<std::string> texts;  // what the boxes said in the first run
  };
  std::vector<Message> messages;
  struct Untaken {
    int paragraph;
    char kind;
    int16_t control;
    int16_t target;  // for a restart choice <u>: its restart point
  };
  std::vector<Untaken> untaken;  // choices offered on a reached page but never taken
};

// One page turn of a replayed run, for --replay.
struct WalkStep {
  int step;
  int from;  // paragraph
  bool fromMain;
  std::string action;  // what the reader did: "\"Go on\"", "typed \"seven\"", "Next", "menu: Hints"...
  int to;
  bool toMain;
  std::vector<std::string> changes;  // "item 3 (Health) 5 -> 4"
  std::vector<std::string> messages;
};

class BookWalker {
 public:
  BookWalker(const Book* book, const BookModel& model);
  // Plays the runs 1..runs; `progress` (may be empty) hears the runs done.
  WalkReport Walk(const WalkOptions& options, const std::function<void(long)>& progress);
  // Plays run `run` again, step by step; returns how it ended ("ending 203", "loop", "stuck").
  std::string Replay(const WalkOptions& options, long run, std::vector<WalkStep>& steps);
  // One run without reports, for the benchmark: the page turns it made.
  int PlayOnce(const WalkOptions& options, long run);

 private:
  struct RunEnd {
    int turns;
    int ending;  // -1 when none
    bool stuck;
  };
  RunEnd Play(const WalkOptions& options, long run, WalkReport* report, std::vector<WalkStep>* trace);

  const Book* book_;
  const BookModel& model_;
  HeadlessPlatform platform_;
  std::vector<char> ending_;  // by paragraph
  std::vector<int> recent_;   // the pages of the current run's last turns
  struct Offered {
    char kind;
    int16_t control, target;
    bool taken;
  };
  std::vector<std::vector<Offered>> offered_;  // by paragraph
};
