// The random play-throughs: a reader's moves on the page the reader built,
// and what the runs add up to.
#include "tools/analysis/Walk.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>

#include "book/BookData.h"
#include "book/Items.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Position.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "shell/Choose.h"
#include "shell/CommandDispatch.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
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
  bool Chance(int percent) { return Below(100) < percent; }
};

// The reader's habits, in 100 turns (or in 100 times the moment comes).
constexpr int MenuChance = 3;          // open a menu page
constexpr int ReturnChance = 40;       // Return, on a side page
constexpr int RightAnswerChance = 75;  // type an answer the markup accepts
constexpr int LookChance = 50;         // look up an item just found, in the ledger
constexpr int AgainChance = 80;        // after an ending: go back to a restart point
constexpr int LatestChance = 60;       // going back: to the restart point passed last
constexpr int PersistChance = 60;      // back on a page seen this run: do again what was done there last
constexpr int NoveltyChance = 50;      // lean towards the ways least taken in earlier runs
constexpr int SavedChance = 60;        // start a run from a saved reading, once there are some
constexpr int NewestChance = 60;       // of those: the reading saved last, if not opened yet
constexpr int SmallNumber = 9;         // numbers above this count as this in what a page tests
constexpr size_t SavedPerPage = 8;     // saved readings kept per page; a new one then replaces the most opened
constexpr int MaxAgain = 8;            // restart points taken after endings, in one run
constexpr int LookTurns = 4;           // page turns a look-up may take before the reader gives up
constexpr int NoveltyScale = 1024;     // a way never taken weighs this; taken n times, this / (n + 1)
constexpr size_t RecentTurns = 100;    // pages a loop is reported with
constexpr size_t LoopsKept = 5, StuckKept = 5;
constexpr size_t MessagesKept = 8;  // texts kept of one turn's engine messages
const char* const WrongAnswer = "no idea";

const uint16_t MenuCommands[] = {CommandId::Restart, CommandId::Objective, CommandId::Credits, CommandId::Information,
                                 CommandId::Hints};
const char* const MenuNames[] = {"Restart", "Objective", "Credits", "Information", "Hints"};

int Paragraph() { return CurrentPage - 1; }

std::string ItemName(const BookModel& model, int i) {
  return i < static_cast<int>(model.items.size()) ? model.items[i].name : "?";
}

// What the reader can click or follow on the page on display.
struct Ways {
  int16_t choices[Limits::ChoiceTableSize];
  int count = 0;
  bool next = false, prev = false;
  int Total() const { return count + (next ? 1 : 0) + (prev ? 1 : 0); }
};

Ways WaysOnPage() {
  Ways w;
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    if (ChoiceTable[i].controlId != 0) w.choices[w.count++] = i;
  }
  w.next = NextLink.kind != NoLink;
  w.prev = PrevLink.kind != NoLink;
  return w;
}

int16_t RecordTarget(const ChoiceRecord& r) { return r.kind == 'u' ? r.item : r.target; }

}  // namespace

BookWalker::BookWalker(const Book* book, const BookModel& model) : book_(book), model_(model) {
  platform_.recording = false;
  platform_.onMessage = &BookWalker::OnMessage;
  platform_.onMessageContext = this;
  const ScannedBook scanned = ScanBook(model);
  const std::vector<std::vector<BookLink>> links = BookLinksByPage(scanned);
  const std::vector<char> main = MainSectionParagraphs(model, links);
  const int paragraphs = static_cast<int>(links.size());
  ending_.assign(paragraphs, 0);
  for (int p = 0; p < paragraphs; ++p) {
    bool onlyMenu = !links[p].empty() && !IsMenuParagraph(p);
    for (const BookLink& link : links[p]) onlyMenu = onlyMenu && IsMenuParagraph(link.to);
    ending_[p] = main[p] && onlyMenu;
  }
  ways_.resize(paragraphs);
  saved_.resize(paragraphs);
  pageOpened_.assign(paragraphs, 0);
  tested_.resize(paragraphs);
  for (int p = 0; p < paragraphs; ++p) {
    for (const ScannedCommand& command : scanned.pages[p].commands) {
      if (command.letter != 'O' && command.letter != 'o') continue;
      for (int item : ItemsRead(command)) {
        if (item >= 0 && item < Limits::ItemCount &&
            std::find(tested_[p].begin(), tested_[p].end(), item) == tested_[p].end())
          tested_[p].push_back(static_cast<int16_t>(item));
      }
    }
  }
  seenInRun_.assign(paragraphs, 0);
  // The way to each item's page from anywhere: links counted backwards from it.
  std::vector<std::vector<int>> into(paragraphs);
  for (int p = 0; p < paragraphs; ++p) {
    for (const BookLink& link : links[p]) {
      if (link.to >= 0 && link.to < paragraphs) into[link.to].push_back(p);
    }
  }
  for (const ItemSource& item : model.items) {
    const int detail = item.detail;
    if (detail <= 0 || detail >= paragraphs || hops_.count(detail) != 0) continue;
    std::vector<int16_t>& hops = hops_[detail];
    hops.assign(paragraphs, -1);
    std::deque<int> todo{detail};
    hops[detail] = 0;
    while (!todo.empty()) {
      const int p = todo.front();
      todo.pop_front();
      for (int from : into[p]) {
        if (hops[from] >= 0) continue;
        hops[from] = static_cast<int16_t>(hops[p] + 1);
        todo.push_back(from);
      }
    }
  }
}

void BookWalker::OnMessage(void* walker) {
  BookWalker* self = static_cast<BookWalker*>(walker);
  if (self->turnMessages_.size() < MessagesKept && self->platform_.lastMessage != nullptr)
    self->turnMessages_.push_back(self->platform_.lastMessage);
}

void BookWalker::Forget() {
  for (std::vector<Way>& w : ways_) w.clear();
  for (std::vector<Saved>& page : saved_) page.clear();
  savedPages_.clear();
  newest_ = {-1, 0};
  std::fill(pageOpened_.begin(), pageOpened_.end(), 0);
  seenKeys_.clear();
}

double BookWalker::Appeal(const Saved& reading) const {
  const auto seen = seenKeys_.find(reading.key);
  const double arrivals = seen == seenKeys_.end() ? 1 : seen->second;
  return 1.0 / ((1.0 + reading.opened) * arrivals);
}

int BookWalker::Remember(int paragraph, char kind, int16_t control, int16_t target) {
  std::vector<Way>& known = ways_[paragraph];
  for (size_t i = 0; i < known.size(); ++i) {
    const Way& w = known[i];
    if (w.control == control && w.kind == kind && w.target == target) return static_cast<int>(i);
  }
  known.push_back({kind, control, target, {}});
  return static_cast<int>(known.size() - 1);
}

std::string BookWalker::ShownChoice(const ChoiceRecord& r) const {
  for (auto c = platform_.controls.rbegin(); c != platform_.controls.rend(); ++c) {
    if (c->id != r.controlId || c->destroyed) continue;
    return c->type == "picture" ? "[picture " + std::to_string(c->picture) + "]" : "\"" + c->label + "\"";
  }
  return "<" + std::string(1, r.kind) + "> choice " + std::to_string(r.controlId);
}

int BookWalker::LookTarget(int item) const {
  if (item < 0 || item >= static_cast<int>(model_.items.size())) return -1;
  return hops_.count(model_.items[item].detail) != 0 ? model_.items[item].detail : -1;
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
  std::fill(seenInRun_.begin(), seenInRun_.end(), 0);
  turnMessages_.clear();
  recent_.clear();
  int turn = 0;
  start_ = "start on paragraph 1";
  if (!savedPages_.empty() && dice.Chance(SavedChance)) {
    // Open a saved reading: a page the less often gone back to the likelier,
    // and of its readings the rarer and the less often opened.
    double sum = 0;
    for (int page : savedPages_) sum += 1.0 / (1.0 + pageOpened_[page]);
    double roll = static_cast<double>(dice.Next() >> 11) * 0x1.0p-53 * sum;
    size_t at = 0;
    while (at + 1 < savedPages_.size() && roll >= 1.0 / (1.0 + pageOpened_[savedPages_[at]]))
      roll -= 1.0 / (1.0 + pageOpened_[savedPages_[at++]]);
    int page = savedPages_[at];
    const bool newest = newest_.first >= 0 && dice.Chance(NewestChance);
    if (newest) page = newest_.first;
    ++pageOpened_[page];
    std::vector<Saved>& readings = saved_[page];
    sum = 0;
    for (const Saved& r : readings) sum += Appeal(r);
    roll = static_cast<double>(dice.Next() >> 11) * 0x1.0p-53 * sum;
    size_t pick = 0;
    while (pick + 1 < readings.size() && roll >= Appeal(readings[pick])) roll -= Appeal(readings[pick++]);
    if (newest) pick = newest_.second, newest_.first = -1;
    Saved& reading = readings[pick];
    ++reading.opened;
    memcpy(StateImage, reading.image.data(), sizeof StateImage);
    LoadState(sizeof StateImage, false);
    turn = reading.turn;
    start_ = "start from the reading saved in run " + std::to_string(reading.run) + " after " +
             std::to_string(reading.turn) + " turns, on paragraph " + std::to_string(CurrentPage - 1);
    OpenPage(CurrentPage);
  } else {
    OpenPage(2);
  }
  const int paragraphs = static_cast<int>(ending_.size());
  int latestPoint = -1;  // the restart point passed last
  auto arrive = [&]() {
    const int p = Paragraph();
    if (p >= 0 && p < paragraphs) {
      if (seenInRun_[p] < VisitDepth) ++seenInRun_[p];
      for (int16_t k = 0; k < Limits::RestartPointCount; ++k) {
        if (RestartPoints[k].saved && RestartPoints[k].paragraph == p) latestPoint = k;
      }
      if (report != nullptr) {
        ++report->visits[p];
        if (!turnMessages_.empty()) {
          auto known = std::find_if(report->messages.begin(), report->messages.end(),
                                    [&](const WalkReport::Message& m) { return m.paragraph == p; });
          if (known == report->messages.end()) {
            report->messages.push_back({p, run, 1, turnMessages_});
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
    }
    if (recent_.size() == RecentTurns) recent_.erase(recent_.begin());
    recent_.push_back(p);
    // What this page tests, with the values the reader brings: never seen
    // before, and the reader saves the reading here.
    if (!InMainSection || p < 0 || p >= paragraphs || ending_[p]) return;
    uint64_t key = 0xCBF29CE484222325ull ^ static_cast<uint64_t>(p);
    for (int16_t item : tested_[p]) {
      // Numbers by their small values only: conditions compare with small
      // numbers, and every health point apart would bury the rare states.
      int value = ItemStates[item][0] | (ItemStates[item][1] << 8);
      if (TheBook->items[item].kind == Number) value = std::min<int>(static_cast<int16_t>(value), SmallNumber);
      key = (key ^ static_cast<uint32_t>(value)) * 0x100000001B3ull;
    }
    uint32_t& seen = seenKeys_[key];
    if (seen++ != 0) return;
    SaveState();
    Saved reading{std::vector<uint8_t>(StateImage, StateImage + sizeof StateImage), key, run, turn, 0};
    std::vector<Saved>& readings = saved_[p];
    if (readings.empty()) savedPages_.push_back(p);
    if (readings.size() < SavedPerPage) {
      readings.push_back(std::move(reading));
      newest_ = {p, readings.size() - 1};
    } else {
      auto most = std::max_element(readings.begin(), readings.end(),
                                   [](const Saved& a, const Saved& b) { return a.opened < b.opened; });
      *most = std::move(reading);
      newest_ = {p, static_cast<size_t>(most - readings.begin())};
    }
  };
  arrive();
  const int firstTurn = turn;
  int stretch = 0, again = 0, look = -1, lookTurns = 0;  // look: the item being looked up
  std::vector<int> last(paragraphs, -1);                 // by paragraph: the way taken there last in this run
  while (true) {
    const int from = Paragraph();
    const bool fromMain = InMainSection != 0;
    const bool inBook = from >= 0 && from < paragraphs;
    if (stretch >= options.steps) break;
    uint8_t before[Limits::ItemCount][2];
    memcpy(before, ItemStates, sizeof before);
    const size_t shownBefore = platform_.messages.size();
    turnMessages_.clear();
    std::string action;
    const bool endingHere = fromMain && inBook && ending_[from];
    const Ways ways = WaysOnPage();
    if (endingHere) {
      // The story is over: stop, or go back to a restart point to try again.
      int16_t points[Limits::ChoiceTableSize];
      int count = 0;
      if (again < MaxAgain && dice.Chance(AgainChance)) {
        OnCommand(CommandId::Restart, 0);
        for (int16_t i = 0; i < ChoiceCount; ++i) {
          if (ChoiceTable[i].controlId != 0 && ChoiceTable[i].kind == 'u') points[count++] = i;
        }
      }
      if (count == 0) {
        if (!InMainSection) OnCommand(CommandId::Return, 0);
        return {turn - firstTurn, End::Stopped};
      }
      ++again;
      const int restartPage = Paragraph();
      int best = dice.Below(count);
      int latest = -1;
      for (int k = 0; k < count; ++k) {
        if (ChoiceTable[points[k]].item == latestPoint) latest = k;
      }
      if (latest >= 0 && dice.Chance(LatestChance)) {
        best = latest;
      } else if (dice.Chance(NoveltyChance)) {
        // The restart point least often gone back to.
        uint32_t fewest = UINT32_MAX;
        const int start = dice.Below(count);
        for (int k = 0; k < count; ++k) {
          const ChoiceRecord& r = ChoiceTable[points[(start + k) % count]];
          const uint32_t taken =
              ways_[restartPage][Remember(restartPage, r.kind, r.controlId, RecordTarget(r))].taken[0];
          if (taken < fewest) fewest = taken, best = (start + k) % count;
        }
      }
      const ChoiceRecord& r = ChoiceTable[points[best]];
      ++ways_[restartPage][Remember(restartPage, r.kind, r.controlId, RecordTarget(r))].taken[0];
      action = "menu: Restart, then <u> restart point " + std::to_string(r.item);
      ChooseControl(r.controlId, "");
      stretch = 0;
      look = -1;
      std::fill(last.begin(), last.end(), -1);
    } else if (look >= 0 && fromMain && lookTurns < LookTurns) {
      ++lookTurns;
      action = "menu: Information (to look at " + ItemName(model_, look) + ")";
      OnCommand(CommandId::Information, 0);
    } else if (look >= 0 && !fromMain && inBook && lookTurns < LookTurns) {
      // On the way to the item's page: the link that gets nearest to it.
      ++lookTurns;
      const int detail = model_.items[look].detail;
      const std::vector<int16_t>& hops = hops_.at(detail);
      int best = -1, bestHops = 0;
      for (int k = 0; k < ways.count; ++k) {
        const ChoiceRecord& r = ChoiceTable[ways.choices[k]];
        if (r.kind == 'u' || r.target < 0 || r.target >= paragraphs || hops[r.target] < 0) continue;
        if (best < 0 || hops[r.target] < bestHops) best = k, bestHops = hops[r.target];
      }
      if (CurrentPage == FixedPage::Information && InventoryButtonIds[look] >= 0) {
        action = "ledger: " + ItemName(model_, look);
        OnCommand(static_cast<uint16_t>(InventoryButtonIds[look]), 0);
      } else if (best >= 0) {
        const ChoiceRecord& r = ChoiceTable[ways.choices[best]];
        ++ways_[from][Remember(from, r.kind, r.controlId, RecordTarget(r))].taken[0];
        if (trace != nullptr) action = "ledger: " + ShownChoice(r);
        ChooseControl(r.controlId, "");
      } else {
        look = -1;
        action = "Return";
        OnCommand(CommandId::Return, 0);
      }
      if (Paragraph() == detail) look = -1;
    } else {
      look = -1;
      const int total = ways.Total();
      if (dice.Chance(MenuChance)) {
        const int m = dice.Below(5);
        action = std::string("menu: ") + MenuNames[m];
        OnCommand(MenuCommands[m], 0);
      } else if (!fromMain && (total == 0 || dice.Chance(ReturnChance))) {
        action = "Return";
        OnCommand(CommandId::Return, 0);
      } else if (total == 0) {
        if (report != nullptr) {
          ++report->stuckRuns;
          if (report->stuck.size() < StuckKept) report->stuck.push_back({run, from});
        }
        return {turn - firstTurn, End::Stuck};
      } else {
        // Each way as the reader remembers it (an index into ways_[from]).
        int remembered[Limits::ChoiceTableSize + 2];
        for (int k = 0; k < ways.count; ++k) {
          const ChoiceRecord& r = ChoiceTable[ways.choices[k]];
          remembered[k] = inBook ? Remember(from, r.kind, r.controlId, RecordTarget(r)) : -1;
        }
        int k = ways.count;
        if (ways.next) remembered[k++] = inBook ? Remember(from, '>', 0, 0) : -1;
        if (ways.prev) remembered[k++] = inBook ? Remember(from, '<', 0, 0) : -1;
        const int depth = inBook ? std::max(0, seenInRun_[from] - 1) : 0;
        int pick = -1;
        if (inBook && last[from] >= 0 && seenInRun_[from] > 1 && dice.Chance(PersistChance)) {
          for (int w = 0; w < total; ++w) {
            if (remembered[w] == last[from]) pick = w;
          }
        }
        if (pick < 0 && inBook && dice.Chance(NoveltyChance)) {
          long sum = 0;
          long weights[Limits::ChoiceTableSize + 2];
          for (int w = 0; w < total; ++w)
            sum += weights[w] = NoveltyScale / (1 + ways_[from][remembered[w]].taken[depth]) + 1;
          long roll = static_cast<long>(dice.Next() % static_cast<uint64_t>(sum));
          for (pick = 0; roll >= weights[pick]; ++pick) roll -= weights[pick];
        }
        if (pick < 0) pick = dice.Below(total);
        if (inBook) {
          ++ways_[from][remembered[pick]].taken[depth];
          last[from] = remembered[pick];
        }
        if (pick < ways.count) {
          const ChoiceRecord& r = ChoiceTable[ways.choices[pick]];
          const char* typed = "";
          if (r.kind == 'S') {
            int accepted = 0;
            for (const char* a : r.answers) accepted += a[0] != '\0';
            if (accepted > 0 && dice.Chance(RightAnswerChance)) {
              int n = dice.Below(accepted);
              for (const char* a : r.answers) {
                if (a[0] != '\0' && n-- == 0) typed = a;
              }
            } else {
              typed = WrongAnswer;
            }
          }
          if (trace != nullptr) {
            if (r.kind == 'S') {
              action = std::string("typed \"") + typed + "\"";
            } else {
              action = ShownChoice(r);
            }
          }
          ChooseControl(r.controlId, typed);
          if (r.kind == 'u') stretch = -1;  // back at a restart point: a new stretch of the story
        } else if (ways.next && pick == ways.count) {
          action = "Next";
          OnCommand(CommandId::Next, 0);
        } else {
          action = "Prev";
          OnCommand(CommandId::Prev, 0);
        }
      }
    }
    ++turn;
    ++stretch;
    arrive();
    // A reader who has just found something often opens the ledger to read about it.
    if (InMainSection && look < 0) {
      int found[Limits::ItemCount];
      int count = 0;
      for (int i = 0; i < static_cast<int>(model_.items.size()) && i < Limits::ItemCount; ++i) {
        if (model_.items[i].kind != Number && before[i][0] == 0 && ItemStates[i][0] != 0 && LookTarget(i) >= 0)
          found[count++] = i;
      }
      if (count > 0 && dice.Chance(LookChance)) look = found[dice.Below(count)], lookTurns = 0;
    }
    const int to = Paragraph();
    const bool arrivedOnEnding = InMainSection && to >= 0 && to < paragraphs && ending_[to];
    if (arrivedOnEnding) {
      look = -1;
      stretch = 0;
      if (report != nullptr) {
        EndingCount& e = report->reached[to];
        if (e.count == 0 || turn < e.shortest) e.shortest = turn, e.shortestRun = run;
        if (e.count == 0 || turn > e.longest) e.longest = turn, e.longestRun = run;
        ++e.count;
      }
    }
    if (trace != nullptr) {
      WalkStep step{turn, from, fromMain, action, to, InMainSection != 0, {}, {}, arrivedOnEnding ? to : -1};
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
      for (size_t m = shownBefore; m < platform_.messages.size(); ++m) step.messages.push_back(platform_.messages[m]);
      trace->push_back(step);
      if (platform_.controls.size() > 4096) platform_.controls.clear();
    }
  }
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
  return {turn - firstTurn, End::Loop};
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
  Forget();
  const auto start = std::chrono::steady_clock::now();
  for (long run = 1; run <= options.runs; ++run) {
    long endingsBefore = 0;
    for (const auto& [p, e] : report.reached) endingsBefore += e.count;
    const RunEnd end = Play(options, run, &report, nullptr);
    long endingsAfter = 0;
    for (const auto& [p, e] : report.reached) endingsAfter += e.count;
    report.runsEnded += endingsAfter > endingsBefore;
    report.turns += end.turns;
    if (progress) progress(run);
  }
  report.runs = options.runs;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int p = 0; p < paragraphs; ++p) {
    for (const Way& w : ways_[p]) {
      uint32_t taken = 0;
      for (uint32_t t : w.taken) taken += t;
      if (taken == 0 && w.kind != '>' && w.kind != '<') report.untaken.push_back({p, w.kind, w.control, w.target});
    }
  }
  return report;
}

std::string BookWalker::Replay(const WalkOptions& options, long run, std::vector<WalkStep>& steps, std::string& start) {
  Forget();
  for (long earlier = 1; earlier < run; ++earlier) Play(options, earlier, nullptr, nullptr);
  const RunEnd end = Play(options, run, nullptr, &steps);
  start = start_;
  platform_.recording = false;
  return end.end == End::Stopped ? "stopped" : end.end == End::Stuck ? "stuck" : "loop";
}

int BookWalker::PlayOnce(const WalkOptions& options, long run) { return Play(options, run, nullptr, nullptr).turns; }
