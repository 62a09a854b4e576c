// Running the checks, and leaving out the warnings that the book marks as
// intended in its intended.tsv.
#include "tools/analysis/BookCheck.h"

#include <algorithm>

#include "tools/bookc/Windows1252.h"

namespace {

struct Mark {
  int line;
  std::string kind, subject;
  bool used = false;
};

std::string Trim(const std::string& text) {
  // Without the check for an all-blank text, npos would reach substr as a start position and
  // throw.
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Rows of intended.tsv: "warning<TAB>subject<TAB>why" after a header line.
std::vector<Mark> ReadMarks(const SourceFile& file, WarningList& out) {
  std::vector<Mark> marks;
  // A book without the file has no marks, which is not reported.
  if (!file.present) return marks;
  const std::vector<std::string> lines = SplitLines(file.text);
  bool header = true;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = static_cast<int>(n) + 1;
    if (Trim(lines[n]).empty()) continue;
    // The first line that is not blank is dropped as the header, whatever it says. Blank lines
    // still count towards the line numbers.
    if (header) {
      header = false;
      continue;
    }
    const size_t tab1 = lines[n].find('\t');
    // A missing first tab is passed on as missing. Searching from tab1 + 1 would wrap npos round
    // to 0 and start over at the beginning of the row.
    const size_t tab2 = tab1 == std::string::npos ? tab1 : lines[n].find('\t', tab1 + 1);
    const std::string kind = Trim(lines[n].substr(0, tab1));
    const std::vector<std::string>& kinds = WarningKinds();
    // Both tabs must be there, but the reason after the second is not checked or kept.
    if (tab2 == std::string::npos || std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
      out.push_back({"mark", "", file.name, line,
                     "a mark reads: warning kind, subject and why, separated by tabs; the kinds are those in [ ] after "
                     "a warning"});
      continue;
    }
    marks.push_back({line, kind, Trim(lines[n].substr(tab1 + 1, tab2 - tab1 - 1))});
  }
  return marks;
}

}  // namespace

const std::vector<std::string>& WarningKinds() {
  // The kind "mark", used for troubles in intended.tsv itself, is not listed, so a row cannot mark
  // those as intended.
  static const std::vector<std::string> kinds = {
      "unreached",     "dead-end",     "empty-target",     "point-never-saved",    "restart-unsaved",
      "never-set",     "never-tested", "impossible-value", "carried-number",       "repeats-on-rebuild",
      "skip-past-end", "skip-over",    "text-after-end",   "answer-never-matches", "unused-picture",
      "unused-sound"};
  return kinds;
}

CheckResult CheckBook(const BookModel& model, const BookSource& source, const SourceFile& intended) {
  const ScannedBook book = ScanBook(model);
  WarningList found;
  CheckReach(book, found);
  CheckItems(book, found);
  CheckMarkup(book, found);
  CheckMedia(book, source, found);

  CheckResult result;
  // Faulty rows go straight into the result rather than into `found`, so they are not matched
  // against the marks.
  std::vector<Mark> marks = ReadMarks(intended, result.warnings);
  for (const BookWarning& warning : found) {
    bool marked = false;
    for (Mark& mark : marks) {
      // There is no early exit, so duplicate rows all count as used. One row also covers every
      // warning of its kind and subject: two skip-over warnings on paragraph 12 need one mark and
      // add 2 to `intended`.
      if (mark.kind == warning.kind && mark.subject == warning.subject) marked = mark.used = true;
    }
    if (marked) {
      ++result.intended;
    } else {
      result.warnings.push_back(warning);
    }
  }
  for (const Mark& mark : marks) {
    if (mark.used) continue;
    result.warnings.push_back({"mark", mark.subject, intended.name, mark.line,
                               "this mark matches no warning: no " + mark.kind + " warning about " + mark.subject});
  }
  // The stable sort keeps warnings on the same file and line in the order the checks made them.
  std::stable_sort(result.warnings.begin(), result.warnings.end(), [](const BookWarning& a, const BookWarning& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return result;
}

std::string FormatWarning(const BookWarning& warning) {
  return warning.file + ":" + std::to_string(warning.line) + ": warning: " + warning.message + " [" + warning.kind +
         "]";
}
