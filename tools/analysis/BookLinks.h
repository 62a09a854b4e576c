// Where a book's pages lead, read from the markup: every choice, the Next
// and Prev links and the restart choices, with the label a reader sees.
// Conditions are not evaluated: a link inside a block is marked conditional.
#pragma once
#include <string>
#include <vector>

#include "tools/analysis/BookScan.h"

// The reader's fixed pages, as paragraph numbers.
constexpr int StartParagraph = 1;      // page 2, where the story begins
constexpr int RestartParagraph = 2;    // the menu's Restart page
constexpr int FirstMenuParagraph = 2;  // Restart, Objective, Credits, Information, Hints
constexpr int LastMenuParagraph = 6;
inline bool IsMenuParagraph(int p) { return p >= FirstMenuParagraph && p <= LastMenuParagraph; }

enum class LinkMode { Follow, Side, Main };

struct BookLink {
  int from = 0;
  int to = 0;
  char letter = 0;  // the command: M g m N Q R r d L S u n p
  LinkMode mode = LinkMode::Follow;
  bool conditional = false;  // inside a block, or a restart choice (shown only when its point is saved)
  std::string label;         // Windows-1252: the choice's text, "[picture 3]", "typed \"seven\"", "Next"
  int line = 0;              // source line of the command
};

// The links of one page, in the order of its markup.
std::vector<BookLink> PageLinks(const ScannedBook& book, int paragraph);
// Every page's links, by paragraph.
std::vector<std::vector<BookLink>> BookLinksByPage(const ScannedBook& book);

// The paragraphs a reader can open without following a link: the start, the
// menu's pages, the restart points' paragraphs and the items' detail pages.
std::vector<int> RootParagraphs(const BookModel& model);

// By paragraph: reached from the roots by any link, ignoring conditions.
std::vector<char> ReachableParagraphs(const BookModel& model, const std::vector<std::vector<BookLink>>& links);
// By paragraph: shown as a main-section page (from the start or a restart
// point, without passing through a side page).
std::vector<char> MainSectionParagraphs(const BookModel& model, const std::vector<std::vector<BookLink>>& links);
