// What the walk's reader keeps within one run, and its move on a page: the
// shared terms of the reader's policy (WalkPolicy.cpp), the step that sends
// a move to the reader (Walk.cpp) and what the runs record (WalkRecord.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/Limits.h"
#include "script/Choices.h"
#include "script/Position.h"

// splitmix64: the walk's own dice, apart from the reader's generator.
struct WalkDice {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
};

// What the reader can click or follow on the page on display: the page's
// choice records (by index) and the Next and Prev buttons.
struct WalkWays {
  int16_t choices[Limits::ChoiceTableSize];
  int count = 0;
  bool next = false, prev = false;
  int Total() const { return count + (next ? 1 : 0) + (prev ? 1 : 0); }
};
WalkWays WaysOnPage();

inline int WalkParagraph() { return CurrentPage - 1; }
// The way a record is remembered by: its target, or for <u> its restart point.
inline int16_t RecordTarget(const ChoiceRecord& r) { return r.kind == 'u' ? r.item : r.target; }

// A move, sent the way the window sends it (headless/HeadlessInput.h).
struct WalkMove {
  enum Kind : uint8_t {
    Click,  // a button on the page: id
    Type,   // an answer typed into box id and submitted
    Menu,   // a menu item: id
    Icon,   // an icon-bar button: id
    Stop,   // the reader stops
    Stuck,  // nothing to click: the run ends
  };
  Kind kind = Stop;
  int16_t id = 0;
  const char* typed = "";
  std::string action;       // what the replay says the reader did
  int16_t lookingFor = -1;  // the item page a look-up is on the way to
};

struct WalkRun {
  WalkDice dice;
  long run = 0;
  int turn = 0, firstTurn = 0;   // page turns from page 2 (a saved reading starts later)
  int stretch = 0;               // page turns since the story last began or ended
  int again = 0;                 // restart points taken after endings
  int look = -1, lookTurns = 0;  // the item being looked up, and the turns it took so far
  int latestPoint = -1;          // the restart point passed last
  std::vector<int> last;         // by paragraph: the way taken there last in this run
  bool tracing = false;          // the replay wants each move's words
};
