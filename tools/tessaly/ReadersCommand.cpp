// `tessaly walk BOOK_DIR --readers`: how three kinds of reader fare, each
// playing from the first page to the first ending. Exit status: 0 played,
// 1 the book or its endings.tsv / warnings.tsv have faults (or a warning row
// stands for nothing), 2 bad arguments or an unreadable folder.
#include "tools/tessaly/ReadersCommand.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/analysis/Fairness.h"
#include "tools/bookc/Windows1252.h"
#include "tools/tessaly/BookFolder.h"
#include "tools/tessaly/Json.h"

namespace {

// Plays a book many times with simulated readers and reports how often they win, where they lose
// and which losses came without warning. RunReaders parses the arguments into FairnessOptions,
// loads the book and its two optional tables, and lets FairnessPlayer produce one FairnessReport.
// That report goes to stdout through either PrintText or PrintJson, which read it without changing
// it. Problems from the tables are gathered on the way and printed to stderr after the report,
// where they also decide the exit status.
const char kUsage[] =
    "tessaly walk BOOK_DIR --readers [--runs N] [--seed S] [--steps K] [--fight PARAGRAPH:ITEM]\n"
    "       [--reader random|careful|wary]... [--json]";

int Usage(const std::string& problem) {
  fprintf(stderr, "tessaly walk --readers: %s (usage: %s)\n", problem.c_str(), kUsage);
  return 2;
}

// The whole text has to be a number: "12x" leaves end at the x and is refused. Empty text needs
// its own test, because strtol would leave end on the terminator and give 0. A number too big for
// long comes back as LONG_MAX, which is above the upper bounds passed here, so the range test
// refuses it. value is written even when the result is false; callers use it after true.
bool ParseCount(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// False means the file could not be opened, and text then keeps what it held before; the caller
// must not parse it in that case.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream all;
  all << file.rdbuf();
  text = all.str();
  return true;
}

// Multiplying by 100.0 first makes the division one of doubles: 1 of 8 gives 12.5. A whole of 0,
// such as a reader with no runs, gives 0 instead of a division by zero.
double Percent(long part, long whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

std::string Path(const std::vector<int>& pages) {
  std::string text;
  for (int p : pages) text += (text.empty() ? "" : " ") + std::to_string(p);
  return text;
}

void PrintReader(const ReaderReport& r, const FairnessOptions& options) {
  printf("\n%s reader: won %ld of %ld runs (%.2f %%), lost %ld, %ld without an ending; %ld story turns\n",
         ReaderName(r.kind), r.wins, r.runs, Percent(r.wins, r.runs), r.losses, r.unended, r.turns);
  printf("  endings:");
  // Counts are stored negated so that a plain ascending sort puts the commonest ending first and,
  // among equals, the lower paragraph. Endings 12 (30 runs), 40 (70) and 50 (30) become (-70, 40),
  // (-30, 12), (-30, 50); the printing loop turns the sign back.
  std::vector<std::pair<long, int>> order;
  for (const auto& [p, n] : r.endings) order.push_back({-n, p});
  std::sort(order.begin(), order.end());
  for (const auto& [n, p] : order) printf(" %d %.2f %%;", p, Percent(-n, r.runs));
  printf("\n  deadliest pages (a loss within two turns; share of all runs, of runs through the page):\n");
  for (const ReaderReport::DeadlyPage& d : r.deadliest) {
    printf("    %d: %.2f %%, %.1f %% of %ld\n", d.paragraph, Percent(d.deaths, r.runs), Percent(d.deaths, d.through),
           d.through);
  }
  printf("  losses met by chance: %ld without warning (%.2f %% of runs)\n", r.unwarnedDeaths,
         Percent(r.unwarnedDeaths, r.runs));
  for (const ReaderReport::ChanceDeath& c : r.chanceDeaths) {
    printf("    %d \"%s\": %.2f %% of runs, %s\n", c.paragraph, Windows1252ToUtf8(c.label).c_str(),
           Percent(c.deaths, r.runs), c.warned ? "warned" : "no warning");
  }
  // A negative shortestWin stands for no win at all, so its run and path are printed just in the
  // other case. JsonReader uses the same test to write null.
  if (r.shortestWin >= 0) {
    printf("  shortest win: %d turns (run %ld): %s\n", r.shortestWin, r.shortestWinRun,
           Path(r.shortestWinPath).c_str());
  } else {
    printf("  shortest win: none\n");
  }
  // The fight lines need a page to speak of; a negative fightPage leaves them out. The JSON form
  // writes its fight fields in either case.
  if (options.fightPage >= 0) {
    printf("  last fight at %d (item %d): reached in %ld runs (%.2f %%); starting strengths:", options.fightPage,
           options.fightItem, r.fightReached, Percent(r.fightReached, r.runs));
    for (const auto& [strength, n] : r.fightStrengths) printf(" %d in %ld;", strength, n);
    printf("\n");
  }
}

void PrintText(const FairnessReport& report, const FairnessOptions& options) {
  // Sums the story turns over the readers, since the report keeps them per reader and the head
  // line wants one total.
  long turns = 0;
  for (const ReaderReport& r : report.readers) turns += r.turns;
  printf("readers: %ld play-throughs for each of %zu reader(s), seed %llu, in %.2f s (%ld story turns)\n", report.runs,
         report.readers.size(), static_cast<unsigned long long>(options.seed), report.seconds, turns);
  for (const ReaderReport& r : report.readers) PrintReader(r, options);
  printf("\nchance choices with a losing outcome: %zu\n", report.gambles.size());
  for (const Gamble& g : report.gambles) {
    printf("  %d \"%s\": loses %d in 100, %s\n", g.paragraph, Windows1252ToUtf8(g.label).c_str(), g.losingChance,
           g.warned ? "warned" : "no warning");
  }
  if (!report.unlistedEndings.empty())
    printf("endings not in endings.tsv (counted as losses): %s\n", Path(report.unlistedEndings).c_str());
}

// Turns a map into an array of objects, naming the key as the caller asks ("paragraph" or
// "strength"). The map's order gives ascending keys, so endings come by paragraph here and by
// frequency in PrintReader.
void JsonCounts(JsonWriter& json, const std::map<int, long>& counts, const char* keyName) {
  json.BeginArray();
  for (const auto& [key, n] : counts) {
    json.BeginObject();
    json.Key(keyName);
    json.Number(key);
    json.Key("runs");
    json.Number(n);
    json.EndObject();
  }
  json.EndArray();
}

// Writes raw counts where PrintReader prints percentages; a consumer divides by "runs" or
// "through" itself.
void JsonReader(JsonWriter& json, const ReaderReport& r) {
  json.BeginObject();
  json.Key("reader");
  json.String(ReaderName(r.kind));
  json.Key("runs");
  json.Number(r.runs);
  json.Key("wins");
  json.Number(r.wins);
  json.Key("losses");
  json.Number(r.losses);
  json.Key("unended");
  json.Number(r.unended);
  json.Key("turns");
  json.Number(r.turns);
  json.Key("endings");
  JsonCounts(json, r.endings, "paragraph");
  json.Key("deadliest");
  json.BeginArray();
  for (const ReaderReport::DeadlyPage& d : r.deadliest) {
    json.BeginObject();
    json.Key("paragraph");
    json.Number(d.paragraph);
    json.Key("deaths");
    json.Number(d.deaths);
    json.Key("through");
    json.Number(d.through);
    json.EndObject();
  }
  json.EndArray();
  json.Key("unwarnedDeaths");
  json.Number(r.unwarnedDeaths);
  json.Key("chanceDeaths");
  json.BeginArray();
  for (const ReaderReport::ChanceDeath& c : r.chanceDeaths) {
    json.BeginObject();
    json.Key("paragraph");
    json.Number(c.paragraph);
    json.Key("choice");
    json.String(c.label.c_str());
    json.Key("deaths");
    json.Number(c.deaths);
    json.Key("warned");
    json.Bool(c.warned);
    json.EndObject();
  }
  json.EndArray();
  json.Key("shortestWin");
  if (r.shortestWin < 0) {
    json.Null();
  } else {
    json.BeginObject();
    json.Key("turns");
    json.Number(r.shortestWin);
    json.Key("run");
    json.Number(r.shortestWinRun);
    json.Key("path");
    json.BeginArray();
    for (int p : r.shortestWinPath) json.Number(p);
    json.EndArray();
    json.EndObject();
  }
  json.Key("fightReached");
  json.Number(r.fightReached);
  json.Key("fightStrengths");
  JsonCounts(json, r.fightStrengths, "strength");
  json.EndObject();
}

// Builds the whole document in memory and prints it once. Stale warning rows are part of it, while
// the text form leaves them to the stderr lines of RunReaders.
void PrintJson(const FairnessReport& report, const FairnessOptions& options) {
  JsonWriter json;
  json.BeginObject();
  json.Key("runs");
  json.Number(report.runs);
  json.Key("seed");
  // The signed cast loses nothing for a seed given by --seed, which ParseArguments limits to
  // 2000000000.
  json.Number(static_cast<int64_t>(options.seed));
  json.Key("seconds");
  json.Number(static_cast<int64_t>(report.seconds * 1000) / 1000);
  json.Key("readers");
  json.BeginArray();
  for (const ReaderReport& r : report.readers) JsonReader(json, r);
  json.EndArray();
  json.Key("gambles");
  json.BeginArray();
  for (const Gamble& g : report.gambles) {
    json.BeginObject();
    json.Key("paragraph");
    json.Number(g.paragraph);
    json.Key("choice");
    json.String(g.label.c_str());
    json.Key("losingChance");
    json.Number(g.losingChance);
    json.Key("warned");
    json.Bool(g.warned);
    json.EndObject();
  }
  json.EndArray();
  json.Key("unlistedEndings");
  json.BeginArray();
  for (int p : report.unlistedEndings) json.Number(p);
  json.EndArray();
  json.Key("stale");
  json.BeginArray();
  for (const std::string& s : report.stale) json.String(s.c_str());
  json.EndArray();
  json.EndObject();
  printf("%s\n", json.Text().c_str());
}

// Returns 0 to go on, or the status 2 from Usage with the message already printed. Options that
// are not given keep the defaults of FairnessOptions. An option that takes a value moves i on to
// it, so the loop does not read the value again as a folder.
int ParseArguments(int argc, char** argv, std::string& bookDir, FairnessOptions& options, bool& json) {
  bool chosen = false;  // --reader given: only the readers it names
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    long value = 0;
    if (argument == "--readers") continue;
    if (argument == "--json") {
      json = true;
    } else if (argument == "--runs" || argument == "--seed" || argument == "--steps") {
      if (i + 1 >= argc) return Usage(argument + " needs a number");
      // Runs and steps start at 1, a seed may be 0. The bounds fit a 32-bit long, so they mean the
      // same where long is that small.
      const long low = argument == "--seed" ? 0 : 1, high = argument == "--steps" ? 1000000 : 2000000000;
      if (!ParseCount(argv[++i], low, high, value)) {
        return Usage(argument + " needs a number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not '" + argv[i] + "'");
      }
      if (argument == "--runs") options.runs = value;
      if (argument == "--seed") options.seed = static_cast<uint64_t>(value);
      if (argument == "--steps") options.steps = static_cast<int>(value);
    } else if (argument == "--reader") {
      ReaderKind kind = ReaderKind::Random;
      // The test of i comes first, so argv is not read past its end when --reader is the last
      // argument.
      if (i + 1 >= argc || !ReaderByName(argv[++i], kind)) return Usage("--reader needs random, careful or wary");
      // The first --reader empties the default list and later ones add to it: "--reader wary
      // --reader random" plays these two in that order.
      if (!chosen) options.readers.clear();
      chosen = true;
      options.readers.push_back(kind);
    } else if (argument == "--fight") {
      // A missing value becomes empty text, which has no colon and so ends in the same message as
      // a malformed one.
      const std::string text = i + 1 < argc ? argv[++i] : "";
      const size_t colon = text.find(':');
      long page = 0, item = 0;
      // Splits at the first colon: 668:15 gives page 668 and item 15. "668:" fails on the empty
      // second half, and "668:15:2" fails because "15:2" is not a number. The limits keep both
      // within the engine's paragraph and item ranges.
      if (colon == std::string::npos || !ParseCount(text.substr(0, colon), 0, Limits::ParagraphCount - 1, page) ||
          !ParseCount(text.substr(colon + 1), 0, Limits::ItemCount - 1, item)) {
        return Usage("--fight needs PARAGRAPH:ITEM, such as 668:15");
      }
      options.fightPage = static_cast<int>(page);
      options.fightItem = static_cast<int>(item);
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage("unknown option " + argument);
    } else if (bookDir.empty()) {
      bookDir = argument;
    } else {
      return Usage("more than one book folder");
    }
  }
  return bookDir.empty() ? Usage("no book folder") : 0;
}

}  // namespace

int RunReaders(int argc, char** argv) {
  std::string bookDir;
  FairnessOptions options;
  bool json = false;
  const int parsed = ParseArguments(argc, argv, bookDir, options, json);
  if (parsed != 0) return parsed;
  // Declared before the player, which is given a pointer to the book inside it, and so outlives
  // the player.
  LoadedFolder folder;
  const int loaded = LoadFolder("walk", bookDir, folder, stderr);
  if (loaded != 0) return loaded;
  std::vector<std::string> problems;
  std::string text;
  std::vector<EndingRow> endings;
  std::vector<WarningRow> warnings;
  // Both tables are optional: one that can't be opened leaves its rows empty and is no problem.
  // Faults in one that was read go to problems, but the play still takes place. Parsing depends on
  // a successful read, so the endings left in text are not taken for warnings.
  if (ReadText(bookDir + "/endings.tsv", text)) endings = ReadEndingRows(text, problems);
  if (ReadText(bookDir + "/warnings.tsv", text)) warnings = ReadWarningRows(text, problems);
  FairnessPlayer player(&folder.load.tables->book, folder.load.tables->model, endings, warnings);
  const FairnessReport report = player.Play(options);
  if (json) {
    PrintJson(report, options);
  } else {
    PrintText(report, options);
  }
  // Stale rows join the faults of the tables, so either kind gives exit status 1 though the report
  // has been printed. Going to stderr, they leave the JSON on stdout whole.
  for (const std::string& s : report.stale) problems.push_back(s);
  for (const std::string& p : problems) fprintf(stderr, "%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
