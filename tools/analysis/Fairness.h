// How readers fare in a book: seeded play-throughs that stop at the first
// ending, for three kinds of reader (one who chooses at random, one who never
// takes a choice whose every outcome is a losing ending, one who also keeps
// off pages where every way on can lose), with what they add up to: the win
// rate, the endings, the deadliest pages, the deaths met by chance without a
// warning, the shortest win and the strengths the last fight starts at.
// Every page is built by the reader's own page cycle on the headless
// platform; which endings are losses and which chances are warned of come
// from the book's endings.tsv and warnings.tsv.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "headless/HeadlessPlatform.h"
#include "tools/analysis/BookScan.h"
#include "tools/bookc/BookModel.h"

struct Book;
struct ChoiceRecord;

enum class ReaderKind { Random, Careful, Wary };
constexpr int ReaderKinds = 3;
// "random", "careful" (never a choice that can only lose), "wary" (also keeps off pages where every way can lose).
const char* ReaderName(ReaderKind kind);
// The kind a name gives; false when it names none.
bool ReaderByName(const std::string& name, ReaderKind& kind);

// endings.tsv: `paragraph kind ending epilogues`. A kind "victory", "best
// victory" or "bittersweet" is a win; every other kind is a loss.
struct EndingRow {
  int paragraph = -1;
  std::string kind, name;
  std::vector<int> epilogues;  // pages the ending leads through, never a first ending
  bool win = false;
};
// warnings.tsv: `paragraph choice hint`, a chance the page warns of: the
// label of its <d> (or <L>) choice and the words of the page that warn.
struct WarningRow {
  int paragraph = -1;
  std::string choice, hint;  // Windows-1252
  int line = 0;              // row in warnings.tsv
};
// Reads a table's text (UTF-8, a header line first); unreadable rows go to `problems` as "FILE:LINE: why".
std::vector<EndingRow> ReadEndingRows(const std::string& text, std::vector<std::string>& problems);
std::vector<WarningRow> ReadWarningRows(const std::string& text, std::vector<std::string>& problems);

struct FairnessOptions {
  long runs = 20000;  // play-throughs for each kind of reader
  uint64_t seed = 1;
  int steps = 2000;                    // story turns without an ending before a run gives up
  int fightPage = -1, fightItem = -1;  // the last fight: where it starts and the foe's strength item
  std::vector<ReaderKind> readers = {ReaderKind::Random, ReaderKind::Careful, ReaderKind::Wary};
};

// A chance choice with a losing outcome: straight to a losing ending, or to a
// page whose every way on is a losing ending.
struct Gamble {
  int paragraph;
  std::string label;  // Windows-1252
  int losingChance;   // in 100
  bool warned;
};

struct ReaderReport {
  ReaderKind kind = ReaderKind::Random;
  long runs = 0, wins = 0, losses = 0;
  long unended = 0;             // the step limit, or a page with nothing to click
  long turns = 0;               // story turns in all runs
  std::map<int, long> endings;  // first ending -> runs
  struct DeadlyPage {
    int paragraph;
    long through;  // runs that passed it
    long deaths;   // runs that reached a losing ending one or two turns after it
  };
  std::vector<DeadlyPage> deadliest;  // the ten with most deaths
  struct ChanceDeath {
    int paragraph;
    std::string label;
    long deaths;  // losses reached within two turns of taking it
    bool warned;
  };
  std::vector<ChanceDeath> chanceDeaths;  // losses within two turns of a gamble (see Gamble), most first
  long unwarnedDeaths = 0;
  int shortestWin = -1;  // story turns, or -1 when no run won
  long shortestWinRun = 0;
  std::vector<int> shortestWinPath;  // the paragraphs from the start to the ending
  long fightReached = 0;
  std::map<int, long> fightStrengths;  // the foe's strength on arrival -> runs
};

struct FairnessReport {
  long runs = 0;
  double seconds = 0;
  std::vector<ReaderReport> readers;
  std::vector<Gamble> gambles;       // every chance choice with a losing outcome, by page
  std::vector<std::string> stale;    // warnings.tsv rows that match no chance choice or whose words are not on the page
  std::vector<int> unlistedEndings;  // ending pages endings.tsv does not name (counted as losses)
};

class FairnessPlayer {
 public:
  FairnessPlayer(const Book* book, const BookModel& model, const std::vector<EndingRow>& endings,
                 const std::vector<WarningRow>& warnings);
  FairnessReport Play(const FairnessOptions& options);
  // Every choice the reader of `kind` may take on the page on show: the
  // choice table's indexes, filtered as that reader filters them.
  std::vector<int16_t> Candidates(ReaderKind kind) const;

 private:
  struct Trail;
  void MarkEndings(const std::vector<EndingRow>& endings);
  void MarkDeadlyPages();
  void FindGambles();
  void CheckWarnings();
  void PlayRun(ReaderKind kind, const FairnessOptions& options, long run, ReaderReport& report, Trail& trail);
  // What a finished run adds to the report: its ending, the pages it blames, the chance it lost on.
  void Tally(long run, ReaderReport& report, Trail& trail) const;
  bool Losing(int paragraph) const;
  bool AllLose(const ChoiceRecord& record) const;
  bool MayMeetDeadlyPage(const ChoiceRecord& record) const;
  std::string ChanceLabel(int paragraph, const ChoiceRecord& record) const;
  bool Warned(int paragraph, const std::string& label) const;
  bool IsGamble(int paragraph, const std::string& label) const;

  const Book* book_;
  const BookModel& model_;
  HeadlessPlatform platform_;
  ScannedBook scanned_;
  std::vector<char> ending_;  // by paragraph: 0 none, 'w' win, 'l' loss, 'u' unlisted (a loss)
  std::vector<char> deadly_;  // by paragraph: every way on can lead to a losing ending
  std::vector<char> doomed_;  // by paragraph: every way on is a losing ending
  std::vector<WarningRow> warnings_;
  std::vector<Gamble> gambles_;  // every chance choice with a losing outcome
  std::vector<std::string> stale_;
};
