// Assembling a page's text from the paragraph store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "book/Paragraphs.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Sets pages in the fixture's book, assembles them into the shared PageText buffer, and compares
// that text and the messages the fake engine has collected. The SetPage calls come before
// book.Use(), and assembly comes after it. PageText keeps its content between calls, which the
// second test relies on.
class ParagraphsTest : public EngineTest {};

TEST_F(ParagraphsTest, PagesAssembleToTheirWordsEachFollowedByASpace) {
  book.SetPage(2, "It  begins\nhere. <M \"Go on\" 41> <G>");
  book.SetPage(3, "here. again");
  book.Use();
  AssembleParagraphText(2, PageText);
  EXPECT_STREQ(PageText, "It begins here. <M \"Go on\" 41> <G> ");
  AssembleParagraphText(3, PageText);
  EXPECT_STREQ(PageText, "here. again ");
  // Pages that were not set give an empty string and no message; 713 is the last page number.
  for (int16_t page : {8, 9, 10, 713}) {
    AssembleParagraphText(page, PageText);
    EXPECT_STREQ(PageText, "") << page;
  }
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ParagraphsTest, SpecialAndMissingPagesKeepTheBuffer) {
  book.SetPage(2, "kept");
  book.Use();
  EXPECT_TRUE(IsSpecialPage(1));
  EXPECT_FALSE(IsSpecialPage(2));
  EXPECT_FALSE(IsSpecialPage(0));
  EXPECT_FALSE(IsSpecialPage(714));
  AssembleParagraphText(2, PageText);
  // Page 1 is special and the others lie outside 1 to 713, so each adds a message and leaves the
  // text of page 2 in place.
  for (int16_t page : {1, 0, 714, -5}) AssembleParagraphText(page, PageText);
  EXPECT_STREQ(PageText, "kept ");
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Paragraph 1 does not exist", "Paragraph 0 does not exist",
                                                     "Paragraph 714 does not exist", "Paragraph -5 does not exist"}));
}

TEST_F(ParagraphsTest, TooLongPagesStopAtTheLastWordThatFits) {
  // 642 words of nine letters: each takes ten characters with its space.
  std::string text;
  for (int i = 0; i < 642; ++i) text += "abcdefghi ";
  book.SetPage(20, text);
  // 6410 characters plus eight letters and their space make 6419, the longest text that fits.
  book.SetPage(21, text.substr(0, 641 * 10) + "abcdefgh");  // exactly 6419 characters
  book.Use();
  AssembleParagraphText(21, PageText);
  EXPECT_EQ(strlen(PageText), 6419u);
  EXPECT_TRUE(fake.messages.empty());

  AssembleParagraphText(20, PageText);
  EXPECT_EQ(strlen(PageText), 6410u);  // 641 words fit; the 642nd would reach 6420
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"642 is Too many words"}));
}

}  // namespace
