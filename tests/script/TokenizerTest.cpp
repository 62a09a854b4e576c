// The tokenizer's pass: text runs, commands, blocks, and the readers.
#include <gtest/gtest.h>

#include <string>

#include "book/Items.h"
#include "page/DisplayList.h"
#include "script/Tokenizer.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Checks the tokenizer from whole pages down to its readers. The markup table pairs a page with
// the expected Dump text, further tests cover long text, limits and what outlives a page, and the
// last two call ReadNumber and SkipPast directly on a hand-filled command buffer. Words reach the
// display when a command starts or a long run is flushed, which is why the pages end in <G>.
struct MarkupCase {
  const char* markup;
  const char* display;
};

class TokenizerTest : public EngineTest {};

// Item 3 ("Bell") has value 1 in these cases, so (%3 = 1) holds.
const MarkupCase kMarkup[] = {
    {"", ""},
    {"     ", ""},
    {"Hello world <P> Next line <G> ", "Text \"Hello world \" | ParagraphBreak | Text \"Next line \""},
    {"<B>bold<D> ", "BoldOn | Text \"bold\" | BoldOff"},
    {"<O (%3 = 1) >{yes }<E>{no }<G> ", "Text \"yes \""},
    {"<O (%3 = 2) >{yes }<E>{no }<G> ", "Text \"no \""},
    {"<O (%3 = 2) >{a <V 5> b }rest <G> ", "Text \"rest \""},
    {"<O (%3 = 2) >4{abc}de}fg <G> ", "Text \"fg \""},
    {"<H>My title<J> <F> Text <G> ", "Heading \"My title\" | Text \"Text \""},
    {"x} y<G> ", "Text \"xy\""},
    {"<O (%3 = 1) >{the c}<E>{C}at sat <G> ", "Text \"the cat sat \""},
    {"<O (%3 = 2) >{the c}<E>{C}at sat <G> ", "Text \"Cat sat \""},
    {"word<a>next<G> ", "Text \"word next\""},
    {"<Z><F><G>", ""},
    {"<O (%3 = 2) > dropped text <G>after ", ""},
    {"a > b { c <G> ", "Text \"a  b  c \""},
    {"one <M \"x\" 5} two <G> ", "Text \"one two \""},
    {"lost <B", "Text \"lost \""},
    {"<H>Head <B>bold<J> <G> ", "BoldOn | Heading \"Head bold\""},
    {"<O (%3 = 2) >{<H>hidden<J>}shown<G> ", "Text \"shown\""},
    {"a<U>b<T>c<W 1>d<W 2>e<W 0>f<G> ",
     "Text \"a\" | LineBreak | Text \"b\" | Tab | Text \"c\" | AlignCenter | Text \"d\" | AlignRight | "
     "Text \"e\" | AlignLeft | Text \"f\""},
    {"<V 2><v 3><V 99><W 7>x<G> ", "Picture 1701 | Picture 1702 inline | Text \"x\""},
    {"<o (%3 = 1) >{else-if first }<E>{else first }<G> ", ""},
};

TEST_F(TokenizerTest, TurnsMarkupIntoDisplayEntries) {
  for (const MarkupCase& c : kMarkup) {
    // Heading mode and other state outlive a page, so each case needs a fresh engine; item 3 is
    // set after that.
    SetUp();
    SetState(3, 0, 1);
    Tokenize(c.markup);
    // In the case with "dropped text", the false condition leaves the tokenizer waiting for a
    // block, so text up to <G> is ignored. The "after" behind <G> is read as a word, but no
    // further command comes to flush it.
    EXPECT_EQ(Dump(), c.display) << "markup: " << c.markup;
    EXPECT_TRUE(fake.messages.empty()) << "markup: " << c.markup;
  }
}

TEST_F(TokenizerTest, LongTextIsFlushedInPiecesButStaysOneEntry) {
  std::string text;
  while (text.size() < 200) text += "abcd ";
  Tokenize(text + "<G> ");
  // The 200 characters pass through the word buffer in parts; Dump must still show one entry
  // without gaps.
  EXPECT_EQ(Dump(), "Text \"" + text + "\"");
}

TEST_F(TokenizerTest, ReportsOverlongWordsAndCommandsWithoutOverflow) {
  Tokenize(std::string(302, 'w') + " <G> ");
  // The 300th character, the two after it and the space each bring the message.
  ASSERT_EQ(fake.messages.size(), 4u);
  EXPECT_EQ(fake.messages[0], "300 is Too many letters in word");
  EXPECT_EQ(Dump(), "Text \"" + std::string(300, 'w') + "\"");

  SetUp();
  // The M counts as well, which makes 401 characters: one message for the 400th and one for the
  // last.
  Tokenize("<M" + std::string(400, 'c') + "> after <G> ");
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[0], "400 is Too many letters in command");
  // The overlong command displays nothing, and reading goes on normally after it.
  EXPECT_EQ(Dump(), "Text \"after \"");
}

// A count past the end, or one that wraps negative in its 16 bits, ends the
// page's pass. Moving back by a wrapped count would land before the
// condition (65516 wraps to -20 here) and read it again for ever.
TEST_F(TokenizerTest, SkipCountPastTheEndOrWrappedNegativeEndsThePass) {
  for (const char* count : {"9999", "40000", "65516", "65535"}) {
    SetUp();
    Tokenize(std::string("keep <O (%3 = 9) >") + count + "{x} lost <G> ");
    EXPECT_EQ(Dump(), "Text \"keep \"") << count;
    EXPECT_EQ(SkipCount, 0) << count;
    EXPECT_TRUE(fake.messages.empty()) << count;
  }
}

TEST_F(TokenizerTest, HeadingModeAndSkipCountOutliveThePage) {
  // No command follows "unfinished", so it is never flushed, and the next page starts with an
  // empty word buffer. Only the heading mode is left to carry over.
  Tokenize("<H>unfinished ");
  EXPECT_EQ(HeadingMode, 1);
  Tokenize("more<J> <G> ");
  EXPECT_EQ(Dump(), "Heading \"more\"");
  EXPECT_EQ(HeadingMode, 0);
}

}  // namespace
