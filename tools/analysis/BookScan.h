// A compiled book's pages read statically: each written page scanned once,
// with the way back from a place in its text to the source file and line.
#pragma once
#include <string>
#include <vector>

#include "tools/analysis/MarkupScan.h"
#include "tools/bookc/BookModel.h"

struct ScannedBook {
  const BookModel* model = nullptr;
  std::vector<ScannedPage> pages;                // by paragraph; empty text when not written
  std::vector<std::vector<int>> characterLines;  // by paragraph: source line of each text character
};

ScannedBook ScanBook(const BookModel& model);

// True when the paragraph is written and has words.
bool HasText(const ScannedBook& book, int paragraph);
// Source line of a command of a page (the line of its '<').
int CommandLine(const ScannedBook& book, int paragraph, const ScannedCommand& command);
// Index of the command's '<' in the page text.
size_t CommandStart(const ScannedCommand& command);
