// `tessaly walk`: plays the book at random through the reader's page cycle
// and reports pages reached, endings, loops, engine messages and choices
// never taken; --replay prints one run step by step. Exit status: 0 walked,
// 1 the book has faults, 2 bad arguments or an unreadable folder.
#include "tools/tessaly/WalkCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/analysis/Walk.h"
#include "tools/bookc/Windows1252.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/BookFolder.h"
#include "tools/tessaly/Json.h"
#include "tools/tessaly/ReadersCommand.h"

namespace {

const char kUsage[] = "usage: tessaly walk BOOK_DIR [--runs N] [--seed S] [--steps K] [--json] [--replay R]";

std::string Utf8(const std::string& windows1252) { return Windows1252ToUtf8(windows1252); }

void PrintText(const WalkReport& r) {
  // The rate is guarded against a run so short that the measured time is 0.
  printf("walk: %ld runs, %ld page turns in %.2f s (%.0f turns a second)\n", r.runs, r.turns, r.seconds,
         r.seconds > 0 ? r.turns / r.seconds : 0.0);
  printf(
      "endings reached: %zu of %zu (%ld runs reached one; after an ending a run often goes back to a restart point)\n",
      r.reached.size(), r.endings.size(), r.runsEnded);
  for (const auto& [paragraph, e] : r.reached) {
    printf("  paragraph %d: %ld times; shortest %d turns (run %ld), longest %d turns (run %ld)\n", paragraph, e.count,
           e.shortest, e.shortestRun, e.longest, e.longestRun);
  }
  // Each number is added with a space before it, which is why the format below has none after its
  // colon.
  std::string never;
  for (int p : r.endings) {
    if (r.reached.count(p) == 0) never += " " + std::to_string(p);
  }
  if (!never.empty()) printf("endings never reached:%s\n", never.c_str());
  long written = 0, reached = 0;
  std::string missed;
  for (size_t p = 0; p < r.visits.size(); ++p) {
    // written and visits share the paragraph number as index. Numbers without text are skipped, so
    // gaps in the book's numbering do not count as pages missed.
    if (!r.written[p]) continue;
    ++written;
    if (r.visits[p] > 0) {
      ++reached;
    } else {
      missed += " " + std::to_string(p);
    }
  }
  // With 3 of 4 written pages visited this prints 75.0 %. The 100.0 comes first so that the
  // division is not done in whole numbers, and a book with no written page gives 0.
  printf("pages reached: %ld of %ld with text (%.1f %%)\n", reached, written,
         written ? 100.0 * reached / written : 0.0);
  if (!missed.empty()) printf("pages never reached:%s\n", missed.c_str());
  // The total is a counter of its own, not the size of the list printed below it.
  printf("loops (runs that went the step limit without reaching an ending): %ld\n", r.loopRuns);
  for (const WalkReport::Loop& loop : r.loops) {
    std::string pages;
    for (int p : loop.pages) pages += " " + std::to_string(p);
    printf("  run %ld went round:%s\n", loop.run, pages.c_str());
  }
  if (r.stuckRuns > 0) {
    printf("runs stuck on a page with no way on: %ld\n", r.stuckRuns);
    for (const WalkReport::Stuck& s : r.stuck) printf("  run %ld on paragraph %d\n", s.run, s.paragraph);
  }
  printf("engine messages: %zu pages\n", r.messages.size());
  for (const WalkReport::Message& m : r.messages) {
    std::string texts;
    // Several messages on one page are joined as "a"; "b", each converted for the terminal.
    for (const std::string& t : m.texts) texts += (texts.empty() ? "" : "; ") + ("\"" + Utf8(t) + "\"");
    printf("  paragraph %d: %ld builds, first in run %ld: %s\n", m.paragraph, m.count, m.firstRun, texts.c_str());
  }
  printf("choices offered but never taken: %zu\n", r.untaken.size());
  for (const WalkReport::Untaken& u : r.untaken) {
    // For kind u the target is the number of a restart point and not a paragraph, so the two must
    // not be looked up in the same way.
    printf("  paragraph %d: <%c> control %d to %s %d\n", u.paragraph, u.kind, u.control,
           u.kind == 'u' ? "restart point" : "paragraph", u.target);
  }
}

// The whole report is built in memory and printed at the end as one text. Every value in an object
// needs its Key just before it, and each Begin needs its End in the same nesting. The progress bar
// goes to stderr, so stdout carries the JSON alone.
void PrintJson(const WalkReport& r) {
  JsonWriter json;
  json.BeginObject();
  json.Key("runs");
  json.Number(r.runs);
  json.Key("turns");
  json.Number(r.turns);
  json.Key("runsEnded");
  json.Number(r.runsEnded);
  json.Key("seconds");
  json.Number(static_cast<int64_t>(r.seconds * 1000) / 1000);
  json.Key("endings");
  json.BeginArray();
  for (int p : r.endings) {
    json.BeginObject();
    json.Key("paragraph");
    json.Number(p);
    // An ending that was never reached is still listed, with count 0 and without the shortest and
    // longest keys, so a program reading this must test count before it asks for them.
    const auto e = r.reached.find(p);
    json.Key("count");
    json.Number(e == r.reached.end() ? 0 : e->second.count);
    if (e != r.reached.end()) {
      json.Key("shortest");
      json.Number(e->second.shortest);
      json.Key("shortestRun");
      json.Number(e->second.shortestRun);
      json.Key("longest");
      json.Number(e->second.longest);
      json.Key("longestRun");
      json.Number(e->second.longestRun);
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("visits");
  json.BeginObject();
  // The keys are paragraph numbers. A page with text that no run visited appears with 0; a number
  // without text does not appear at all.
  for (size_t p = 0; p < r.visits.size(); ++p) {
    if (!r.written[p]) continue;
    json.Key(std::to_string(p).c_str());
    json.Number(r.visits[p]);
  }
  json.EndObject();
  // The JSON names are crossed against the report's fields: the key loops holds the count from
  // loopRuns, and the key loopRuns holds the list from loops. Programs that read the output depend
  // on these keys.
  json.Key("loops");
  json.Number(r.loopRuns);
  json.Key("loopRuns");
  json.BeginArray();
  for (const WalkReport::Loop& loop : r.loops) {
    json.BeginObject();
    json.Key("run");
    json.Number(loop.run);
    json.Key("pages");
    json.BeginArray();
    for (int p : loop.pages) json.Number(p);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("stuck");
  json.Number(r.stuckRuns);
  json.Key("messages");
  json.BeginArray();
  for (const WalkReport::Message& m : r.messages) {
    json.BeginObject();
    json.Key("paragraph");
    json.Number(m.paragraph);
    json.Key("count");
    json.Number(m.count);
    json.Key("firstRun");
    json.Number(m.firstRun);
    json.Key("texts");
    json.BeginArray();
    for (const std::string& t : m.texts) json.String(t.c_str());
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("untaken");
  json.BeginArray();
  for (const WalkReport::Untaken& u : r.untaken) {
    // String takes a C string, so the single character needs a terminator after it.
    const char kind[2] = {u.kind, '\0'};
    json.BeginObject();
    json.Key("paragraph");
    json.Number(u.paragraph);
    json.Key("kind");
    json.String(kind);
    json.Key("control");
    json.Number(u.control);
    json.Key("target");
    json.Number(u.target);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  printf("%s\n", json.Text().c_str());
}

// Step 3 from paragraph 12 on the main page to 40 on a side page prints as 3, 12, the action, then
// -> 40 (side). What the step changed, its engine messages and an ending follow, indented under
// it.
void PrintReplay(long run, const std::string& start, const std::string& end, const std::vector<WalkStep>& steps) {
  printf("run %ld: %s\n", run, start.c_str());
  for (const WalkStep& s : steps) {
    printf("%4d  %d%s  %s  -> %d%s\n", s.step, s.from, s.fromMain ? "" : " (side)", Utf8(s.action).c_str(), s.to,
           s.toMain ? "" : " (side)");
    for (const std::string& c : s.changes) printf("        %s\n", Utf8(c).c_str());
    for (const std::string& m : s.messages) printf("        engine message: \"%s\"\n", Utf8(m).c_str());
    // A negative number means that this step reached no ending.
    if (s.ending >= 0) printf("        ending %d after %d turns\n", s.ending, s.step);
  }
  // The number of turns is that of the last step. back() must not be called on an empty list, so a
  // run without steps gives 0.
  printf("run %ld: %s after %d turns\n", run, end.c_str(), steps.empty() ? 0 : steps.back().step);
}

}  // namespace

int RunWalk(int argc, char** argv) {
  // This is looked for before the arguments are read, because the parser below does not declare
  // --readers. It may stand anywhere after the command name, and RunReaders then gets the whole
  // command line.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--readers") return RunReaders(argc, argv);
  }
  std::string bookDir;
  WalkOptions options;
  bool json = false;
  // Number fills longs, so the options are copied out here and back again below; an option that is
  // not given keeps its WalkOptions default. A replay of 0 means none was asked for, as the
  // accepted range starts at 1.
  long runs = options.runs, seed = static_cast<long>(options.seed), turns = options.steps, replay = 0;
  std::string problem = Arguments()
                            .Folder(&bookDir)
                            .Flag("--json", &json)
                            .Number("--runs", 1, 2000000000, &runs)
                            .Number("--seed", 0, 2000000000, &seed)
                            .Number("--steps", 1, 1000000, &turns)
                            .Number("--replay", 1, 2000000000, &replay)
                            .Read(argc, argv);
  // Tested only when the arguments were read without a problem, so an earlier message is not
  // overwritten.
  if (problem.empty() && replay > 0 && json) problem = "--replay prints text; leave out --json";
  if (!problem.empty()) return ArgumentsRefused("walk", problem, kUsage, kUsage);
  options.runs = runs;
  options.seed = static_cast<uint64_t>(seed);
  options.steps = static_cast<int>(turns);

  LoadedFolder folder;
  const int loaded = LoadFolder("walk", bookDir, folder, stderr);
  if (loaded != 0) return loaded;
  // The walker is given a pointer into the folder's tables, so folder has to stay alive as long as
  // the walker does.
  BookWalker walker(&folder.load.tables->book, folder.load.tables->model);
  if (replay > 0) {
    std::vector<WalkStep> steps;
    std::string start;
    // Replay gets the same options as Walk, so a run is looked up under the --seed and --steps
    // given on this command line.
    const std::string end = walker.Replay(options, replay, steps, start);
    PrintReplay(replay, start, end, steps);
    return 0;
  }
  // The bar redraws its line with carriage returns, so it is left out when stderr goes to a file
  // or a pipe.
  const bool bar = isatty(STDERR_FILENO) != 0;
  // Starting at -1 lets the first call draw even at 0 percent. After that the bar is drawn only
  // when the whole percent changes, however often the walker calls back.
  long shown = -1;
  const WalkReport report = walker.Walk(options, [&](long done) {
    if (!bar) return;
    const long percent = done * 100 / options.runs;
    if (percent == shown) return;
    shown = percent;
    const int filled = static_cast<int>(percent / 4);
    // The bar has 25 places of 4 percent each: 57 percent gives 57 / 4 = 14 signs and 11 spaces.
    // The precision cuts the string of signs and the width pads an empty one, so the two always
    // add up to 25.
    fprintf(stderr, "\rwalk [%.*s%*s] %3ld %% %ld/%ld runs", filled, "#########################", 25 - filled, "",
            percent, done, options.runs);
    // The percent first becomes 100 when the last run is done, so this call is not skipped above
    // and the newline is written.
    if (done == options.runs) fprintf(stderr, "\n");
  });
  if (json) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
  return 0;
}
