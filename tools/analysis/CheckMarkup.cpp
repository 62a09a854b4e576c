// Warnings about single commands: skip counts that jump past the end of the
// page, typed answers that can never be the one that matches, and pictures
// and sounds that nothing shows or plays.
#include <set>

#include "script/Resolve.h"
#include "tools/analysis/BookCheck.h"
#include "tools/bookc/Windows1252.h"

namespace {

std::string Para(int p) { return "paragraph " + std::to_string(p); }

// The commands a stretch of page text holds, as they are written.
std::string CommandsIn(const std::string& text) {
  // From "ab <N3> x <G>" this gives "<N3> <G>". A '<' that is never closed takes the rest of the
  // text with it.
  std::string found;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open);
    found += (found.empty() ? "" : " ") +
             text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  return found;
}

void CheckSkip(const ScannedBook& book, int p, const ScannedCommand& c, WarningList& out) {
  const std::string& text = book.pages[p].text;
  // Between a conditional command and its '{' every digit adds to the skip count.
  int16_t count = 0;
  // The scan starts behind the command and stops at the first brace or new command; only a '{' met
  // first makes this a block with a skip count.
  size_t i = c.end;
  for (; i < text.size() && text[i] != '{' && text[i] != '<' && text[i] != '}'; ++i) {
    // Digits need not stand together: "1 a 2{" gives 12. The count is held in 16 bits, so 40000
    // wraps to -25536, which is why a negative count is tested for below.
    if (text[i] >= '0' && text[i] <= '9') count = static_cast<int16_t>(count * 10 + (text[i] - '0'));
  }
  if (i >= text.size() || text[i] != '{' || count == 0) return;
  const std::string& file = book.model->pages[p].file;
  const int line = CommandLine(book, p, c);
  // This is the number of characters behind the '{'. With 10 of them a count of 10 already lands
  // past the last one, so equality is reported too.
  const size_t rest = text.size() - (i + 1);
  if (count < 0 || static_cast<size_t>(count) >= rest) {
    out.push_back({"skip-past-end", Para(p), file, line,
                   "<" + c.text + "> has the skip count " + std::to_string(count) + " before its block, but only " +
                       std::to_string(rest) +
                       " characters follow the '{': when the condition fails the rest of the page is lost"});
    return;
  }
  // A passed-over block ends at the first '}' after the skip: one the count
  // jumps over leaves the text after the block passed over as well.
  const size_t landing = i + 1 + static_cast<size_t>(count);
  const size_t blockEnd = text.find('}', i + 1);
  const size_t skipEnd = text.find('}', landing);
  // When both searches find the same '}', the skip stays inside the block and does no harm. A
  // block without any '}' is left alone here.
  if (blockEnd == std::string::npos || (skipEnd != std::string::npos && skipEnd <= blockEnd)) return;
  // The stretch runs from just behind the block's '}' up to and including the '}' where the skip
  // really ends, or to the end of the page when there is none.
  const std::string lost =
      text.substr(blockEnd + 1, skipEnd == std::string::npos ? std::string::npos : skipEnd - blockEnd);
  const std::string commands = CommandsIn(lost);
  out.push_back({"skip-over", Para(p), file, line,
                 "<" + c.text + "> has the skip count " + std::to_string(count) +
                     " before its block, which jumps past the block's '}': when the condition fails the reader "
                     "also passes over " +
                     (commands.empty() ? "the text \"" + lost + "\"" : commands) +
                     (skipEnd == std::string::npos ? " and the rest of the page" : "")});
}

void CheckAnswers(const ScannedBook& book, int p, const ScannedCommand& c, WarningList& out) {
  const std::vector<std::string> answers = CommandAnswers(c);
  for (size_t k = 0; k < answers.size(); ++k) {
    std::string why;
    // The blank test comes first, so two blank answers are both reported as blank and not as
    // repeats of each other.
    if (AnswersMatch(answers[k].c_str(), "")) {
      why = "is blank, and a blank box always takes the fallback";
    } else {
      // Only earlier answers are compared, and the first match is the one named. For "Seven", "7"
      // and "seven" the third is reported against answer 1, and the first is not reported at all.
      for (size_t j = 0; j < k && why.empty(); ++j) {
        if (AnswersMatch(answers[j].c_str(), answers[k].c_str())) {
          why = "reads the same as answer " + std::to_string(j + 1) + " (\"" + answers[j] +
                "\") once spaces and case are ignored, and that one is compared first";
        }
      }
    }
    if (why.empty()) continue;
    out.push_back({"answer-never-matches", Para(p), book.model->pages[p].file, CommandLine(book, p, c),
                   "<S>: answer " + std::to_string(k + 1) + " (\"" + answers[k] + "\") can never match: it " + why});
  }
}

// The line counts from 1 and includes the header and blank lines, so it is the line an editor
// shows.
struct TableRow {
  int line;
  std::string text;
};

// Data rows of a table, by index, with the line each stands on (blank lines skipped).
std::vector<TableRow> Rows(const SourceFile& file) {
  std::vector<TableRow> rows;
  bool header = true;
  int line = 0;
  size_t start = 0;
  // The <= lets a last row without a newline through. When the text does end in a newline, the
  // final pass sees an empty row, which is counted but not kept.
  while (start <= file.text.size()) {
    size_t end = file.text.find('\n', start);
    if (end == std::string::npos) end = file.text.size();
    ++line;
    const std::string row = file.text.substr(start, end - start);
    if (row.find_first_not_of(" \t\r") != std::string::npos) {
      if (!header) rows.push_back({line, row});
      header = false;
    }
    start = end + 1;
  }
  return rows;
}

// A cell of a row, in the reader's encoding like the rest of a message.
std::string Cell(const std::vector<TableRow>& rows, size_t index, size_t column) {
  // A missing row or a row with too few cells gives an empty text, so a message can still be made.
  if (index >= rows.size()) return "";
  size_t start = 0;
  // Columns count from 0: column 4 is what stands behind the fourth tab.
  for (size_t c = 0; c < column; ++c) {
    start = rows[index].text.find('\t', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  // Stopping at '\r' as well keeps a Windows line ending out of the last cell.
  const size_t end = rows[index].text.find_first_of("\t\r", start);
  const std::string utf8 = rows[index].text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::string text, problem;
  // A cell that cannot be converted is returned as it was read, in UTF-8.
  return Utf8ToWindows1252(utf8, text, problem) ? text : utf8;
}

// The reader emits a page's text at its commands: what follows the last one is dropped.
void CheckTextAfterEnd(const ScannedBook& book, int p, WarningList& out) {
  const ScannedPage& page = book.pages[p];
  // On a page without commands the end is 0, so all of its text counts as never shown.
  const size_t end = page.commands.empty() ? 0 : page.commands.back().end;
  // Spaces and braces alone are not words, so a closing '}' behind the last command gives no
  // warning.
  const size_t first = page.text.find_first_not_of(" {}", end);
  if (first == std::string::npos) return;
  std::string words = page.text.substr(first);
  while (!words.empty() && words.back() == ' ') words.pop_back();
  // A long text is cut to 37 characters and three dots, 40 in all.
  if (words.size() > 40) words = words.substr(0, 37) + "...";
  const std::vector<int>& lines = book.characterLines[p];
  out.push_back({"text-after-end", Para(p), book.model->pages[p].file,
                 first < lines.size() ? lines[first] : book.model->pages[p].line,
                 "the text \"" + words +
                     "\" after the page's last command is never shown: the reader shows text when a command "
                     "follows it; end the page with <G>"});
}

}  // namespace

void CheckMarkup(const ScannedBook& book, WarningList& out) {
  for (int p = 0; p < static_cast<int>(book.pages.size()); ++p) {
    // An unwritten page, or one without words, has no text to lose.
    if (HasText(book, p)) CheckTextAfterEnd(book, p, out);
    for (const ScannedCommand& c : book.pages[p].commands) {
      if (IsConditionalLetter(c.letter)) CheckSkip(book, p, c, out);
      if (c.letter == 'S') CheckAnswers(book, p, c, out);
    }
  }
}

void CheckMedia(const ScannedBook& book, const BookSource& source, WarningList& out) {
  const BookModel& model = *book.model;
  // Pictures named by the book's own settings or by an item count as shown even when no page
  // command uses them.
  std::set<int> shown = {model.info.openingPicture, model.info.bookPicture};
  for (const ItemSource& item : model.items) shown.insert(item.pictures.begin(), item.pictures.end());
  std::set<int> played;
  for (const ScannedPage& page : book.pages) {
    for (const ScannedCommand& c : page.commands) {
      // Every page is counted, with no regard to conditions or to whether a reader can reach it,
      // so a picture used only on an unreached page is not reported here.
      for (int n : PicturesShown(c)) shown.insert(n);
      if (c.letter == 'A') played.insert(c.reading.number);
    }
  }
  const std::vector<TableRow> pictureRows = Rows(source.pictures);
  for (size_t i = 0; i < model.pictures.size(); ++i) {
    if (shown.count(static_cast<int>(i)) != 0) continue;
    out.push_back({"unused-picture", "picture " + std::to_string(i), "pictures.tsv",
                   i < pictureRows.size() ? pictureRows[i].line : 1,
                   "picture " + std::to_string(i) + " (" + Cell(pictureRows, i, 4) + ") is never shown"});
  }
  const std::vector<TableRow> soundRows = Rows(source.sounds);
  // Unlike a picture, a sound is named from the model, so its table row supplies just the line.
  for (size_t i = 0; i < model.sounds.size(); ++i) {
    if (played.count(static_cast<int>(i)) != 0) continue;
    out.push_back({"unused-sound", "sound " + std::to_string(i), "sounds.tsv",
                   i < soundRows.size() ? soundRows[i].line : 1,
                   "sound " + std::to_string(i) + " (" + model.sounds[i] + ") is never played"});
  }
}
