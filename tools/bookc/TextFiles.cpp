// Paragraph headers (":: N", ":: N title", ":: N special") and paragraph text.
#include "tools/bookc/TextFiles.h"

#include <cstdint>

#include "tools/bookc/Windows1252.h"
#include "tools/bookc/Words.h"

namespace {

// Splits the text files into paragraphs and fills the page rows that their headers name. A header
// closes the paragraph before it and, if accepted, opens its own; the lines below are encoded and
// collected until the next header or the end of the file. Closing cuts the collected lines into
// words and checks the page's size. The first paragraph to use a number keeps it, and text under a
// refused header is dropped.
struct Header {
  int32_t number = -1;
  bool special = false;
};

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Reads the number after "::" and whether the rest is exactly "special".
bool ParseHeader(const std::string& line, Header& header) {
  // The caller has already matched the "::" that is skipped here.
  size_t i = 2;
  while (i < line.size() && IsSpaceOrTab(line[i])) ++i;
  const size_t digits = i;
  int64_t number = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    // Stops growing at six digits, so a very long number cannot overflow and is still reported as
    // out of range.
    if (number < 100000) number = number * 10 + (line[i] - '0');
    ++i;
  }
  // A number must be present and end at a blank or the line's end: ":: 12 a" has a title, while
  // ":: 12a" is refused.
  if (i == digits || (i < line.size() && !IsSpaceOrTab(line[i]))) return false;
  header.number = static_cast<int32_t>(number);
  size_t start = i, end = line.size();
  while (start < end && IsSpaceOrTab(line[start])) ++start;
  while (end > start && IsSpaceOrTab(line[end - 1])) --end;
  // The whole rest has to match, so ":: 5 special day" is an ordinary titled paragraph.
  header.special = line.compare(start, end - start, "special") == 0;
  return true;
}

bool IsBlankLine(const std::string& line) {
  for (char c : line) {
    if (!IsSpaceOrTab(c)) return false;
  }
  return true;
}

// One paragraph being read: its header and the encoded lines after it.
struct OpenParagraph {
  // Points into the caller's vector, which must not be resized while a paragraph is open.
  PageSource* page = nullptr;  // null while text has no paragraph to go to
  int32_t number = 0;
  int firstLine = 0;
  std::vector<std::string> lines;
};

void CloseParagraph(const std::string& file, OpenParagraph& open, FaultList& faults) {
  if (open.page != nullptr) {
    PageSource& page = *open.page;
    // Has to come first, because the checks below look at the words it adds.
    CutWords(open.lines, open.firstLine, file, page, faults);
    if (page.special && !page.words.empty()) {
      AddFault(faults, file, page.line,
               "a special page has no text, but paragraph " + std::to_string(open.number) + " has some");
    }
    const size_t length = PageTextLength(page);
    if (length >= static_cast<size_t>(Limits::PageTextSize)) {
      AddFault(faults, file, page.line,
               "paragraph " + std::to_string(open.number) + " needs " + std::to_string(length) +
                   " characters; a page holds at most " + std::to_string(Limits::PageTextSize - 1));
    }
  }
  // Clears the lines and the page even if nothing was open, so no text passes to the next
  // paragraph.
  open = OpenParagraph();
}

}  // namespace

void ReadTextFiles(const BookSource& source, std::vector<PageSource>& pages, FaultList& faults) {
  if (!source.hasTextFolder) {
    AddFault(faults, "text", 1,
             source.textIsFile ? "text is a file, not a folder: the book's paragraphs go in text/*.txt"
                               : "missing folder: the book's paragraphs go in text/*.txt");
    return;
  }
  for (const RefusedFile& refused : source.refusedTexts) AddFault(faults, refused.name, 1, refused.problem);
  for (const SourceFile& file : source.texts) {
    const std::vector<std::string> lines = SplitLines(file.text);
    // Made anew for each file: a paragraph does not continue into the next one.
    OpenParagraph open;
    bool discarding = false;  // after a header that could not be read
    for (size_t n = 0; n < lines.size(); ++n) {
      const int line = static_cast<int>(n) + 1;
      // The header must start in the first column; with a blank before it the line is ordinary
      // text.
      if (lines[n].compare(0, 2, "::") == 0) {
        CloseParagraph(file.name, open, faults);
        Header header;
        // Assumes refusal; only the branch that accepts the header takes it back.
        discarding = true;
        if (!ParseHeader(lines[n], header)) {
          AddFault(faults, file.name, line, "a paragraph header reads ':: N' with a number N");
        } else if (header.number >= Limits::ParagraphCount) {
          AddFault(faults, file.name, line,
                   "paragraph number " + std::to_string(header.number) + " is outside 0 to " +
                       std::to_string(Limits::ParagraphCount - 1));
        } else if (pages[header.number].written) {
          const PageSource& first = pages[header.number];
          AddFault(faults, file.name, line,
                   "paragraph " + std::to_string(header.number) + " is already written at " + first.file + ":" +
                       std::to_string(first.line));
        } else {
          PageSource& page = pages[header.number];
          page.written = true;
          page.special = header.special;
          page.file = file.name;
          page.line = line;
          open.page = &page;
          open.number = header.number;
          open.firstLine = line + 1;
          discarding = false;
        }
        continue;
      }
      std::string text, problem;
      if (!Utf8ToWindows1252(lines[n], text, problem)) {
        AddFault(faults, file.name, line, problem);
        // The emptied line is still added below, since CutWords finds line numbers by counting
        // lines from the header.
        text.clear();
      }
      if (open.page != nullptr) {
        open.lines.push_back(text);
      } else if (!discarding && !IsBlankLine(text)) {
        AddFault(faults, file.name, line, "text before the first paragraph header ':: N'");
        // One fault covers all the stray text up to the next header.
        discarding = true;
      }
    }
    CloseParagraph(file.name, open, faults);
  }
}
