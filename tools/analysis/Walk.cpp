// The random play-throughs: a reader's moves on the page the reader built,
// and what the runs add up to.
#include "tools/analysis/Walk.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "book/Items.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Position.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "tools/analysis/BookLinks.h"

namespace {

// splitmix64: the walk's own dice, apart from the reader's generator.
struct Dice {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

constexpr int MenuChance = 3;          // in 100 turns: open a menu page
constexpr int ReturnChance = 40;       // in 100 turns on a side page: Return
constexpr int RightAnswerChance = 75;  // in 100 answers: one the markup accepts
constexpr size_t RecentTurns = 100;    // pages a loop is reported with
constexpr size_t LoopsKept = 5, StuckKept = 5;
const char* const WrongAnswer = "no idea";

const uint16_t MenuCommands[] = {CommandId::Restart, CommandId::Objective, CommandId::Credits, CommandId::Information,
                                 CommandId::Hints};
const char* const MenuNames[] = {"Restart", "Objective", "Credits", "Information", "Hints"};

int Paragraph() { return CurrentPage - 1; }

std::string ItemName(const BookModel& model, int i) {
  return i < static_cast<int>(model.items.size()) ? model.items[i].name : "?";
}

}  // namespace

BookWalker::BookWalker(const Book* book, const BookModel& model) : book_(book), model_(model) {
  platform_.recording = false;
  const ScannedBook scanned = ScanBook(model);
  const std::vector<std::vector<BookLink>> links = BookLinksByPage(scanned);
  const std::vector<char> main = MainSectionParagraphs(model, links);
  ending_.assign(links.size(), 0);
  for (size_t p = 0; p < links.size(); ++p) {
    bool onlyMenu = !links[p].empty() && !IsMenuParagraph(static_cast<int>(p));
    for (const BookLink& link : links[p]) onlyMenu = onlyMenu && IsMenuParagraph(link.to);
    ending_[p] = main[p] && onlyMenu;
  }
  offered_.resize(links.size());
}

BookWalker::RunEnd BookWalker::Play(const WalkOptions& options, long run, WalkReport* report,
                                    std::vector<WalkStep>* trace) {
  Dice dice{options.seed * 0x100000001B3ull + static_cast<uint64_t>(run)};
  platform_.recording = trace != nullptr;
  platform_.controls.clear();
  platform_.messages.clear();
  StartHeadlessReader(platform_, book_);
  PaintOnRepaint(platform_);
  SeedRandom(static_cast<uint32_t>(dice.Next()));
  int messages = platform_.messageCount;
  OpenPage(2);
  recent_.clear();
  const int paragraphs = static_cast<int>(ending_.size());
  auto arrive = [&]() {
    const int p = Paragraph();
    if (report != nullptr && p >= 0 && p < paragraphs) {
      ++report->visits[p];
      if (platform_.messageCount != messages) {
        auto known = std::find_if(report->messages.begin(), report->messages.end(),
                                  [&](const WalkReport::Message& m) { return m.paragraph == p; });
        if (known == report->messages.end()) {
          report->messages.push_back({p, run, 1, {}});
        } else {
          ++known->count;
        }
      }
      // Every choice the page offers, to see at the end which were never taken.
      std::vector<Offered>& seen = offered_[p];
      for (int16_t i = 0; i < ChoiceCount; ++i) {
        const ChoiceRecord& r = ChoiceTable[i];
        if (r.controlId == 0) continue;
        bool known = false;
        const int16_t target = r.kind == 'u' ? r.item : r.target;
        for (const Offered& o : seen)
          known = known || (o.control == r.controlId && o.kind == r.kind && o.target == target);
        if (!known) seen.push_back({r.kind, r.controlId, target, false});
      }
    }
    messages = platform_.messageCount;
    if (recent_.size() == RecentTurns) recent_.erase(recent_.begin());
    recent_.push_back(p);
  };
  arrive();
  for (int turn = 1; turn <= options.steps; ++turn) {
    const int from = Paragraph();
    const bool fromMain = InMainSection != 0;
    if (fromMain && from >= 0 && from < paragraphs && ending_[from]) return {turn - 1, from, false};
    uint8_t before[Limits::ItemCount][2];
    if (trace != nullptr) memcpy(before, ItemStates, sizeof before);
    const size_t messagesBefore = platform_.messages.size();
    std::string action;
    // The reader's ways on from this page.
    int16_t choices[Limits::ChoiceTableSize];
    int count = 0;
    for (int16_t i = 0; i < ChoiceCount; ++i) {
      if (ChoiceTable[i].controlId != 0) choices[count++] = i;
    }
    const bool next = NextLink.kind != NoLink, prev = PrevLink.kind != NoLink;
    const int ways = count + (next ? 1 : 0) + (prev ? 1 : 0);
    const int roll = dice.Below(100);
    if (roll < MenuChance) {
      const int m = dice.Below(5);
      action = std::string("menu: ") + MenuNames[m];
      OnCommand(MenuCommands[m], 0);
    } else if (!fromMain && (roll < ReturnChance || ways == 0)) {
      action = "Return";
      OnCommand(CommandId::Return, 0);
    } else if (ways == 0) {
      if (report != nullptr) {
        ++report->stuckRuns;
        if (report->stuck.size() < StuckKept) report->stuck.push_back({run, from});
      }
      return {turn - 1, -1, true};
    } else {
      const int pick = dice.Below(ways);
      if (pick < count) {
        ChoiceRecord& r = ChoiceTable[choices[pick]];
        const int16_t target = r.kind == 'u' ? r.item : r.target;
        for (Offered& o : offered_[from]) {
          if (o.control == r.controlId && o.kind == r.kind && o.target == target) o.taken = true;
        }
        const char* typed = "";
        if (r.kind == 'S') {
          int accepted = 0;
          for (const char* a : r.answers) accepted += a[0] != '\0';
          if (accepted > 0 && dice.Below(100) < RightAnswerChance) {
            int k = dice.Below(accepted);
            for (const char* a : r.answers) {
              if (a[0] != '\0' && k-- == 0) typed = a;
            }
          } else {
            typed = WrongAnswer;
          }
        }
        if (trace != nullptr) {
          if (r.kind == 'S') {
            action = std::string("typed \"") + typed + "\"";
          } else {
            action = "<" + std::string(1, r.kind) + "> choice " + std::to_string(r.controlId);
            for (auto c = platform_.controls.rbegin(); c != platform_.controls.rend(); ++c) {
              if (c->id != r.controlId || c->destroyed) continue;
              action = c->type == "picture" ? "[picture " + std::to_string(c->picture) + "]" : "\"" + c->label + "\"";
              break;
            }
          }
        }
        ChooseControl(r.controlId, typed);
      } else if (next && pick == count) {
        action = "Next";
        OnCommand(CommandId::Next, 0);
      } else {
        action = "Prev";
        OnCommand(CommandId::Prev, 0);
      }
    }
    arrive();
    if (trace != nullptr) {
      WalkStep step{turn, from, fromMain, action, Paragraph(), InMainSection != 0, {}, {}};
      for (int i = 0; i < static_cast<int>(model_.items.size()) && i < Limits::ItemCount; ++i) {
        if (memcmp(before[i], ItemStates[i], 2) == 0) continue;
        const bool number = model_.items[i].kind == Number;
        auto show = [&](const uint8_t* s) {
          return number ? std::to_string(static_cast<int16_t>(s[0] | (s[1] << 8)))
                        : std::string(s[0] ? "carried" : "not carried") + ", state " + std::to_string(s[1]);
        };
        step.changes.push_back("item " + std::to_string(i) + " (" + ItemName(model_, i) + ") " + show(before[i]) +
                               " -> " + show(ItemStates[i]));
      }
      for (size_t m = messagesBefore; m < platform_.messages.size(); ++m)
        step.messages.push_back(platform_.messages[m]);
      trace->push_back(step);
      if (platform_.controls.size() > 4096) platform_.controls.clear();
    }
  }
  const int last = Paragraph();
  if (InMainSection && last >= 0 && last < paragraphs && ending_[last]) return {options.steps, last, false};
  if (report != nullptr) {
    ++report->loopRuns;
    if (report->loops.size() < LoopsKept) {
      std::vector<int> pages;
      for (int p : recent_) {
        if (std::find(pages.begin(), pages.end(), p) == pages.end()) pages.push_back(p);
      }
      report->loops.push_back({run, pages});
    }
  }
  return {options.steps, -1, false};
}

WalkReport BookWalker::Walk(const WalkOptions& options, const std::function<void(long)>& progress) {
  WalkReport report;
  const int paragraphs = static_cast<int>(ending_.size());
  report.visits.assign(paragraphs, 0);
  report.written.assign(paragraphs, 0);
  for (int p = 0; p < paragraphs; ++p) {
    report.written[p] = model_.pages[p].written && !model_.pages[p].words.empty();
    if (ending_[p]) report.endings.push_back(p);
  }
  for (std::vector<Offered>& o : offered_) o.clear();
  const auto start = std::chrono::steady_clock::now();
  for (long run = 1; run <= options.runs; ++run) {
    const RunEnd end = Play(options, run, &report, nullptr);
    report.turns += end.turns;
    if (end.ending >= 0) {
      EndingCount& e = report.reached[end.ending];
      if (e.count == 0 || end.turns < e.shortest) e.shortest = end.turns, e.shortestRun = run;
      if (e.count == 0 || end.turns > e.longest) e.longest = end.turns, e.longestRun = run;
      ++e.count;
    }
    if (progress) progress(run);
  }
  report.runs = options.runs;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int p = 0; p < paragraphs; ++p) {
    for (const Offered& o : offered_[p]) {
      if (!o.taken) report.untaken.push_back({p, o.kind, o.control, o.target});
    }
  }
  // What the boxes said: the first run that met each is played again, recording.
  for (WalkReport::Message& m : report.messages) {
    std::vector<WalkStep> steps;
    Replay(options, m.firstRun, steps);
    for (const WalkStep& s : steps) {
      if (s.to != m.paragraph) continue;
      m.texts.insert(m.texts.end(), s.messages.begin(), s.messages.end());
      if (!m.texts.empty()) break;
    }
  }
  return report;
}

std::string BookWalker::Replay(const WalkOptions& options, long run, std::vector<WalkStep>& steps) {
  const RunEnd end = Play(options, run, nullptr, &steps);
  platform_.recording = false;
  if (end.ending >= 0) return "ending " + std::to_string(end.ending);
  return end.stuck ? "stuck" : "loop";
}

int BookWalker::PlayOnce(const WalkOptions& options, long run) { return Play(options, run, nullptr, nullptr).turns; }
