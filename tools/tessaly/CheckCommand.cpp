// `tessaly check`: prints the book's faults (file:line: message) and the
// checker's warnings (file:line: warning: message [kind]), or both as one
// JSON array. Exit status: 0 clean, 1 faults (or, with --strict, warnings),
// 2 bad arguments or an unreadable folder.
#include "tools/tessaly/CheckCommand.h"

#include <cstdio>
#include <string>

#include "tools/analysis/BookCheck.h"
#include "tools/bookc/Windows1252.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/BookFolder.h"
#include "tools/tessaly/Json.h"

namespace {

// Loads a book folder, runs the checker over it and reports both kinds of finding as text or JSON.
// RunCheck gets the faults from LoadFolder and the warnings from CheckBook, which runs only on a
// book that loaded. Findings go to standard output and the closing count to standard error, so the
// JSON can be piped on its own.
const char kUsage[] = "usage: tessaly check BOOK_DIR [--json] [--strict]";

// Faults and warnings share this one shape, so a reader of the array finds the same six keys in
// each element; a fault gives "fault" as its kind and no subject.
void Entry(JsonWriter& json, const char* severity, const std::string& kind, const std::string& subject,
           const std::string& file, int line, const std::string& message) {
  json.BeginObject();
  json.Key("severity");
  json.String(severity);
  json.Key("kind");
  json.String(kind.c_str());
  json.Key("subject");
  json.String(subject.c_str());
  json.Key("file");
  json.String(file.c_str());
  json.Key("line");
  json.Number(line);
  json.Key("message");
  json.String(message.c_str());
  json.EndObject();
}

// Faults are in UTF-8 as the compiler wrote them; the JSON writer takes Windows-1252.
std::string ToWindows1252(const std::string& utf8) {
  // Without this step an é, two bytes in UTF-8, would be taken for two Windows-1252 characters and
  // come out as "Ã©".
  std::string text, problem;
  return Utf8ToWindows1252(utf8, text, problem) ? text : utf8;
}

}  // namespace

int RunCheck(int argc, char** argv) {
  std::string bookDir;
  bool json = false, strict = false;
  const std::string problem =
      Arguments().Folder(&bookDir).Flag("--json", &json).Flag("--strict", &strict).Read(argc, argv);
  if (!problem.empty()) return ArgumentsRefused("check", problem, kUsage, kUsage);

  LoadedFolder folder;
  // In text mode LoadFolder prints the faults itself; with --json it gets null, because a plain
  // line would spoil the array.
  const int loaded = LoadFolder("check", bookDir, folder, json ? nullptr : stdout);
  if (loaded == 2) return 2;
  CheckResult result;
  // After a failed load the result stays empty, so a book with faults reports no warnings until
  // they are mended.
  if (loaded == 0) result = CheckBook(folder.load.tables->model, folder.source, folder.intended);
  const size_t faults = folder.load.faults.size();

  if (json) {
    JsonWriter out;
    out.BeginArray();
    for (const BookFault& fault : folder.load.faults) {
      Entry(out, "fault", "fault", "", fault.file, fault.line, ToWindows1252(fault.message));
    }
    for (const BookWarning& w : result.warnings) Entry(out, "warning", w.kind, w.subject, w.file, w.line, w.message);
    out.EndArray();
    printf("%s\n", out.Text().c_str());
  } else {
    for (const BookWarning& w : result.warnings) printf("%s\n", Windows1252ToUtf8(FormatWarning(w)).c_str());
  }
  // Flushed so that the findings come before the count when both streams go to the same place.
  fflush(stdout);
  fprintf(stderr, "tessaly check: %zu fault%s, %zu warning%s", faults, faults == 1 ? "" : "s", result.warnings.size(),
          result.warnings.size() == 1 ? "" : "s");
  if (result.intended > 0) fprintf(stderr, " (%d more marked intended)", result.intended);
  fprintf(stderr, " in %s\n", bookDir.c_str());
  if (faults > 0) return 1;
  // Three warnings and no faults give 0, or 1 with --strict; those marked intended are counted
  // apart and do not matter here.
  return strict && !result.warnings.empty() ? 1 : 0;
}
