// Loading The Glass Harbour for the book tests.
#include "tests/book/GlassHarbourBook.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "page/Fonts.h"
#include "page/Geometry.h"
#include "shell/Navigation.h"
#include "headless/HeadlessReader.h"
#include "shell/ReaderState.h"
#include "tools/analysis/MarkupScan.h"

const BookLoad& GlassHarbour() {
  // A function-local static, so the folder is compiled on the first call and the references and
  // pointers taken from it stay valid between tests.
  static const BookLoad load = LoadBookFolder(TSY_GLASS_HARBOUR);
  return load;
}

std::string GlassHarbourLoadFailure() {
  const BookLoad& load = GlassHarbour();
  if (load.status == LoadStatus::Loaded) return "";
  if (load.status == LoadStatus::Unreadable) return load.error;
  std::string text;
  for (const BookFault& fault : load.faults) text += FormatFault(fault) + "\n";
  return text;
}

const std::vector<std::string>& GlassHarbourTexts() {
  static std::vector<std::string> texts;
  // After a failed load the list stays empty, so callers get no texts rather than an error.
  if (texts.empty() && GlassHarbour().status == LoadStatus::Loaded) {
    for (const PageSource& page : GlassHarbour().tables->model.pages) {
      // An unwritten page still adds an empty string, which keeps each text at its page's index.
      texts.push_back(page.written ? JoinWords(page.words) : "");
    }
  }
  return texts;
}

void UseGlassHarbour(FakePlatform& fake) {
  fake.Reset();
  fake.client = {0, 0, 529, 681};
  // The reader gets a pointer into the shared book, so the load must have succeeded before this is
  // called.
  StartHeadlessReader(fake, &GlassHarbour().tables->book);
  CurrentScreen = PageView;
}

std::vector<int> BookEndings() {
  std::ifstream file(TSY_GLASS_HARBOUR "/endings.tsv");
  std::string line;
  std::vector<int> endings;
  bool header = true;
  while (std::getline(file, line)) {
    // Drops the first line and blank lines. A missing file never enters the loop and gives an
    // empty list.
    if (header || line.empty()) {
      header = false;
      continue;
    }
    // paragraph, kind, name, then the epilogues the ending leads through.
    std::vector<std::string> cells;
    std::istringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '\t')) cells.push_back(cell);
    if (cells.empty() || cells[0].empty() || !std::isdigit(static_cast<unsigned char>(cells[0][0]))) {
      endings.push_back(-1);  // a row the tests cannot read is reported, not skipped
      continue;
    }
    endings.push_back(std::stoi(cells[0]));
    // The epilogue column is optional; such a row adds just its own paragraph.
    if (cells.size() < 4) continue;
    std::istringstream epilogues(cells[3]);
    std::string word;
    // Splits on spaces, so a fourth cell of "30 31" adds 30 and 31 after the ending itself.
    while (epilogues >> word)
      endings.push_back(std::isdigit(static_cast<unsigned char>(word[0])) ? std::stoi(word) : -1);
  }
  return endings;
}
