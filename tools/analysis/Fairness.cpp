// The fairness play-throughs: three kinds of reader, each playing from the
// first page to the first ending on pages the reader's own cycle builds.
#include "tools/analysis/Fairness.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>

#include "book/Items.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Position.h"
#include "script/Resolve.h"
#include "shell/Choose.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "tools/analysis/BookLinks.h"
#include "tools/analysis/PlaySearch.h"
#include "tools/analysis/WalkRun.h"
#include "tools/bookc/Windows1252.h"

namespace {

// The readers' own dice, apart from the book's generator: the walk's.
using Dice = WalkDice;

constexpr int RightAnswerChance = 75;  // in 100: type an answer the markup accepts, else a wrong one
constexpr int ReturnChance = 40;       // in 100, on a side page: go back to the story
constexpr int SideTurns = 8;           // turns on side pages before the reader goes back regardless
constexpr int DeathWindow = 2;         // a page is blamed for a loss reached this many turns after it
constexpr size_t DeadliestKept = 10;
const char* const WrongAnswer = "no idea";

// Compared exactly with the kind column of the endings table. A listed ending of another kind
// counts as a loss.
const char* const WinKinds[] = {"victory", "best victory", "bittersweet"};

// The paragraphs a choice can lead to, as the engine resolves it.
int Outcomes(const ChoiceRecord& r, int16_t out[4]) {
  int n = 0;
  switch (r.kind) {
    case 'd':
      // The bounds are running totals out of 100, so an outcome is possible only if its bound lies
      // above the one before. Bounds 30, 30 and 60 leave the first target, the third and the
      // fallback.
      if (r.value > 0) out[n++] = r.target;
      if (r.secondBound > r.value) out[n++] = r.secondTarget;
      if (r.thirdBound > r.secondBound) out[n++] = r.thirdTarget;
      if (std::max<int32_t>(r.value, std::max<int32_t>(r.secondBound, r.thirdBound)) < 100) out[n++] = r.fallback;
      break;
    case 'L':
      // Luck is judged out of 20: a value of 20 leaves no room for the fallback, and 0 none for
      // the target.
      if (r.value > 0) out[n++] = r.target;
      if (r.value < 20) out[n++] = r.fallback;
      break;
    case 'S':
      // The fallback is always possible, since a reader can type something wrong. The second and
      // third targets count only if they have an answer.
      out[n++] = r.target;
      if (r.answers[1][0] != '\0') out[n++] = r.secondTarget;
      if (r.answers[2][0] != '\0') out[n++] = r.thirdTarget;
      out[n++] = r.fallback;
      break;
    default: out[n++] = r.target; break;
  }
  return n;
}

bool IsChance(char kind) { return kind == 'd' || kind == 'L'; }

// A way on through the story: every choice but side pages, restart choices and the Prev link.
bool IsStoryWay(const ScannedCommand& c) {
  return IsChoiceCommand(c) && c.letter != 'g' && c.letter != 'u' && c.letter != 'p';
}

// The chance, in 100, of each target of a <d> or <L> command, in markup
// order, the fallback last: each group's own chance, and what is left.
std::vector<std::pair<int, int>> Chances(const ScannedCommand& c) {
  // These are separate shares, unlike the running bounds in Outcomes. A <d> with 30 and 50 gives
  // 30, 50 and 20 for the fallback; an <L> with 7 gives 35 and 65.
  const CommandReading& r = c.reading;
  std::vector<std::pair<int, int>> out;
  int used = 0;
  for (int g = 0; g < r.groups; ++g) {
    const int chance = c.letter == 'L' ? r.chances[g] * 5 : r.chances[g];  // luck draws 1..20
    out.push_back({r.targets[g], chance});
    used += chance;
  }
  out.push_back({r.fallback, 100 - used});
  return out;
}

// Lowers the case and turns runs of blanks and line breaks into one space, with none at either
// end, so that warning words match however the page wraps them.
std::string Collapse(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const bool space = ch == ' ' || ch == '\t' || ch == '\n';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : static_cast<char>(tolower(static_cast<unsigned char>(ch)));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A blank line still gives a row, an empty one, so that a row's index can serve as its line
// number. A tab at the end of a line adds no empty cell, which is why the readers below check the
// number of cells before using one.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(text)) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

bool ParseParagraph(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = strtol(text.c_str(), &end, 10);
  // An empty text must be refused explicitly, because strtol gives 0 for it and stops at its end
  // as if it had read a number. Text after the digits is refused too, and `value` is left as it
  // was.
  if (text.empty() || *end != '\0' || v < 0 || v >= Limits::ParagraphCount) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

// The turns of the current run: the story pages in order, and for each the
// chance choice taken on it (-1 when the choice was no chance).
struct FairnessPlayer::Trail {
  // `pages` and `chance` keep the same length: chance[i] belongs to the choice taken on pages[i].
  // Together with `labels` they start anew with each run, while the fields below add up over all
  // runs of one reader.
  std::vector<int> pages;
  std::vector<int> chance;  // index into labels, or -1
  std::vector<std::pair<int, std::string>> labels;
  // Runs are counted from 1, so 0 means not passed yet.
  std::vector<long> seenRun;  // by paragraph: the last run that passed it
  std::vector<long> through, deaths;
  std::map<std::pair<int, std::string>, long> chanceDeaths;
};

const char* ReaderName(ReaderKind kind) {
  switch (kind) {
    case ReaderKind::Random: return "random";
    case ReaderKind::Careful: return "careful";
    case ReaderKind::Wary: return "wary";
  }
  return "?";
}

// Leaves `kind` unchanged when the name is unknown.
bool ReaderByName(const std::string& name, ReaderKind& kind) {
  for (int k = 0; k < ReaderKinds; ++k) {
    if (name == ReaderName(static_cast<ReaderKind>(k))) {
      kind = static_cast<ReaderKind>(k);
      return true;
    }
  }
  return false;
}

// Skips the heading row, so row i stands on line i + 1 of the file. A row that cannot be read is
// reported in `problems` and left out, and reading goes on.
std::vector<EndingRow> ReadEndingRows(const std::string& text, std::vector<std::string>& problems) {
  std::vector<EndingRow> rows;
  const std::vector<std::vector<std::string>> cells = Rows(text);
  for (size_t i = 1; i < cells.size(); ++i) {
    const std::vector<std::string>& c = cells[i];
    if (c.empty() || (c.size() == 1 && c[0].empty())) continue;
    EndingRow row;
    if (c.size() < 2 || !ParseParagraph(c[0], row.paragraph)) {
      problems.push_back("endings.tsv:" + std::to_string(i + 1) + ": not a paragraph number and a kind");
      continue;
    }
    row.kind = c[1];
    row.name = c.size() > 2 ? c[2] : "";
    for (const char* win : WinKinds) row.win = row.win || row.kind == win;
    std::stringstream epilogues(c.size() > 3 ? c[3] : "");
    std::string word;
    int epilogue = 0;
    while (epilogues >> word) {
      if (ParseParagraph(word, epilogue)) row.epilogues.push_back(epilogue);
    }
    rows.push_back(row);
  }
  return rows;
}

// Reads rows as ReadEndingRows does, but here the first three cells must all be filled, since the
// label and the warning words are both looked up on the page later.
std::vector<WarningRow> ReadWarningRows(const std::string& text, std::vector<std::string>& problems) {
  std::vector<WarningRow> rows;
  const std::vector<std::vector<std::string>> cells = Rows(text);
  for (size_t i = 1; i < cells.size(); ++i) {
    const std::vector<std::string>& c = cells[i];
    if (c.empty() || (c.size() == 1 && c[0].empty())) continue;
    WarningRow row;
    row.line = static_cast<int>(i + 1);
    std::string problem;
    if (c.size() < 3 || !ParseParagraph(c[0], row.paragraph) || c[1].empty() || c[2].empty()) {
      problems.push_back("warnings.tsv:" + std::to_string(row.line) +
                         ": needs a paragraph number, a choice's label and the words that warn");
      continue;
    }
    // The label and the words are compared with text from the book's pages, which is in
    // Windows-1252, so they are converted once here. A character with no place there makes the row
    // a problem.
    if (!Utf8ToWindows1252(c[1], row.choice, problem) || !Utf8ToWindows1252(c[2], row.hint, problem)) {
      problems.push_back("warnings.tsv:" + std::to_string(row.line) + ": " + problem);
      continue;
    }
    rows.push_back(row);
  }
  return rows;
}

FairnessPlayer::FairnessPlayer(const Book* book, const BookModel& model, const std::vector<EndingRow>& endings,
                               const std::vector<WarningRow>& warnings)
    : book_(book), model_(model), scanned_(ScanBook(model)), warnings_(warnings) {
  platform_.recording = false;
  // The order matters: the deadly pages are judged by the endings, and the gambles by both.
  MarkEndings(endings);
  MarkDeadlyPages();
  FindGambles();
  CheckWarnings();
}

// Gives each paragraph 0 for no ending, 'w' for a win, 'l' for a loss or 'u' for a page that looks
// like an ending but is not listed.
void FairnessPlayer::MarkEndings(const std::vector<EndingRow>& endings) {
  const std::vector<std::vector<BookLink>> links = BookLinksByPage(scanned_);
  const std::vector<char> main = MainSectionParagraphs(model_, links);
  const int paragraphs = static_cast<int>(links.size());
  ending_.assign(paragraphs, 0);
  for (int p = 0; p < paragraphs; ++p) {
    // A story page whose links all go to menu pages looks like an ending. It needs at least one
    // link, because a page without any would otherwise pass the test too.
    bool onlyMenu = main[p] && !links[p].empty() && !IsMenuParagraph(p);
    for (const BookLink& link : links[p]) onlyMenu = onlyMenu && IsMenuParagraph(link.to);
    if (onlyMenu) ending_[p] = 'u';
  }
  for (const EndingRow& row : endings) {
    for (int e : row.epilogues) {
      // An epilogue follows a listed ending and leads on to the menu like one, so its guessed mark
      // is removed. Otherwise it would be reported as unlisted and counted as a loss.
      if (e < paragraphs && ending_[e] == 'u') ending_[e] = 0;
    }
  }
  // Comes last so that a listed row has the final word over both the guess and the epilogue rule.
  for (const EndingRow& row : endings) {
    if (row.paragraph < paragraphs) ending_[row.paragraph] = row.win ? 'w' : 'l';
  }
}

// A page is deadly if each of its story choices can lose at once, and doomed if each of them must.
// A page whose one choice is a <d> with a losing and a living outcome is deadly but not doomed.
// Only the next step is looked at, and conditions on choices are ignored.
void FairnessPlayer::MarkDeadlyPages() {
  const int paragraphs = static_cast<int>(ending_.size());
  deadly_.assign(paragraphs, 0);
  doomed_.assign(paragraphs, 0);
  for (int p = 0; p < paragraphs; ++p) {
    if (ending_[p] != 0 || IsMenuParagraph(p)) continue;
    int ways = 0;
    bool everyCanLose = true, everyLoses = true;
    for (const ScannedCommand& c : scanned_.pages[p].commands) {
      if (!IsStoryWay(c)) continue;
      ++ways;
      bool canLose = false, loses = true;
      for (int t : CommandTargets(c)) {
        canLose = canLose || Losing(t);
        loses = loses && Losing(t);
      }
      everyCanLose = everyCanLose && canLose;
      everyLoses = everyLoses && loses;
    }
    // The flags start as true, so a page without story choices would count as deadly but for the
    // test of `ways`.
    deadly_[p] = ways > 0 && everyCanLose;
    doomed_[p] = ways > 0 && everyLoses;
  }
}

// Lists the chance choices that can lose, with the chance in 100. A target counts as losing if it
// is a losing ending or a doomed page: 30 to an ending, 50 to a doomed page and 20 elsewhere make
// 80.
void FairnessPlayer::FindGambles() {
  const int paragraphs = static_cast<int>(ending_.size());
  for (int p = 0; p < paragraphs; ++p) {
    if (ending_[p] != 0) continue;
    for (const ScannedCommand& c : scanned_.pages[p].commands) {
      // The label is how a gamble is matched with the warning rows and with the deaths in play, so
      // a choice without one is left out.
      if (!IsChance(c.letter) || CommandLabels(c).empty()) continue;
      int losing = 0;
      for (const auto& [target, chance] : Chances(c)) {
        if (Losing(target) || (target >= 0 && target < paragraphs && doomed_[target])) losing += chance;
      }
      const std::string label = CommandLabels(c)[0];
      if (losing > 0) gambles_.push_back({p, label, losing, Warned(p, label)});
    }
  }
}

void FairnessPlayer::CheckWarnings() {
  // A warning row stands for a chance choice of its page whose warning words are on that page.
  for (const WarningRow& w : warnings_) {
    bool found = false;
    for (const ScannedCommand& c : scanned_.pages[w.paragraph].commands) {
      const std::vector<std::string> labels = CommandLabels(c);
      // Only the first label is compared, the same one that FindGambles and ChanceLabel use as the
      // name of a choice.
      found = found || (IsChance(c.letter) && !labels.empty() && labels[0] == w.choice);
    }
    const std::string page = Collapse(JoinWords(scanned_.pages[w.paragraph].prose));
    const std::string where = "warnings.tsv:" + std::to_string(w.line) + ": ";
    // The words are looked for only when the choice exists, so a row yields at most one message.
    if (!found) {
      stale_.push_back(where + "paragraph " + std::to_string(w.paragraph) + " has no chance choice \"" +
                       Windows1252ToUtf8(w.choice) + "\"");
    } else if (page.find(Collapse(w.hint)) == std::string::npos) {
      stale_.push_back(where + "the words \"" + Windows1252ToUtf8(w.hint) + "\" are not on paragraph " +
                       std::to_string(w.paragraph));
    }
  }
}

// An unlisted ending counts as a loss until the table says otherwise. A paragraph outside the book
// does not.
bool FairnessPlayer::Losing(int paragraph) const {
  return paragraph >= 0 && paragraph < static_cast<int>(ending_.size()) &&
         (ending_[paragraph] == 'l' || ending_[paragraph] == 'u');
}

// True only if no outcome avoids a losing ending. A side page is never counted, as the reader
// comes back from it.
bool FairnessPlayer::AllLose(const ChoiceRecord& record) const {
  int16_t out[4];
  const int n = Outcomes(record, out);
  for (int i = 0; i < n; ++i) {
    if (!Losing(out[i])) return false;
  }
  return n > 0 && record.kind != 'g';
}

// One bad outcome is enough here, whereas AllLose needs all of them to lose.
bool FairnessPlayer::MayMeetDeadlyPage(const ChoiceRecord& record) const {
  int16_t out[4];
  const int n = Outcomes(record, out);
  for (int i = 0; i < n; ++i) {
    if (record.kind != 'g' && out[i] >= 0 && out[i] < static_cast<int>(deadly_.size()) && deadly_[out[i]]) return true;
  }
  return false;
}

// Finds the markup command behind a choice of the built page by its kind and its first and last
// outcomes. If two commands on the page agree in all of these, the first one's label is used. The
// "?" for no match is not in the list of gambles, so Tally blames no choice for it.
std::string FairnessPlayer::ChanceLabel(int paragraph, const ChoiceRecord& record) const {
  int16_t out[4];
  const int n = Outcomes(record, out);
  for (const ScannedCommand& c : scanned_.pages[paragraph].commands) {
    if (c.letter != record.kind) continue;
    const std::vector<int> targets = CommandTargets(c);
    const std::vector<std::string> labels = CommandLabels(c);
    if (labels.empty() || targets.empty() || n == 0) continue;
    if (targets.front() == out[0] && targets.back() == out[n - 1]) return labels[0];
  }
  return "?";
}

bool FairnessPlayer::IsGamble(int paragraph, const std::string& label) const {
  for (const Gamble& g : gambles_) {
    if (g.paragraph == paragraph && g.label == label) return true;
  }
  return false;
}

bool FairnessPlayer::Warned(int paragraph, const std::string& label) const {
  for (const WarningRow& w : warnings_) {
    if (w.paragraph == paragraph && w.choice == label) return true;
  }
  return false;
}

// Reads the choice table of the page now open, so it must be called again after each move. With
// one choice to a losing ending, one to a deadly page and one harmless, the random reader has
// three candidates, the careful one two and the wary one one.
std::vector<int16_t> FairnessPlayer::Candidates(ReaderKind kind) const {
  std::vector<int16_t> all, careful, wary;
  for (int16_t i = 0; i < ChoiceCount && i < Limits::ChoiceTableSize; ++i) {
    const ChoiceRecord& r = ChoiceTable[i];
    if (r.controlId == 0 || r.kind == 'u') continue;
    all.push_back(i);
    if (AllLose(r)) continue;
    careful.push_back(i);
    if (!MayMeetDeadlyPage(r)) wary.push_back(i);
  }
  // A reader who would have no choice left falls back to a wider list, wary to careful and careful
  // to all, so caution alone never ends a run.
  if (kind == ReaderKind::Random || careful.empty()) return all;
  if (kind == ReaderKind::Careful || wary.empty()) return careful;
  return wary;
}

void FairnessPlayer::PlayRun(ReaderKind kind, const FairnessOptions& options, long run, ReaderReport& report,
                             Trail& trail) {
  // The dice depend only on the seed, the run and the kind of reader, so adding a reader or more
  // runs does not change the rolls of the others. The factor 4 leaves room for the kind, which
  // keeps readers in the same run apart.
  Dice dice{(options.seed * 0x100000001B3ull + static_cast<uint64_t>(run)) * 4 + static_cast<uint64_t>(kind)};
  StartHeadlessReader(platform_, book_);
  // The build alone, as the play search does: the readers read choices, not the layout.
  platform_.onRepaint = &PlayPaint;
  platform_.onUpdate = &PlayPaint;
  // The book's own generator is seeded before the first page opens, so draws made while that page
  // is built can be repeated too.
  SeedRandom(static_cast<uint32_t>(dice.Next()));
  // Page numbers in the engine are one above paragraph numbers, hence the + 1 here and the - 1
  // wherever CurrentPage is read.
  OpenPage(StartParagraph + 1);
  trail.pages.assign(1, CurrentPage - 1);
  trail.chance.assign(1, -1);
  trail.labels.clear();
  const int paragraphs = static_cast<int>(ending_.size());
  const bool fight = options.fightPage >= 0 && options.fightItem >= 0 && options.fightItem < Limits::ItemCount;
  bool fought = false;
  int sideTurns = 0;
  // The trail starts with one page, so this allows `steps` turns through the story. Turns on side
  // pages add no page and are limited by SideTurns instead.
  while (static_cast<int>(trail.pages.size()) <= options.steps) {
    const int p = CurrentPage - 1;
    const bool main = InMainSection != 0;
    if (main && p >= 0 && p < paragraphs && ending_[p] != 0) break;
    const std::vector<int16_t> ways = Candidates(kind);
    if (!main) {
      // The reader goes back when the side page offers nothing, when its turns are used up, or by
      // a roll; the roll is made only if the first two do not decide.
      if (ways.empty() || sideTurns >= SideTurns || dice.Chance(ReturnChance)) {
        OnCommand(CommandId::Return, 0);
        sideTurns = 0;
        continue;
      }
      ++sideTurns;
    }
    // A story page without a candidate ends the run, which Tally then counts as unended.
    if (ways.empty()) break;
    const ChoiceRecord& r = ChoiceTable[ways[dice.Below(static_cast<int>(ways.size()))]];
    const char* typed = "";
    if (r.kind == 'S') {
      typed = WrongAnswer;
      if (r.answers[0][0] != '\0' && dice.Chance(RightAnswerChance)) {
        int accepted = 0;
        for (const char* a : r.answers) accepted += a[0] != '\0';
        // Rolls among as many answers as are filled in, which takes the filled ones to stand first
        // in the table.
        typed = r.answers[dice.Below(accepted)];
      }
    }
    // Noted before the choice is made, while the table and the last entry of the trail still
    // belong to page p.
    if (main && IsChance(r.kind)) {
      trail.labels.push_back({p, ChanceLabel(p, r)});
      trail.chance.back() = static_cast<int>(trail.labels.size() - 1);
    }
    ChooseControl(r.controlId, typed);
    // Only arrivals on story pages extend the trail, so a detour over side pages leaves no trace
    // in the turns or in the blame for a loss.
    if (InMainSection) {
      trail.pages.push_back(CurrentPage - 1);
      trail.chance.push_back(-1);
      if (fight && !fought && CurrentPage - 1 == options.fightPage) {
        // The strength the fight starts at: the foe's item on the first arrival.
        fought = true;
        // Counts runs that reach the fight, not visits: `fought` stops a second arrival in the
        // same run.
        ++report.fightReached;
        ++report.fightStrengths[static_cast<int16_t>(ItemStates[options.fightItem][0] |
                                                     (ItemStates[options.fightItem][1] << 8))];
      }
    }
  }
  Tally(run, report, trail);
}

// Adds one finished run to the report. Turns and passed pages count for all runs; the rest only
// for runs that stopped on an ending in the story.
void FairnessPlayer::Tally(long run, ReaderReport& report, Trail& trail) const {
  const int paragraphs = static_cast<int>(ending_.size());
  report.turns += static_cast<long>(trail.pages.size() - 1);
  const int last = trail.pages.back();
  const bool ended = InMainSection && last >= 0 && last < paragraphs && ending_[last] != 0;
  for (int page : trail.pages) {
    // A page passed three times in one run counts once, so `through` is a number of runs.
    if (page >= 0 && page < paragraphs && trail.seenRun[page] != run) trail.seenRun[page] = run, ++trail.through[page];
  }
  if (!ended) {
    ++report.unended;
    return;
  }
  ++report.endings[last];
  const int end = static_cast<int>(trail.pages.size()) - 1;
  if (ending_[last] == 'w') {
    ++report.wins;
    // An equally short win does not replace the earlier one, so the first run to reach that length
    // is kept.
    if (report.shortestWin < 0 || end < report.shortestWin) {
      report.shortestWin = end;
      report.shortestWinRun = run;
      report.shortestWinPath = trail.pages;
    }
    return;
  }
  ++report.losses;
  // Blame the pages one and two turns before the loss, each once.
  for (int back = 1; back <= DeathWindow && end - back >= 0; ++back) {
    const int page = trail.pages[end - back];
    // For a trail 10, 20, 30 that ends on 30, pages 20 and 10 are blamed. For 20, 20, 30 page 20
    // is blamed once, and the ending never blames itself.
    if (page == last || (back == 2 && page == trail.pages[end - 1])) continue;
    ++trail.deaths[page];
  }
  // Looks for the latest chance choice within the same window and judges only that one: the first
  // found ends the search, whether it was a gamble or not.
  for (int back = 1; back <= DeathWindow && end - back >= 0; ++back) {
    const int chance = trail.chance[end - back];
    if (chance < 0) continue;
    const std::pair<int, std::string>& taken = trail.labels[chance];
    if (!IsGamble(taken.first, taken.second)) break;  // a fight lost on health, not a gamble with a losing outcome
    ++trail.chanceDeaths[taken];
    if (!Warned(taken.first, taken.second)) ++report.unwarnedDeaths;
    break;
  }
}

// Plays all runs of one reader after another with a trail of their own, so the counts of different
// readers do not mix. The marks made by the constructor are only read here.
FairnessReport FairnessPlayer::Play(const FairnessOptions& options) {
  FairnessReport out;
  out.runs = options.runs;
  out.stale = stale_;
  const int paragraphs = static_cast<int>(ending_.size());
  for (int p = 0; p < paragraphs; ++p) {
    if (ending_[p] == 'u') out.unlistedEndings.push_back(p);
  }
  out.gambles = gambles_;
  const auto start = std::chrono::steady_clock::now();
  for (ReaderKind kind : options.readers) {
    ReaderReport report;
    report.kind = kind;
    report.runs = options.runs;
    Trail trail;
    trail.seenRun.assign(paragraphs, 0);
    trail.through.assign(paragraphs, 0);
    trail.deaths.assign(paragraphs, 0);
    for (long run = 1; run <= options.runs; ++run) { PlayRun(report.kind, options, run, report, trail); }
    for (int p = 0; p < paragraphs; ++p) {
      if (trail.deaths[p] > 0) report.deadliest.push_back({p, trail.through[p], trail.deaths[p]});
    }
    // Pages with equal deaths stay in paragraph order, which keeps the report the same from one
    // run of the tool to the next. The list is cut only after sorting, so the deadliest pages are
    // the ones kept.
    std::stable_sort(
        report.deadliest.begin(), report.deadliest.end(),
        [](const ReaderReport::DeadlyPage& a, const ReaderReport::DeadlyPage& b) { return a.deaths > b.deaths; });
    if (report.deadliest.size() > DeadliestKept) report.deadliest.resize(DeadliestKept);
    for (const auto& [taken, deaths] : trail.chanceDeaths) {
      report.chanceDeaths.push_back({taken.first, taken.second, deaths, Warned(taken.first, taken.second)});
    }
    // Equal counts keep the map's order, by paragraph and then by label. Unlike the pages, this
    // list is not cut.
    std::stable_sort(
        report.chanceDeaths.begin(), report.chanceDeaths.end(),
        [](const ReaderReport::ChanceDeath& a, const ReaderReport::ChanceDeath& b) { return a.deaths > b.deaths; });
    out.readers.push_back(std::move(report));
  }
  // Covers the play-throughs of all readers but not the marking done in the constructor.
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}
