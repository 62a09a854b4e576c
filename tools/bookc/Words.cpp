// Word cutting.
#include "tools/bookc/Words.h"

#include "platform/TextScan.h"

// Cuts a paragraph's lines into words at blanks and line ends, and adds up the length of the
// result. Blanks inside a quoted part of a command do not cut, so "red door" stays one word there.
static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Adds to page.words and page.wordLines together, so entry i of one belongs to entry i of the
// other.
void CutWords(const std::vector<std::string>& lines, int firstLine, const std::string& file, PageSource& page,
              FaultList& faults) {
  std::string word;
  int wordLine = firstLine;
  bool inCommand = false;
  // A quote left open at a line end has been reported; the next quote of the
  // command closes it rather than opening another.
  bool brokenQuote = false;
  auto endWord = [&]() {
    if (word.empty()) return;
    page.words.push_back(word);
    page.wordLines.push_back(wordLine);
    word.clear();
  };
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = firstLine + static_cast<int>(n);
    // Quotes end with the line, whereas inCommand lasts across lines.
    bool inQuote = false;
    for (char c : lines[n]) {
      if (inQuote) {
        if (c == '"') {
          inQuote = false;
          word.push_back(c);
          continue;
        }
        if (!TextScan::IsMarkup(c)) {
          word.push_back(c);
          continue;
        }
        AddFault(faults, file, line, "quote is not closed before '" + std::string(1, c) + "'");
        // Falls through on purpose: the character is then handled as markup and can still end the
        // command.
        inQuote = false;
      }
      if (IsBlank(c)) {
        endWord();
        continue;
      }
      if (word.empty()) wordLine = line;
      word.push_back(c);
      if (c == '<') {
        inCommand = true;
        brokenQuote = false;
      } else if (c == '>' || c == '{' || c == '}') {
        inCommand = false;
        brokenQuote = false;
      } else if (c == '"' && inCommand) {
        inQuote = !brokenQuote;
        brokenQuote = false;
      }
    }
    if (inQuote) {
      AddFault(faults, file, line, "quote is not closed on its line");
      brokenQuote = true;
    }
    // A word never runs over a line end, even inside a broken quote.
    endWord();
  }
}

size_t PageTextLength(const PageSource& page) {
  size_t length = 0;
  // The words "a" and "door" give 2 + 5 = 7, one extra character for each word.
  for (const std::string& word : page.words) length += word.size() + 1;
  return length;
}
