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
#include "tests/book/MarkupScan.h"

const BookLoad& GlassHarbour() {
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
  if (texts.empty() && GlassHarbour().status == LoadStatus::Loaded) {
    for (const PageSource& page : GlassHarbour().tables->model.pages) {
      texts.push_back(page.written ? JoinWords(page.words) : "");
    }
  }
  return texts;
}

void UseGlassHarbour(FakePlatform& fake) {
  fake.Reset();
  fake.client = {0, 0, 529, 681};
  StartHeadlessReader(fake, &GlassHarbour().tables->book);
  CurrentScreen = PageView;
}

std::vector<int> BibleEndings() {
  std::ifstream file(TSY_GLASS_HARBOUR "/README.md");
  std::string line;
  bool inTable = false;
  std::vector<int> endings;
  while (std::getline(file, line)) {
    if (line.rfind("## ", 0) == 0) inTable = line.find("Endings") != std::string::npos;
    if (!inTable || line.rfind("| ", 0) != 0) continue;
    // The first cell: one paragraph, or a chain such as "691 → 704 → 712".
    const std::string cell = line.substr(2, line.find('|', 2) - 2);
    std::istringstream words(cell);
    std::string word;
    while (words >> word) {
      if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) endings.push_back(std::stoi(word));
    }
  }
  return endings;
}
