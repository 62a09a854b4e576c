// Seeded random play-throughs of a book, as a reader plays: from page 2,
// clicking choices, typing answers (one the markup accepts most times, a
// wrong one now and then), following Next and Prev, sometimes opening a menu
// page and going back, looking up a newly found item in the ledger, and after
// an ending often going back to a restart point to try another road, until
// the reader stops or a step limit. The reader remembers earlier runs and
// leans towards what it has tried least. Every page is built by the reader's
// own page cycle on the headless platform. The same seed gives the same walk.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "headless/HeadlessPlatform.h"
#include "tools/bookc/BookModel.h"

struct Book;
struct ChoiceRecord;
struct WalkMove;
struct WalkRun;
struct WalkWays;

struct WalkOptions {
  long runs = 1000;
  uint64_t seed = 1;
  int steps = 2000;  // page turns without an ending before a run counts as a loop
};

struct EndingCount {
  long count = 0;                 // arrivals on the ending
  int shortest = 0, longest = 0;  // page turns from the start of the run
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
  long runsEnded = 0;                  // runs that reached at least one ending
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
    std::vector<std::string> texts;  // what the boxes said the first time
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
  int step;  // page turns since the start of the run
  int from;  // paragraph
  bool fromMain;
  std::string action;  // what the reader did: "\"Go on\"", "typed \"seven\"", "Next", "menu: Hints"...
  int to;
  bool toMain;
  std::vector<std::string> changes;  // "item 3 (Health) 5 -> 4"
  std::vector<std::string> messages;
  int ending = -1;  // the ending paragraph this turn arrived on, or -1
};

class BookWalker {
 public:
  BookWalker(const Book* book, const BookModel& model);
  // Plays the runs 1..runs; `progress` (may be empty) hears the runs done.
  WalkReport Walk(const WalkOptions& options, const std::function<void(long)>& progress);
  // Plays run `run` again, step by step (the runs before it are played
  // first, unseen, for what the reader remembers); returns how it ended:
  // "stopped", "loop" or "stuck".
  // `start` says where the run began: "start on paragraph 1" or the saved reading it opened.
  std::string Replay(const WalkOptions& options, long run, std::vector<WalkStep>& steps, std::string& start);
  // One run without reports, for the benchmark: the page turns it made.
  int PlayOnce(const WalkOptions& options, long run);

 private:
  enum class End { Stopped, Loop, Stuck };
  struct RunEnd {
    int turns;  // page turns played in the run
    End end;
  };
  // A way on from a page as the reader remembers it: a choice record, or
  // Next ('>') or Prev ('<'), with how often it was taken on the first,
  // second... visit to the page within a run.
  static constexpr int VisitDepth = 8;
  struct Way {
    char kind;
    int16_t control, target;
    uint32_t taken[VisitDepth];
  };
  // One run: the reader decides (its policy), the move is sent as the window
  // sends it (the step), and the report or the trace takes what happened.
  RunEnd Play(const WalkOptions& options, long run, WalkReport* report, std::vector<WalkStep>* trace);
  // The reader's policy (WalkPolicy.cpp).
  void StartRun(WalkRun& run);  // page 2, or a saved reading
  WalkMove Decide(WalkRun& run);
  WalkMove AfterEnding(WalkRun& run);
  WalkMove LookUp(WalkRun& run, const WalkWays& ways, int from);
  WalkMove Roam(WalkRun& run, const WalkWays& ways, int from, bool fromMain, bool inBook);
  void NoticeFinds(WalkRun& run, const uint8_t (*before)[2]);
  void Arrive(WalkRun& run);
  // The step: the move through the headless reader's input; false when the
  // reader ignored it (a latched page, a disabled button, no such control).
  bool SendMove(const WalkMove& move);
  // What the runs record (WalkRecord.cpp).
  void RecordArrival(const WalkRun& run, WalkReport& report);
  static void RecordEnding(const WalkRun& run, WalkReport& report, int paragraph);
  static void RecordStuck(const WalkRun& run, WalkReport& report, int paragraph);
  void RecordLoop(const WalkRun& run, WalkReport& report) const;
  WalkStep DescribeStep(const WalkRun& run, int from, bool fromMain, const std::string& action,
                        const uint8_t (*before)[2], size_t shownBefore) const;
  // A saved reading: the state file as it stood on a page the first time
  // that page tested these values.
  struct Saved {
    std::vector<uint8_t> image;
    uint64_t key;  // the page and the values it tests
    long run;
    int turn;  // page turns from page 2 to it
    uint32_t opened;
  };
  void Forget();
  double Appeal(const Saved& reading) const;
  int Remember(int paragraph, char kind, int16_t control, int16_t target);  // its index in ways_[paragraph]
  int LookTarget(int item) const;
  // What the reader saw on a choice's control (recorded runs only): "\"label\"" or "[picture N]".
  std::string ShownChoice(const ChoiceRecord& record) const;
  static void OnMessage(void* walker);

  const Book* book_;
  const BookModel& model_;
  HeadlessPlatform platform_;
  std::vector<char> ending_;                         // by paragraph
  std::vector<std::vector<Way>> ways_;               // by paragraph
  std::vector<uint8_t> seenInRun_;                   // by paragraph: arrivals in the current run, up to VisitDepth
  std::map<int, std::vector<int16_t>> hops_;         // detail paragraph -> by paragraph: links on the way to it, or -1
  std::vector<std::vector<int16_t>> tested_;         // by paragraph: the items its conditions test
  std::vector<std::vector<Saved>> saved_;            // by paragraph
  std::vector<int> savedPages_;                      // paragraphs with saved readings, in order of the first
  std::vector<uint32_t> pageOpened_;                 // by paragraph: saved readings opened there
  std::pair<int, size_t> newest_{-1, 0};             // the reading saved last and not opened yet: page, index
  std::unordered_map<uint64_t, uint32_t> seenKeys_;  // page and tested values -> arrivals
  std::string start_;                                // where the current run began
  std::vector<int> recent_;                          // the pages of the current run's last turns
  std::vector<std::string> turnMessages_;            // engine messages of the current turn
};
