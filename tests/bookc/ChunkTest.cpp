// Loading a book folder, and the paragraph store it builds: every page
// assembles to its words each followed by a space, and the chunks keep the
// store's properties, within the pool limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/Paragraphs.h"
#include "tests/bookc/BookChecks.h"
#include "tools/bookc/BookCompiler.h"
#include "tools/bookc/Chunks.h"

namespace {

const std::string TinyBook = std::string(TSY_TEST_BOOKS) + "/tiny";

// Loads the book and checks every written page against its words.
void ExpectPagesAssemble(const BookTables& tables) {
  UseBook(&tables.book);
  static char buffer[Limits::PageTextSize];
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const PageSource& page = tables.model.pages[p];
    if (page.special) {
      EXPECT_TRUE(IsSpecialPage(static_cast<int16_t>(p + 1)));
      continue;
    }
    std::string expected;
    for (const std::string& word : page.words) expected += word + " ";
    AssembleParagraphText(static_cast<int16_t>(p + 1), buffer);
    ASSERT_EQ(std::string(buffer), expected) << "paragraph " << p;
  }
  UseBook(nullptr);
}

TEST(BookcLoad, LoadsTheTinyBook) {
  const BookLoad load = LoadBookFolder(TinyBook);
  ASSERT_EQ(load.status, LoadStatus::Loaded) << (load.faults.empty() ? load.error : FormatFault(load.faults[0]));
  const Book& book = load.tables->book;
  EXPECT_EQ(ChunkPropertyProblems(book), "");
  ExpectPagesAssemble(*load.tables);

  EXPECT_STREQ(book.info.title, "The Tiny Harbour");
  EXPECT_STREQ(book.info.extraCredits, " ");
  EXPECT_EQ(book.info.bookPicture, 1);
  EXPECT_EQ(book.itemCount, 5);
  EXPECT_STREQ(book.items[2].states[2],
               "\x93"
               "afraid\x94");
  EXPECT_EQ(book.items[3].pictures[1], 3);
  EXPECT_EQ(book.items[4].minimum, -1);
  EXPECT_EQ(book.pictures[1].resourceId, 1864);
  EXPECT_STREQ(book.sounds[1], "HORSE_AND_CARRIAGE");
  EXPECT_EQ(book.restartParagraphs[1], 12);
  EXPECT_EQ(book.paragraphs[0].chunk, SpecialChunk);
  EXPECT_EQ(book.paragraphs[5].first, book.paragraphs[5].end);  // not written: an empty row

  // Words as the reader sees them: Windows-1252, labels whole, white space collapsed.
  UseBook(&book);
  static char buffer[Limits::PageTextSize];
  AssembleParagraphText(2, buffer);
  const std::string quay = buffer;
  EXPECT_NE(quay.find("over the harbour. The caf\xE9 is closing \x97 its owner \x93Mara\x94 waits\x85 "),
            std::string::npos);
  EXPECT_NE(quay.find("<M \"Walk to the   lighthouse\" 12> "), std::string::npos);
  UseBook(nullptr);
}

TEST(BookcLoad, ReportsAnUnreadableFolder) {
  const BookLoad load = LoadBookFolder(std::string(TSY_TEST_BOOKS) + "/no-such-book");
  EXPECT_EQ(load.status, LoadStatus::Unreadable);
  EXPECT_NE(load.error.find("no-such-book"), std::string::npos);
}

// A book of `pages` pages of `words` words each, drawn from a vocabulary of
// `vocabulary` distinct words of about 7 letters.
std::vector<PageSource> SyntheticPages(int pages, int words, int vocabulary) {
  std::vector<PageSource> book(Limits::ParagraphCount);
  uint32_t seed = 12345;
  for (int p = 1; p <= pages; ++p) {
    PageSource& page = book[p];
    page.written = true;
    page.file = "text/big.txt";
    page.line = p;
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      page.words.push_back("w" + std::to_string((seed >> 8) % static_cast<uint32_t>(vocabulary)) + "x");
      page.wordLines.push_back(p);
    }
  }
  book[0].written = book[0].special = true;
  return book;
}

TEST(BookcChunks, SpreadsABookOfFullSizeOverTheChunks) {
  BookTables tables;
  tables.model.pages = SyntheticPages(712, 153, 5000);  // about 109,000 words
  FaultList faults;
  ASSERT_TRUE(BuildChunks(tables.model.pages, tables.chunkTables, faults));
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const std::vector<uint16_t>& offsets = tables.chunkTables.offsets[c];
    const std::string& pool = tables.chunkTables.pools[c];
    tables.chunks[c] = WordChunk{offsets.data(), static_cast<int32_t>(offsets.size()), pool.c_str(),
                                 static_cast<int32_t>(pool.size())};
    EXPECT_GT(offsets.size(), 10000u) << "chunk " << c;
  }
  tables.book.paragraphs = tables.chunkTables.rows;
  tables.book.chunks = tables.chunks;
  EXPECT_EQ(ChunkPropertyProblems(tables.book), "");
  ExpectPagesAssemble(tables);
}

TEST(BookcChunks, PacksPagesTighterWhenAnEvenSpreadOverfillsAPool) {
  // 40 pages of 5 fresh words each (35 pool bytes): an even spread puts 5
  // pages (175 bytes) in a chunk, over a limit of 120, so pages are packed
  // 3 to a chunk (105 bytes) instead; 8 chunks then hold 24 pages.
  auto pages = [](int count) {
    std::vector<PageSource> book(Limits::ParagraphCount);
    for (int p = 0; p < count; ++p) {
      book[p].written = true;
      book[p].file = "text/a.txt";
      book[p].line = 2 * p + 1;
      for (int w = 0; w < 5; ++w) {
        book[p].words.push_back("p" + std::to_string(100 + p) + "w" + std::to_string(w));
        book[p].wordLines.push_back(2 * p + 2);
      }
    }
    return book;
  };
  ChunkTables chunks;
  FaultList faults;
  EXPECT_TRUE(BuildChunks(pages(24), chunks, faults, 120));
  for (int c = 0; c < Limits::ChunkCount; ++c) EXPECT_LT(chunks.pools[c].size(), 120u);
  EXPECT_TRUE(faults.empty());

  EXPECT_FALSE(BuildChunks(pages(25), chunks, faults, 120));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(FormatFault(faults[0]),
            "text/a.txt:49: the book's words overflow the word chunks: a pool would reach 140 bytes at "
            "paragraph 24 (a pool stays below 120)");
}

}  // namespace
