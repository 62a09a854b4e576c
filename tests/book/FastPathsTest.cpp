// The page build's and the line fitting's fast paths against plain
// references written straight from their rules, over every page of the
// shipped book and over texts made to hit the edges: word-by-word assembly,
// the character-by-character line scan, and the markup and space scans.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "book/BookData.h"
#include "book/MarkupIndex.h"
#include "book/Paragraphs.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "platform/TextScan.h"
#include "shell/Navigation.h"
#include "shell/PageCycle.h"
#include "tests/book/GlassHarbourBook.h"

namespace {

// Where a text's markup characters stand, one character at a time, then its length.
std::vector<int16_t> ReferenceMarkup(const std::string& text) {
  std::vector<int16_t> places;
  for (size_t i = 0; i < text.size(); ++i) {
    if (strchr("<>{}", text[i]) != nullptr && text[i] != '\0') places.push_back(static_cast<int16_t>(i));
  }
  places.push_back(static_cast<int16_t>(text.size()));
  return places;
}

std::vector<int16_t> ListOf(const int16_t* list, int32_t length) {
  std::vector<int16_t> places;
  for (;; ++list) {
    places.push_back(*list);
    if (*list == length) return places;
  }
}

// A page's words from the tables, each followed by one space.
std::string JoinWords(const Book& book, int page) {
  const ParagraphEntry& row = book.paragraphs[page - 1];
  std::string text;
  if (row.chunk < 0) return text;
  const WordChunk& chunk = book.chunks[row.chunk];
  for (int32_t i = row.first; i < row.end; ++i) (text += chunk.pool + chunk.offsets[i]) += ' ';
  return text;
}

// The line scan as its rules give it: each character copied before it is
// looked at, a measure at every space, the whole text tried last.
int32_t ReferenceFitLine(char (&line)[Limits::LineBufferSize], const char* text, int32_t* lineHeight,
                         int32_t* width, Surface& surface, FontHandle font) {
  surface.SelectFont(font);
  const int32_t room = Limits::LineBufferSize - 1;
  int32_t best = 0, i = 0;
  TextSize bestSize = {0, 0};
  bool stopped = false;
  for (; text[i] != '\0' && i < room; ++i) {
    line[i] = text[i];
    if (text[i] != ' ') continue;
    const TextSize size = surface.MeasureText(line, i + 1);
    if (size.cx >= *width) {
      stopped = true;
      break;
    }
    best = i + 1;
    bestSize = size;
  }
  if (!stopped && text[i] == '\0' && best < i) {
    const TextSize size = surface.MeasureText(line, i);
    if (size.cx < *width) {
      best = i;
      bestSize = size;
    }
  }
  line[best] = '\0';
  if (best != 0) {
    if (bestSize.cy > *lineHeight) *lineHeight = bestSize.cy;
    *width = bestSize.cx;
  }
  return best;
}

// A proportional font: each character's width depends on the character,
// as with a real face, so a piece's width is no multiple of its length.
class ProportionalSurface : public Surface {
 public:
  FontHandle SelectFont(FontHandle font) override {
    const FontHandle previous = selected;
    selected = font;
    return previous;
  }
  TextSize MeasureText(const char* text, int32_t length) override {
    ++measures;
    int32_t cx = 0;
    for (int32_t i = 0; i < length; ++i) cx += 2 + static_cast<unsigned char>(text[i]) % 11 + (selected == 2 ? 1 : 0);
    return {cx, 12 + length % 5};
  }
  void DrawTextRun(const char*, int32_t, const PixelRect&, uint32_t) override {}
  void InvertArea(const PixelRect&) override {}
  bool BitmapResourceSize(uint16_t, int32_t*, int32_t*) override { return false; }
  void DrawBitmapResource(uint16_t, int32_t, int32_t) override {}
  void DrawBitmap(BitmapHandle, int32_t, int32_t, int32_t, int32_t) override {}
  FontHandle selected = 0;
  int32_t measures = 0;
};

struct Fitted {
  int32_t count, width, height;
  std::string piece;
  FontHandle selected;
  bool operator==(const Fitted& other) const {
    return count == other.count && width == other.width && height == other.height && piece == other.piece &&
           selected == other.selected;
  }
};

template <typename Fit>
Fitted FitWith(Fit fit, ProportionalSurface& surface, const char* text, int32_t available, FontHandle font) {
  char line[Limits::LineBufferSize];
  int32_t width = available, height = 13;
  surface.selected = 0;
  const int32_t count = fit(line, text, &height, &width, surface, font);
  return {count, width, height, std::string(line), surface.selected};
}

// The fitting measures fewer pieces than the plain scan, never more than it
// and never a different result.
void ExpectSameFit(ProportionalSurface& surface, const std::string& text, int32_t available, FontHandle font,
                   int64_t* fastMeasures, int64_t* plainMeasures) {
  const int32_t before = surface.measures;
  const Fitted fast = FitWith(FitLine, surface, text.c_str(), available, font);
  const int32_t between = surface.measures;
  const Fitted plain = FitWith(ReferenceFitLine, surface, text.c_str(), available, font);
  *fastMeasures += between - before;
  *plainMeasures += surface.measures - between;
  EXPECT_TRUE(fast == plain) << "width " << available << ": \"" << text.substr(0, 80) << "\" gives " << fast.count
                             << " \"" << fast.piece.substr(0, 40) << "\" width " << fast.width << ", expected "
                             << plain.count << " width " << plain.width;
}

// Texts that meet the scan's edges: lengths around the line buffer's size,
// runs of spaces, words longer than sixteen bytes, a space at every offset.
std::vector<std::string> EdgeTexts() {
  std::vector<std::string> texts = {" ", "a", "a ", "  ", "ab  cd", std::string(498, 'w'), std::string(499, 'w'),
                                    std::string(500, 'w'), std::string(499, 'w') + " x", std::string(498, 'w') + " x"};
  std::mt19937 random(7);
  const char alphabet[] = "abcdefghij  .,<";
  for (int n = 0; n < 300; ++n) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 700);
    for (int i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    if (n % 3 == 0) text.insert(random() % text.size(), std::string(random() % 40, 'z'));
    texts.push_back(text);
  }
  return texts;
}

TEST(FastPaths, EveryPageAssemblesToItsWordsJoined) {
  ASSERT_EQ(GlassHarbour().status, LoadStatus::Loaded) << GlassHarbourLoadFailure();
  FakePlatform fake;
  UseGlassHarbour(fake);
  const Book& book = GlassHarbour().tables->book;
  for (int16_t page = 2; page <= Limits::ParagraphCount; ++page) {
    memset(PageText, 'x', sizeof PageText);  // the fast copy must not lean on what was there
    const int32_t length = AssembleParagraphText(page, PageText);
    ASSERT_EQ(std::string(PageText), JoinWords(book, page)) << "page " << page;
    // The markup list, first made and then kept.
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(ListOf(ParagraphMarkup(page, PageText, length), length), ReferenceMarkup(PageText)) << "page " << page;
    }
  }
  EXPECT_TRUE(fake.messages.empty());
}

// Pools of words of every length from 0 to 40, read from their starts and
// from inside them (an offset may point at a word's tail), nearest the
// pool's end too: the copy that takes a word's length from the index must
// make the text that joining the words makes.
TEST(FastPaths, AssemblyAgreesWithTheWordsOnEveryLengthAndPoolEnd) {
  FakePlatform fake;
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string pool;
    while (pool.size() < 300 + static_cast<size_t>(round)) {
      std::string word(random() % 41, static_cast<char>('a' + random() % 26));
      // Markup characters in some words, at any place in them.
      for (size_t k = 0; k < word.size(); ++k) {
        if (random() % 7 == 0) word[k] = "<>{}"[random() % 4];
      }
      pool += word;
      pool += '\0';
    }
    std::vector<uint16_t> offsets;
    for (int i = 0; i < 120; ++i) {
      // Half from near the end, where sixteen bytes cannot be read.
      const size_t from = i % 2 ? pool.size() - 1 - random() % 20 : random() % pool.size();
      offsets.push_back(static_cast<uint16_t>(from));
    }
    WordChunk chunks[Limits::ChunkCount] = {};
    chunks[3] = {offsets.data(), static_cast<int32_t>(offsets.size()), pool.data(), static_cast<int32_t>(pool.size())};
    std::vector<ParagraphEntry> rows(Limits::ParagraphCount, ParagraphEntry{SpecialChunk, 0, 0});
    rows[4] = {3, 0, static_cast<int32_t>(offsets.size())};
    rows[5] = {3, 17, 60};
    Book book{};
    book.paragraphs = rows.data();
    book.chunks = chunks;
    UseBook(&book);
    for (int16_t page : {5, 6}) {
      memset(PageText, 'x', sizeof PageText);
      const int32_t length = AssembleParagraphText(page, PageText);
      ASSERT_EQ(std::string(PageText), JoinWords(book, page)) << "round " << round << " page " << page;
      ASSERT_EQ(length, static_cast<int32_t>(strlen(PageText)));
      // Each round's book is a new one with the same page numbers: no list is kept from the last.
      ASSERT_EQ(ListOf(ParagraphMarkup(page, PageText, length), length), ReferenceMarkup(PageText))
          << "round " << round;
    }
    // The same book with a row moved: the kept list is not the new text's.
    rows[5] = {3, 20, 75};
    const int32_t length = AssembleParagraphText(6, PageText);
    ASSERT_EQ(ListOf(ParagraphMarkup(6, PageText, length), length), ReferenceMarkup(PageText)) << "round " << round;
  }
  UseBook(nullptr);
  EXPECT_TRUE(fake.messages.empty());
}

// Pages of nothing but markup, more of them than the kept lists have room
// for: the pages listed after the room ran out are listed at every build.
TEST(FastPaths, MarkupListsBeyondTheirRoomAreStillRight) {
  FakePlatform fake;
  std::string pool = std::string("<x>") + '\0' + "{" + '\0' + "word" + '\0' + std::string(20, '\0');
  std::vector<uint16_t> offsets;
  for (int i = 0; i < 1500; ++i) offsets.push_back(static_cast<uint16_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 4 : 6));
  WordChunk chunks[Limits::ChunkCount] = {};
  chunks[0] = {offsets.data(), static_cast<int32_t>(offsets.size()), pool.data(), static_cast<int32_t>(pool.size())};
  std::vector<ParagraphEntry> rows(Limits::ParagraphCount, ParagraphEntry{0, 0, static_cast<int32_t>(offsets.size())});
  Book book{};
  book.paragraphs = rows.data();
  book.chunks = chunks;
  UseBook(&book);
  for (int pass = 0; pass < 2; ++pass) {
    for (int16_t page = 1; page <= 120; ++page) {  // 1,500 places a page
      const int32_t length = AssembleParagraphText(page, PageText);
      ASSERT_EQ(ListOf(ParagraphMarkup(page, PageText, length), length), ReferenceMarkup(PageText))
          << "pass " << pass << " page " << page;
    }
  }
  UseBook(nullptr);
  EXPECT_TRUE(fake.messages.empty());
}

TEST(FastPaths, LineFittingAgreesWithTheCharacterScan) {
  ASSERT_EQ(GlassHarbour().status, LoadStatus::Loaded) << GlassHarbourLoadFailure();
  FakePlatform fake;
  UseGlassHarbour(fake);
  std::vector<std::string> texts = EdgeTexts();
  // Every run of body text of the book, as the layout meets it.
  for (int16_t page = 2; page <= Limits::ParagraphCount; ++page) {
    CurrentPage = page;
    RebuildPage();
    for (int16_t i = 0; i < DisplayCount; ++i) {
      if (DisplayList[i].kind == Text || DisplayList[i].kind == Heading) texts.emplace_back(DisplayList[i].text);
    }
  }
  ProportionalSurface surface;
  int64_t fastMeasures = 0, plainMeasures = 0;
  for (const std::string& text : texts) {
    for (int32_t available : {1, 5, 37, 200, 523, 3000, 1 << 30}) {
      for (FontHandle font : {FontHandle{1}, FontHandle{2}}) {
        ExpectSameFit(surface, text, available, font, &fastMeasures, &plainMeasures);
      }
    }
  }
  EXPECT_LT(fastMeasures, plainMeasures);
}

TEST(FastPaths, ScansStopWhereTheCharacterLoopsStop) {
  // Every start offset against a 16-byte block, every stop character, and a
  // second markup character at every distance after the first.
  alignas(16) char buffer[96];
  int16_t list[sizeof buffer + 1];
  const char stops[] = {'<', '>', '{', '}', ' ', '\0'};
  for (char stop : stops) {
    for (int start = 0; start < 20; ++start) {
      for (int at = start; at < 80; ++at) {
        for (int second : {0, 1, 5, 15, 16, 17}) {
          memset(buffer, 'a', sizeof buffer);
          buffer[sizeof buffer - 1] = '\0';
          if (second > 0 && at + second < 94) buffer[at + second] = '}';
          buffer[at] = stop;
          const char* text = buffer + start;
          const char* space = text;
          while (*space != '\0' && *space != ' ') ++space;
          ASSERT_EQ(TextScan::FindSpaceOrEnd(text), space)
              << "stop " << int(stop) << " start " << start << " at " << at;
          const int32_t length = static_cast<int32_t>(strlen(text));
          const int32_t count = TextScan::ListMarkup(text, length, list);
          const std::vector<int16_t> expected = ReferenceMarkup(text);
          ASSERT_EQ(count + 1, static_cast<int32_t>(expected.size()));
          ASSERT_EQ(ListOf(list, length), expected) << "stop " << int(stop) << " start " << start << " at " << at;
        }
      }
    }
  }
  // Bytes that differ from a markup character in one bit are not markup.
  for (int c = 1; c < 256; ++c) {
    alignas(16) char text[32] = {};
    memset(text, 'a', 20);
    text[3] = static_cast<char>(c);
    const bool markup = strchr("<>{}", c) != nullptr;
    for (int32_t length : {4, 20}) {  // the character in the short tail and in a whole block
      TextScan::ListMarkup(text, length, list);
      EXPECT_EQ(list[0], markup ? 3 : length) << c;
    }
  }
}

}  // namespace
