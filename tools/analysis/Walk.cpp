// The random play-throughs: the walker's memory of the book, each run's
// turns (the reader's decision, the step that sends it to the reader, what
// is recorded), and what the runs add up to.
#include "tools/analysis/Walk.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>

#include "book/BookData.h"
#include "book/Items.h"
#include "headless/HeadlessInput.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Position.h"
#include "script/Resolve.h"
#include "shell/Navigation.h"
#include "tools/analysis/BookLinks.h"
#include "tools/analysis/WalkRun.h"

namespace {

// Plays seeded runs one after another and adds up what they show. The constructor works out what
// stays fixed for a book: its endings, the items each page tests and the distances to item pages.
// Walk and Replay call Forget and then play from run 1 upwards, because the ways taken and
// readings saved in earlier runs steer the later ones. In each turn of Play the policy decides,
// SendMove passes the move on, and Arrive updates the memory before anything is recorded.
constexpr size_t MessagesKept = 8;  // texts kept of one turn's engine messages

}  // namespace

// Keeps the book pointer and a reference to the model, so both must outlive the walker. The
// platform gets this object's address for its message callback, which a copied walker would still
// aim at the original.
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
    // An ending is a main-section page, itself no menu page, whose links all lead to menu pages. A
    // page without links does not qualify: the list must not be empty.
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
        // Each item is kept once, in order of first sight; Arrive folds the values into its key in
        // this order. The range check keeps the later index into ItemStates in bounds.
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
    // Items may share a detail page, so its distances are counted only once.
    if (detail <= 0 || detail >= paragraphs || hops_.count(detail) != 0) continue;
    std::vector<int16_t>& hops = hops_[detail];
    hops.assign(paragraphs, -1);
    std::deque<int> todo{detail};
    hops[detail] = 0;
    while (!todo.empty()) {
      const int p = todo.front();
      todo.pop_front();
      for (int from : into[p]) {
        // Breadth first, so the first distance found is the shortest. If 3 links to 5 and 5 to the
        // detail page 9, then 9 gets 0, 5 gets 1 and 3 gets 2; pages with no way there keep -1.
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
  // This is an index into the readings just cleared, so it must go with them.
  newest_ = {-1, 0};
  std::fill(pageOpened_.begin(), pageOpened_.end(), 0);
  seenKeys_.clear();
}

double BookWalker::Appeal(const Saved& reading) const {
  const auto seen = seenKeys_.find(reading.key);
  const double arrivals = seen == seenKeys_.end() ? 1 : seen->second;
  // A reading opened once whose values were met 4 times weighs 1 / (2 * 4) = 0.125; a fresh one
  // met once weighs 1.
  return 1.0 / ((1.0 + reading.opened) * arrivals);
}

int BookWalker::Remember(int paragraph, char kind, int16_t control, int16_t target) {
  std::vector<Way>& known = ways_[paragraph];
  for (size_t i = 0; i < known.size(); ++i) {
    const Way& w = known[i];
    if (w.control == control && w.kind == kind && w.target == target) return static_cast<int>(i);
  }
  // Ways are only appended until Forget, so an index handed out earlier, as in run.last, stays
  // good.
  known.push_back({kind, control, target, {}});
  return static_cast<int>(known.size() - 1);
}

std::string BookWalker::ShownChoice(const ChoiceRecord& r) const {
  // Newest first, passing over destroyed controls, so that an id used before does not bring back
  // an old label.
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

BookWalker::RunEnd BookWalker::Play(const WalkOptions& options, long number, WalkReport* report,
                                    std::vector<WalkStep>* trace) {
  WalkRun run;
  // Plain seed + number would give seed 1, run 2 the same dice as seed 2, run 1; the multiplier
  // keeps them apart.
  run.dice = {options.seed * 0x100000001B3ull + static_cast<uint64_t>(number)};
  run.run = number;
  run.tracing = trace != nullptr;
  run.last.assign(ending_.size(), -1);
  platform_.recording = trace != nullptr;
  platform_.controls.clear();
  platform_.messages.clear();
  StartHeadlessReader(platform_, book_);
  PaintOnRepaint(platform_);
  SeedRandom(static_cast<uint32_t>(run.dice.Next()));
  std::fill(seenInRun_.begin(), seenInRun_.end(), 0);
  turnMessages_.clear();
  recent_.clear();
  StartRun(run);
  Arrive(run);
  if (report != nullptr) RecordArrival(run, *report);
  // A run opened from a saved reading starts with that reading's turns: begun at 40 and ended at
  // 55, it played 15.
  run.firstTurn = run.turn;
  // Counts turns since the last ending or restart point. Roam sets it to -1 on a restart choice,
  // so the increment below brings it to 0.
  while (run.stretch < options.steps) {
    const int from = WalkParagraph();
    const bool fromMain = InMainSection != 0;
    uint8_t before[Limits::ItemCount][2];
    // Copied before Decide, which may already send moves of its own after an ending.
    memcpy(before, ItemStates, sizeof before);
    const size_t shownBefore = platform_.messages.size();
    turnMessages_.clear();
    const WalkMove move = Decide(run);
    if (move.kind == WalkMove::Stop) return {run.turn - run.firstTurn, End::Stopped};
    if (move.kind == WalkMove::Stuck) {
      if (report != nullptr) RecordStuck(run, *report, from);
      return {run.turn - run.firstTurn, End::Stuck};
    }
    const bool taken = SendMove(move);
    if (move.lookingFor >= 0 && WalkParagraph() == move.lookingFor) run.look = -1;
    ++run.turn;
    ++run.stretch;
    Arrive(run);
    if (report != nullptr) RecordArrival(run, *report);
    NoticeFinds(run, before);
    const int to = WalkParagraph();
    const bool arrivedOnEnding = InMainSection && to >= 0 && to < static_cast<int>(ending_.size()) && ending_[to];
    if (arrivedOnEnding) {
      run.look = -1;
      run.stretch = 0;
      if (report != nullptr) RecordEnding(run, *report, to);
    }
    if (trace != nullptr) {
      trace->push_back(
          DescribeStep(run, from, fromMain, taken ? move.action : move.action + " (ignored)", before, shownBefore));
      if (platform_.controls.size() > 4096) platform_.controls.clear();
    }
  }
  if (report != nullptr) RecordLoop(run, *report);
  return {run.turn - run.firstTurn, End::Loop};
}

bool BookWalker::SendMove(const WalkMove& move) {
  InputResult result = InputResult::NoControl;
  switch (move.kind) {
    case WalkMove::Click: result = ClickControl(move.id); break;
    case WalkMove::Type: result = SubmitAnswer(platform_, move.id, move.typed); break;
    case WalkMove::Menu: result = ChooseMenuItem(static_cast<uint16_t>(move.id)); break;
    case WalkMove::Icon: result = PressIconButton(platform_, static_cast<uint16_t>(move.id)); break;
    default: break;
  }
  // An ignored move still costs a turn in Play, so a run of them reaches the step limit.
  return result == InputResult::Sent;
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
    // The counts are arrivals, and one run can reach several endings: going from 5 to 7 still adds
    // one ended run.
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
      // Roam remembers every choice a page offers before picking one, so a total of zero over all
      // visit depths means offered but never taken.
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

// Does not call Forget, so the reader's memory grows from call to call.
int BookWalker::PlayOnce(const WalkOptions& options, long run) { return Play(options, run, nullptr, nullptr).turns; }
