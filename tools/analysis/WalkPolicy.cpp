// The walk's reader: where a run begins, and what the reader does on each
// page (after an ending, while looking up an item it found, and otherwise
// roaming, leaning to the ways it has tried least), with its memory of the
// pages it met and the readings it saved there.
#include <algorithm>
#include <cstring>

#include "book/BookData.h"
#include "book/Items.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Restart.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "tools/analysis/Walk.h"
#include "tools/analysis/WalkRun.h"

namespace {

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
const char* const WrongAnswer = "no idea";

const uint16_t MenuCommands[] = {CommandId::Restart, CommandId::Objective, CommandId::Credits, CommandId::Information,
                                 CommandId::Hints};
const char* const MenuNames[] = {"Restart", "Objective", "Credits", "Information", "Hints"};

std::string ItemName(const BookModel& model, int i) {
  return i < static_cast<int>(model.items.size()) ? model.items[i].name : "?";
}

WalkMove Send(WalkMove::Kind kind, uint16_t id, std::string action) {
  WalkMove move;
  move.kind = kind;
  move.id = static_cast<int16_t>(id);
  move.action = std::move(action);
  return move;
}

// Taking a choice record: typing into its answer box, or clicking its button.
WalkMove Take(const ChoiceRecord& r, const char* typed, std::string action) {
  const bool box = r.controlId >= CommandId::FirstAnswerBox && r.controlId < CommandId::FirstChoice;
  WalkMove move = Send(box ? WalkMove::Type : WalkMove::Click, static_cast<uint16_t>(r.controlId), std::move(action));
  move.typed = typed;
  return move;
}

}  // namespace

WalkWays WaysOnPage() {
  WalkWays w;
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    if (ChoiceTable[i].controlId != 0) w.choices[w.count++] = i;
  }
  w.next = NextLink.kind != NoLink;
  w.prev = PrevLink.kind != NoLink;
  return w;
}

void BookWalker::StartRun(WalkRun& run) {
  start_ = "start on paragraph 1";
  WalkDice& dice = run.dice;
  if (savedPages_.empty() || !dice.Chance(SavedChance)) {
    OpenPage(2);
    return;
  }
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
  run.turn = reading.turn;
  start_ = "start from the reading saved in run " + std::to_string(reading.run) + " after " +
           std::to_string(reading.turn) + " turns, on paragraph " + std::to_string(CurrentPage - 1);
  OpenPage(CurrentPage);
}

WalkMove BookWalker::Decide(WalkRun& run) {
  const int from = WalkParagraph();
  const bool fromMain = InMainSection != 0;
  const bool inBook = from >= 0 && from < static_cast<int>(ending_.size());
  const WalkWays ways = WaysOnPage();
  if (fromMain && inBook && ending_[from]) return AfterEnding(run);
  if (run.look >= 0 && fromMain && run.lookTurns < LookTurns) {
    ++run.lookTurns;
    return Send(WalkMove::Menu, CommandId::Information,
                "menu: Information (to look at " + ItemName(model_, run.look) + ")");
  }
  if (run.look >= 0 && !fromMain && inBook && run.lookTurns < LookTurns) return LookUp(run, ways, from);
  return Roam(run, ways, from, fromMain, inBook);
}

// The story is over: stop, or open the Restart page and go back to one of
// its restart points to try again.
WalkMove BookWalker::AfterEnding(WalkRun& run) {
  WalkDice& dice = run.dice;
  if (run.again >= MaxAgain || !dice.Chance(AgainChance)) return {};
  SendMove(Send(WalkMove::Menu, CommandId::Restart, ""));
  int16_t points[Limits::ChoiceTableSize];
  int count = 0;
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    if (ChoiceTable[i].controlId != 0 && ChoiceTable[i].kind == 'u') points[count++] = i;
  }
  if (count == 0) {
    SendMove(Send(WalkMove::Icon, CommandId::Return, ""));
    return {};
  }
  ++run.again;
  const int restartPage = WalkParagraph();
  int best = dice.Below(count);
  int latest = -1;
  for (int k = 0; k < count; ++k) {
    if (ChoiceTable[points[k]].item == run.latestPoint) latest = k;
  }
  if (latest >= 0 && dice.Chance(LatestChance)) {
    best = latest;
  } else if (dice.Chance(NoveltyChance)) {
    // The restart point least often gone back to.
    uint32_t fewest = UINT32_MAX;
    const int start = dice.Below(count);
    for (int k = 0; k < count; ++k) {
      const ChoiceRecord& r = ChoiceTable[points[(start + k) % count]];
      const uint32_t taken = ways_[restartPage][Remember(restartPage, r.kind, r.controlId, RecordTarget(r))].taken[0];
      if (taken < fewest) fewest = taken, best = (start + k) % count;
    }
  }
  const ChoiceRecord& r = ChoiceTable[points[best]];
  ++ways_[restartPage][Remember(restartPage, r.kind, r.controlId, RecordTarget(r))].taken[0];
  run.stretch = 0;
  run.look = -1;
  std::fill(run.last.begin(), run.last.end(), -1);
  return Take(r, "", "menu: Restart, then <u> restart point " + std::to_string(r.item));
}

// On the way to the item's page: its button on the inventory screen, or the
// link that gets nearest to it, or back to the story.
WalkMove BookWalker::LookUp(WalkRun& run, const WalkWays& ways, int from) {
  ++run.lookTurns;
  const int paragraphs = static_cast<int>(ending_.size());
  const int16_t detail = model_.items[run.look].detail;
  const std::vector<int16_t>& hops = hops_.at(detail);
  int best = -1, bestHops = 0;
  for (int k = 0; k < ways.count; ++k) {
    const ChoiceRecord& r = ChoiceTable[ways.choices[k]];
    if (r.kind == 'u' || r.target < 0 || r.target >= paragraphs || hops[r.target] < 0) continue;
    if (best < 0 || hops[r.target] < bestHops) best = k, bestHops = hops[r.target];
  }
  WalkMove move;
  if (InventoryShown && InventoryButtonIds[run.look] >= 0) {
    move = Send(WalkMove::Click, static_cast<uint16_t>(InventoryButtonIds[run.look]),
                "ledger: " + ItemName(model_, run.look));
  } else if (best >= 0) {
    const ChoiceRecord& r = ChoiceTable[ways.choices[best]];
    ++ways_[from][Remember(from, r.kind, r.controlId, RecordTarget(r))].taken[0];
    move = Take(r, "", run.tracing ? "ledger: " + ShownChoice(r) : "");
  } else {
    run.look = -1;
    return Send(WalkMove::Icon, CommandId::Return, "Return");
  }
  move.lookingFor = detail;
  return move;
}

// Any other page: now and then a menu page or Return, else one of the page's
// ways: often the one taken here last in this run, or one seldom taken before.
WalkMove BookWalker::Roam(WalkRun& run, const WalkWays& ways, int from, bool fromMain, bool inBook) {
  WalkDice& dice = run.dice;
  run.look = -1;
  const int total = ways.Total();
  if (dice.Chance(MenuChance)) {
    const int m = dice.Below(5);
    return Send(WalkMove::Menu, MenuCommands[m], std::string("menu: ") + MenuNames[m]);
  }
  if (!fromMain && (total == 0 || dice.Chance(ReturnChance))) return Send(WalkMove::Icon, CommandId::Return, "Return");
  if (total == 0) {
    WalkMove stuck;
    stuck.kind = WalkMove::Stuck;
    return stuck;
  }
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
  if (inBook && run.last[from] >= 0 && seenInRun_[from] > 1 && dice.Chance(PersistChance)) {
    for (int w = 0; w < total; ++w) {
      if (remembered[w] == run.last[from]) pick = w;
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
    run.last[from] = remembered[pick];
  }
  if (pick == ways.count && ways.next) return Send(WalkMove::Icon, CommandId::Next, "Next");
  if (pick >= ways.count) return Send(WalkMove::Icon, CommandId::Prev, "Prev");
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
  if (r.kind == 'u') run.stretch = -1;  // back at a restart point: a new stretch of the story
  std::string action;
  if (run.tracing) action = r.kind == 'S' ? std::string("typed \"") + typed + "\"" : ShownChoice(r);
  return Take(r, typed, action);
}

// A reader who has just found something often opens the ledger to read about it.
void BookWalker::NoticeFinds(WalkRun& run, const uint8_t (*before)[2]) {
  if (!InMainSection || run.look >= 0) return;
  int found[Limits::ItemCount];
  int count = 0;
  for (int i = 0; i < static_cast<int>(model_.items.size()) && i < Limits::ItemCount; ++i) {
    if (model_.items[i].kind != Number && before[i][0] == 0 && ItemStates[i][0] != 0 && LookTarget(i) >= 0)
      found[count++] = i;
  }
  if (count > 0 && run.dice.Chance(LookChance)) run.look = found[run.dice.Below(count)], run.lookTurns = 0;
}

// What the reader keeps of the page it arrived on: how often it came here in
// this run, the restart point it passed, and its reading when the page meets
// values of what it tests that it never met before.
void BookWalker::Arrive(WalkRun& run) {
  const int p = WalkParagraph();
  const int paragraphs = static_cast<int>(ending_.size());
  if (p < 0 || p >= paragraphs) return;
  if (seenInRun_[p] < VisitDepth) ++seenInRun_[p];
  for (int16_t k = 0; k < Limits::RestartPointCount; ++k) {
    if (RestartPoints[k].saved && RestartPoints[k].paragraph == p) run.latestPoint = k;
  }
  if (!InMainSection || ending_[p]) return;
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
  Saved reading{std::vector<uint8_t>(StateImage, StateImage + sizeof StateImage), key, run.run, run.turn, 0};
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
}
