// The checker's warnings: things a book compiles with but that a reader will
// likely never see work as the author meant. Each names a kind, a subject
// ("paragraph 12", "item 4", "picture 7", "sound 2", "point 3") and a place
// in the source. An author marks a warning as intended with a row of the
// book's intended.tsv (warning, subject, why); a row that matches no warning
// is itself reported, so the marks never go stale.
#pragma once
#include <string>
#include <vector>

#include "tools/analysis/BookScan.h"
#include "tools/bookc/BookSource.h"

struct BookWarning {
  std::string kind;     // one of WarningKinds()
  std::string subject;  // what intended.tsv names
  std::string file;     // relative to the book folder
  int line = 0;
  std::string message;  // Windows-1252, like the book's text
};
using WarningList = std::vector<BookWarning>;

// Every kind, in the order the checks run.
const std::vector<std::string>& WarningKinds();

struct CheckResult {
  WarningList warnings;  // in file and line order, intended ones left out
  int intended = 0;      // warnings that intended.tsv marks
};

// `model` is the compiled model of `source` (a book without faults);
// `intended` is the book's intended.tsv (not present when it has none).
CheckResult CheckBook(const BookModel& model, const BookSource& source, const SourceFile& intended);

// The checks, each adding its kind of warning.
void CheckReach(const ScannedBook& book, WarningList& out);  // unreached, dead-end, empty-target, restart points
void CheckItems(const ScannedBook& book, WarningList& out);  // never-set, never-tested, impossible-value,
                                                             // carried-number, repeats-on-rebuild
void CheckMarkup(const ScannedBook& book,
                 WarningList& out);  // skip-past-end, skip-over, text-after-end, answer-never-matches
void CheckMedia(const ScannedBook& book, const BookSource& source, WarningList& out);  // unused-picture, unused-sound

// "file:line: warning: message [kind]"
std::string FormatWarning(const BookWarning& warning);
