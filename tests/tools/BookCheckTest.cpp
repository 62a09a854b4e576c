// The checker's warnings, one fixture per kind: tests/books/check is a small
// book that is clean, and each file of tests/books/check/cases is its text
// with one change that shows one finding. Also the marks of intended.tsv.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/analysis/BookCheck.h"
#include "tools/bookc/BookCompiler.h"

namespace {

const std::string Book = TSY_TEST_BOOKS "/check";

// Opens in binary so line ends reach the compiler as they are on disk. A file that cannot be
// opened gives an empty string, not an error, so callers must check for that.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The fixture book, its text replaced by `caseName`'s when one is given.
BookSource Source(const std::string& caseName) {
  BookSource source;
  std::string error;
  EXPECT_TRUE(ReadBookFolder(Book, source, error)) << error;
  if (!caseName.empty()) {
    EXPECT_EQ(source.texts.size(), 1u);
    // Only the text is swapped, and the entry keeps its name. That is why every case reports its
    // place as text/000-book.txt, and why the book must have exactly one text file: a second one
    // would stay in the book beside the case's.
    source.texts[0].text = ReadText(Book + "/cases/" + caseName + ".txt");
    // Catches a misspelled or missing case file, which ReadText returns as empty text.
    EXPECT_FALSE(source.texts[0].text.empty()) << caseName;
  }
  return source;
}

CheckResult Check(const BookSource& source, const std::string& intended = "") {
  SourceFile marks;
  marks.name = "intended.tsv";
  marks.text = intended;
  // With no marks given, the checker is told that the marks file is absent, not that it is there
  // and empty.
  marks.present = !intended.empty();
  const BookLoad load = CompileBookSource(source);
  if (load.status != LoadStatus::Loaded) {
    // An empty result looks the same as a clean book, so the failure has to be recorded here or
    // TheFixtureBookIsClean would pass on a book that does not compile. A load can also fail
    // without any fault, and then its error text is shown.
    ADD_FAILURE() << "the fixture does not compile: "
                  << (load.faults.empty() ? load.error : FormatFault(load.faults[0]));
    return {};
  }
  return CheckBook(load.tables->model, source, marks);
}

// Puts each warning on a line of its own below the failure message; an empty list adds nothing.
std::string List(const WarningList& warnings) {
  std::string text;
  for (const BookWarning& w : warnings) text += "\n  " + FormatWarning(w);
  return text;
}

// The cases below rely on this one: they compare the exact set of kinds, so a warning from the
// unchanged book would turn up in all of them.
TEST(BookCheck, TheFixtureBookIsClean) {
  const CheckResult result = Check(Source(""));
  EXPECT_TRUE(result.warnings.empty()) << List(result.warnings);
}

TEST(BookCheck, EachCaseShowsItsFindingAtItsPlace) {
  struct Case {
    const char* name;
    // A set, so neither order nor repeats count, but an extra kind fails the case.
    std::set<std::string> kinds;  // every kind the case raises
    // Checks the order of the warnings too: where a case raises several, the one expected here
    // must come first.
    const char* where;            // file:line of the first warning
    const char* says;             // words of its message
  };
  const Case cases[] = {
      {"unreached", {"unreached"}, "text/000-book.txt:22", "paragraph 30 is never reached"},
      {"dead-end", {"dead-end"}, "text/000-book.txt:22", "paragraph 22 is a story page with no way on"},
      {"empty-target", {"empty-target"}, "text/000-book.txt:8", "leads to paragraph 40, an empty row"},
      // A restart choice to a point nothing saves: the point's row and the choice.
      {"restart-unsaved", {"point-never-saved", "restart-unsaved"}, "restart.tsv:2", "restart point 0 is never saved"},
      {"never-set", {"never-set"}, "text/000-book.txt:6", "item 0 (Lantern) is tested, but no command sets it"},
      {"never-tested", {"never-tested"}, "items.tsv:2", "item 0 (Lantern) is set, but no condition"},
      {"impossible-value",
       {"impossible-value"},
       "text/000-book.txt:6",
       "holds 2, which it never does: the book gives it only 0, 1"},
      {"carried-number",
       {"carried-number"},
       "text/000-book.txt:5",
       "<Q %1> on item 1 (Gold), a Number, sets its value's low byte to 0"},
      {"repeats-on-rebuild",
       {"repeats-on-rebuild"},
       "text/000-book.txt:5",
       "<r %1 1> runs at every build of the page, so it adds again"},
      {"skip-past-end", {"skip-past-end"}, "text/000-book.txt:6", "skip count 900"},
      {"skip-over",
       {"skip-over"},
       "text/000-book.txt:6",
       "skip count 21 before its block, which jumps past the block's '}': when the condition fails the reader also "
       "passes over <M \"Turn back\" 20> <O (%1 x 3) >"},
      {"text-after-end", {"text-after-end"}, "text/000-book.txt:17", "the text \"Answer it.\" after the page's last"},
      {"answer-never-matches",
       {"answer-never-matches"},
       "text/000-book.txt:17",
       "answer 2 (\"Se Ven\") can never match"},
      {"unused-picture", {"unused-picture"}, "pictures.tsv:4", "picture 2 (a torn map) is never shown"},
      {"unused-sound", {"unused-sound"}, "sounds.tsv:2", "sound 0 (ARROW) is never played"},
  };
  // Gathers the kinds that were really raised, not those expected. The loop at the end holds them
  // against WarningKinds(), so a kind added to the checker without a case here fails this test.
  std::set<std::string> shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult result = Check(Source(c.name));
    std::set<std::string> kinds;
    for (const BookWarning& w : result.warnings) kinds.insert(w.kind);
    EXPECT_EQ(kinds, c.kinds) << List(result.warnings);
    // Guards the access to the first warning below. The missing kinds have already failed the
    // comparison above, since no case expects an empty set.
    if (result.warnings.empty()) continue;
    const BookWarning& first = result.warnings[0];
    EXPECT_EQ(first.file + ":" + std::to_string(first.line), c.where) << List(result.warnings);
    EXPECT_NE(first.message.find(c.says), std::string::npos) << first.message;
    shown.insert(kinds.begin(), kinds.end());
  }
  // Every kind the checker knows has its fixture.
  for (const std::string& kind : WarningKinds()) EXPECT_EQ(shown.count(kind), 1u) << kind << " has no fixture";
}

TEST(BookCheck, IntendedMarksLeaveWarningsOutAndStaleMarksAreReported) {
  const BookSource source = Source("unused-sound");
  // A mark is a line of three fields separated by tabs, below a heading line: the kind, the
  // subject and the reason. Kind and subject together pick the warning to leave out, and the
  // result counts it as intended.
  const CheckResult marked = Check(source, "warning\tsubject\twhy\nunused-sound\tsound 0\tkept for the sequel\n");
  EXPECT_TRUE(marked.warnings.empty()) << List(marked.warnings);
  EXPECT_EQ(marked.intended, 1);

  struct Stale {
    const char* marks;
    const char* says;
  };
  // The first two marks are well formed but have one field wrong, so they match nothing. The other
  // two cannot be read as marks at all: one names an unknown kind, the other has a space where the
  // tabs belong.
  const Stale stale[] = {
      {"warning\tsubject\twhy\nunused-sound\tsound 1\twrong subject\n", "matches no warning"},
      {"warning\tsubject\twhy\nunused-picture\tsound 0\twrong kind\n", "matches no warning"},
      {"warning\tsubject\twhy\nno-such-kind\tsound 0\tx\n", "a mark reads"},
      {"warning\tsubject\twhy\nunused-sound sound 0\n", "a mark reads"},
  };
  for (const Stale& s : stale) {
    SCOPED_TRACE(s.marks);
    const CheckResult result = Check(source, s.marks);
    // A mark that does not apply must not hide the real warning, so both have to be listed.
    ASSERT_EQ(result.warnings.size(), 2u) << List(result.warnings);  // the sound, and the mark itself
    bool found = false;
    for (const BookWarning& w : result.warnings) {
      // Found by its file, so the test does not depend on which of the two warnings comes first.
      if (w.file == "intended.tsv") {
        found = true;
        EXPECT_EQ(w.line, 2);
        EXPECT_EQ(w.kind, "mark");
        EXPECT_NE(w.message.find(s.says), std::string::npos) << w.message;
      }
    }
    EXPECT_TRUE(found) << List(result.warnings);
  }
}

}  // namespace
