// What the walk records of its runs: the pages reached, the engine messages
// their builds showed, the choices they offered, the endings, the runs that
// went round or got stuck, and for a replay each turn in words.
#include <algorithm>
#include <cstring>

#include "book/Items.h"
#include "script/Choices.h"
#include "shell/Navigation.h"
#include "tools/analysis/Walk.h"
#include "tools/analysis/WalkRun.h"

namespace {

// Turns the state left after a move into entries of a WalkReport. RecordArrival reads the current
// page and the messages held for the turn, and also feeds the list of recent pages that RecordLoop
// later condenses. The ending, stuck and loop recorders work from the run's number and turn, while
// DescribeStep leaves the report alone and returns one replay turn by comparing the state before
// and after it.
constexpr size_t RecentTurns = 100;  // pages a loop is reported with
constexpr size_t LoopsKept = 5, StuckKept = 5;

std::string ItemName(const BookModel& model, int i) {
  return i < static_cast<int>(model.items.size()) ? model.items[i].name : "?";
}

}  // namespace

void BookWalker::RecordArrival(const WalkRun& run, WalkReport& report) {
  const int p = WalkParagraph();
  if (p >= 0 && p < static_cast<int>(ending_.size())) {
    ++report.visits[p];
    if (!turnMessages_.empty()) {
      // One entry per page: the first run to show messages there supplies the run number and text,
      // and later arrivals with messages only raise the count, even if their text differs.
      auto known = std::find_if(report.messages.begin(), report.messages.end(),
                                [&](const WalkReport::Message& m) { return m.paragraph == p; });
      if (known == report.messages.end()) {
        report.messages.push_back({p, run.run, 1, turnMessages_});
      } else {
        ++known->count;
      }
    }
    // Every choice the page offers, to see at the end which were never taken.
    for (int16_t i = 0; i < ChoiceCount; ++i) {
      const ChoiceRecord& r = ChoiceTable[i];
      if (r.controlId != 0) Remember(p, r.kind, r.controlId, RecordTarget(r));
    }
  }
  // Drops the oldest page first, so the list holds at most the latest 100 arrivals, repeats
  // included.
  if (recent_.size() == RecentTurns) recent_.erase(recent_.begin());
  recent_.push_back(p);
}

void BookWalker::RecordEnding(const WalkRun& run, WalkReport& report, int paragraph) {
  EndingCount& e = report.reached[paragraph];
  // The count is raised last because zero marks the first arrival, which sets both extremes. Ties
  // keep the earlier run: turns 30, 20, 30 leave the longest with the first run.
  if (e.count == 0 || run.turn < e.shortest) e.shortest = run.turn, e.shortestRun = run.run;
  if (e.count == 0 || run.turn > e.longest) e.longest = run.turn, e.longestRun = run.run;
  ++e.count;
}

void BookWalker::RecordStuck(const WalkRun& run, WalkReport& report, int paragraph) {
  ++report.stuckRuns;
  // Later stuck runs are still counted, but only the first five are kept as examples.
  if (report.stuck.size() < StuckKept) report.stuck.push_back({run.run, paragraph});
}

void BookWalker::RecordLoop(const WalkRun& run, WalkReport& report) const {
  ++report.loopRuns;
  if (report.loops.size() >= LoopsKept) return;
  std::vector<int> pages;
  for (int p : recent_) {
    // Keeps each page once, in order of first appearance: 4, 7, 4, 9 becomes 4, 7, 9.
    if (std::find(pages.begin(), pages.end(), p) == pages.end()) pages.push_back(p);
  }
  report.loops.push_back({run.run, pages});
}

// Must run after the move, with before holding the item states copied ahead of it and shownBefore
// the message count at that time.
WalkStep BookWalker::DescribeStep(const WalkRun& run, int from, bool fromMain, const std::string& action,
                                  const uint8_t (*before)[2], size_t shownBefore) const {
  const int to = WalkParagraph();
  const bool ending = InMainSection && to >= 0 && to < static_cast<int>(ending_.size()) && ending_[to];
  WalkStep step{run.turn, from, fromMain, action, to, InMainSection != 0, {}, {}, ending ? to : -1};
  for (int i = 0; i < static_cast<int>(model_.items.size()) && i < Limits::ItemCount; ++i) {
    if (memcmp(before[i], ItemStates[i], 2) == 0) continue;
    const bool number = model_.items[i].kind == Number;
    auto show = [&](const uint8_t* s) {
      // A number item is a signed 16-bit value, low byte first: bytes 44 and 1 give 300, and 255
      // and 255 give -1.
      return number ? std::to_string(static_cast<int16_t>(s[0] | (s[1] << 8)))
                    : std::string(s[0] ? "carried" : "not carried") + ", state " + std::to_string(s[1]);
    };
    step.changes.push_back("item " + std::to_string(i) + " (" + ItemName(model_, i) + ") " + show(before[i]) + " -> " +
                           show(ItemStates[i]));
  }
  for (size_t m = shownBefore; m < platform_.messages.size(); ++m) step.messages.push_back(platform_.messages[m]);
  return step;
}
