// Scanning every page of a book and mapping text back to source lines.
#include "tools/analysis/BookScan.h"

// Joins the words of each page into one text and scans it for commands, while a table built
// alongside gives the source line of each character, which CommandLine uses to place a command;
// the model must outlive the result, which points to it.
ScannedBook ScanBook(const BookModel& model) {
  ScannedBook book;
  book.model = &model;
  book.pages.reserve(model.pages.size());
  book.characterLines.resize(model.pages.size());
  for (size_t p = 0; p < model.pages.size(); ++p) {
    const PageSource& page = model.pages[p];
    book.pages.push_back(ScanPage(page.written ? JoinWords(page.words) : ""));
    std::vector<int>& lines = book.characterLines[p];
    for (size_t w = 0; w < page.words.size(); ++w) {
      const int line = w < page.wordLines.size() ? page.wordLines[w] : page.line;
      // The extra entry per word is for the separator after it.
      lines.insert(lines.end(), page.words[w].size() + 1, line);
    }
  }
  return book;
}

bool HasText(const ScannedBook& book, int paragraph) {
  return paragraph >= 0 && paragraph < static_cast<int>(book.pages.size()) && !book.pages[paragraph].text.empty();
}

// The 2 is for the angle brackets: "<n 3>" at 10 has end 15 and a text of 3 characters, and 15 - 3
// - 2 = 10.
size_t CommandStart(const ScannedCommand& command) { return command.end - command.text.size() - 2; }

int CommandLine(const ScannedBook& book, int paragraph, const ScannedCommand& command) {
  const std::vector<int>& lines = book.characterLines[paragraph];
  const size_t at = CommandStart(command);
  if (at < lines.size()) return lines[at];
  return book.model->pages[paragraph].line;
}
