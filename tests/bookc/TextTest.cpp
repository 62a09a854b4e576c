// UTF-8 to Windows-1252 and the cutting of paragraph text into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bookc/Windows1252.h"
#include "tools/bookc/Words.h"

namespace {

// The tests feed small byte strings through the two stages that book text passes: conversion and
// line splitting first, then cutting into words with their line numbers and faults. Most are
// tables of input and exact expected output, and a failing row prints its input. Words are
// compared as one string joined by "|", which makes the cut points visible.
TEST(BookcEncoding, ConvertsToWindows1252) {
  // The bytes E2 82 AC are U+20AC, which becomes the single byte 80. The "no break" literals are
  // split in two because b is a hex digit and would otherwise be read as part of the escape before
  // it.
  struct Case {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"plain text", "plain text"},
      {"caf\xC3\xA9 na\xC3\xAFve \xC3\x89lan", "caf\xE9 na\xEFve \xC9lan"},
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x98single\xE2\x80\x99", "\x93quoted\x94 \x91single\x92"},
      {"en \xE2\x80\x93 em \xE2\x80\x94 dots \xE2\x80\xA6", "en \x96 em \x97 dots \x85"},
      {"\xE2\x82\xAC 5 \xC5\x92uvre \xC5\xB8", "\x80 5 \x8Cuvre \x9F"},
      {"no\xC2\xA0"
       "break",
       "no\xA0"
       "break"},
      {"tab\tstays\r", "tab\tstays\r"},
  };
  for (const Case& c : cases) {
    std::string out, problem;
    EXPECT_TRUE(Utf8ToWindows1252(c.utf8, out, problem)) << c.utf8 << ": " << problem;
    EXPECT_EQ(out, c.expected) << c.utf8;
  }
}

TEST(BookcEncoding, RefusesWhatHasNoWindows1252Form) {
  // Well-formed characters are refused by code point: C4 80 decodes to U+0100, which the code page
  // lacks. Malformed bytes get one common message. Tab and carriage return pass in the test above,
  // but other control characters such as U+0007 do not.
  struct Case {
    const char* utf8;
    const char* problem;
  } cases[] = {
      {"\xC4\x80", "character U+0100 has no Windows-1252 form"},
      {"\xC2\x81", "character U+0081 has no Windows-1252 form"},
      {"\xF0\x9F\x98\x80", "character U+1F600 has no Windows-1252 form"},
      {"a\xFF", "invalid UTF-8 byte sequence"},
      {"\xC3", "invalid UTF-8 byte sequence"},
      {"\xC0\xAF", "invalid UTF-8 byte sequence"},      // overlong '/'
      {"\xED\xA0\x80", "invalid UTF-8 byte sequence"},  // a surrogate
      {"bell\x07", "control character U+0007 in the text"},
  };
  for (const Case& c : cases) {
    std::string out, problem;
    EXPECT_FALSE(Utf8ToWindows1252(c.utf8, out, problem)) << c.utf8;
    EXPECT_EQ(problem, c.problem) << c.utf8;
  }
  // The length 5 is passed so that the string keeps its zero byte and the x after it; built from
  // the literal alone it would end at "nul".
  std::string out, problem;
  EXPECT_FALSE(Utf8ToWindows1252(std::string("nul\0x", 5), out, problem));
  EXPECT_EQ(problem, "control character U+0000 in the text");
}

TEST(BookcEncoding, SplitsLines) {
  // The byte order mark and the CR of a CR LF pair are dropped, but an empty line is kept, since
  // line numbers are counted from these entries. A final newline adds no extra line.
  EXPECT_EQ(SplitLines("\xEF\xBB\xBF"
                       "a\r\nb\n\nc"),
            (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(SplitLines("a\n"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(SplitLines("").empty());
}

std::string Cut(const std::vector<std::string>& lines, FaultList* faultsOut = nullptr) {
  PageSource page;
  FaultList faults;
  CutWords(lines, 1, "text/a.txt", page, faults);
  if (faultsOut != nullptr) *faultsOut = faults;
  std::string joined;
  for (const std::string& word : page.words) joined += (joined.empty() ? "" : "|") + word;
  return joined;
}

// Inside a command a quoted label keeps its white space and stays one word, even with other
// characters joined to it. Outside a command, and in a block after '>', quotes are ordinary
// characters. A command may run over several lines.
TEST(BookcWords, CutsAtWhiteSpaceAndKeepsQuotedLabelsInCommands) {
  struct Case {
    std::vector<std::string> lines;
    const char* words;
  } cases[] = {
      {{"Gulls  wheel\tover   the harbour. "}, "Gulls|wheel|over|the|harbour."},
      {{"  wrapped", "", "   lines\r", "join"}, "wrapped|lines|join"},
      {{"<M \"Walk to  the\tquay\" 41>"}, "<M|\"Walk to  the\tquay\"|41>"},
      {{"<M\"Go on\"41>"}, "<M\"Go on\"41>"},
      {{"<N %3 x\"Take it\"y 40>"}, "<N|%3|x\"Take it\"y|40>"},
      {{"He said \"not a label\" twice."}, "He|said|\"not|a|label\"|twice."},
      {{"<M \"Go\" 4> \"after the command\""}, "<M|\"Go\"|4>|\"after|the|command\""},
      {{"<O (%1 = 1) >{\"in a block\" }"}, "<O|(%1|=|1)|>{\"in|a|block\"|}"},
      {{"<M", "  \"Go on\"", "41>"}, "<M|\"Go on\"|41>"},
      {{"<S (dark   blue) 30 31>"}, "<S|(dark|blue)|30|31>"},
  };
  for (const Case& c : cases) {
    FaultList faults;
    EXPECT_EQ(Cut(c.lines, &faults), c.words) << c.lines[0];
    EXPECT_TRUE(faults.empty()) << c.lines[0];
  }
}

TEST(BookcWords, KeepsTheLineOfEachWord) {
  PageSource page;
  FaultList faults;
  CutWords({"one two", "", "  three"}, 7, "text/a.txt", page, faults);
  EXPECT_EQ(page.wordLines, (std::vector<int>{7, 7, 9}));
}

// An open quote is ended by '>', '{' or the end of the line, and cutting goes on. In the second
// and third rows the later quote mark starts no new label: "41>" is still cut off as its own word,
// and just one fault is reported.
TEST(BookcWords, ReportsQuotesLeftOpen) {
  struct Case {
    std::vector<std::string> lines;
    const char* words;
    const char* fault;
  } cases[] = {
      {{"<M \"Go on 41>"}, "<M|\"Go on 41>", "text/a.txt:1: quote is not closed before '>'"},
      {{"<M \"Go on", "now\" 41>"}, "<M|\"Go on|now\"|41>", "text/a.txt:1: quote is not closed on its line"},
      {{"<M \"Go {on\" 41>"}, "<M|\"Go {on\"|41>", "text/a.txt:1: quote is not closed before '{'"},
  };
  for (const Case& c : cases) {
    FaultList faults;
    EXPECT_EQ(Cut(c.lines, &faults), c.words) << c.lines[0];
    // The test must stop here on a wrong count, because the next line reads faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.lines[0];
    EXPECT_EQ(FormatFault(faults[0]), c.fault);
  }
}

}  // namespace
