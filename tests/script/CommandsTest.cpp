// Formatting and media commands: sounds, item printing, headings, links.
#include <gtest/gtest.h>

#include "page/DisplayList.h"
#include "shell/Navigation.h"
#include "shell/StateImage.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Feeds small pages of markup through Tokenize and compares what the commands leave behind: sounds
// and messages recorded by the fake engine, the display list as text from Dump, and the link and
// bold globals. A test that reads several pages calls SetUp again between them when it needs a
// fresh engine, and leaves that call out when the point is what carries over.
class CommandsTest : public EngineTest {};

TEST_F(CommandsTest, SoundsPlayOnlyWhenEnabledAndStopAlways) {
  Tokenize("<A 3><A 12><A  5><A 39><A -1><C><G> ");
  EXPECT_EQ(fake.sounds, (std::vector<std::string>{"play THUNDER", "play ARROW", "play ELVESLAUGHING", "stop"}));

  SetUp();
  // SoundEnabled returns a reference, so the setting is written through the call. With it at 0 the
  // A command records nothing, yet C still records its stop.
  SoundEnabled() = 0;
  Tokenize("<A 3><C><G> ");
  EXPECT_EQ(fake.sounds, (std::vector<std::string>{"stop"}));
}

struct PrintCase {
  const char* markup;
  const char* display;
  const char* message;  // "" when none
};

TEST_F(CommandsTest, PrintsItemsByKind) {
  // Gold (4) = 25, Arrows (6) = -1, Watchman (9) in state "guard", Glass pane (7) in state 1.
  const PrintCase cases[] = {
      {"The <l %9><a>waits.<G> ", "Text \"The guard waits.\"", ""},
      {"<H>Gold<l %4><J> <G> ", "Heading \"Gold 25\"", ""},
      {"x<l %6><G> ", "Text \"x -1\"", ""},
      {"<l %7><G> ", "Picture 1702 inline", ""},
      {"<H><l %7><J> <G> ", "Heading \"\"", "Images not allowed in title"},
      {"<H>a<a>b<J> <G> ", "Heading \"a b\"", ""},
      {"[<l %0>]<l %178><l %-3><G> ", "Text \"[]\"", ""},
  };
  for (const PrintCase& c : cases) {
    SetUp();
    SetNumber(4, 25);
    SetNumber(6, -1);
    SetState(9, 1, 0);
    SetState(7, 1, 1);
    Tokenize(c.markup);
    EXPECT_EQ(Dump(), c.display) << c.markup;
    // An empty message must become an empty list, not a list holding one empty string, or the
    // quiet cases would fail.
    const std::vector<std::string> expected =
        c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(fake.messages, expected) << c.markup;
  }
}

TEST_F(CommandsTest, ItemTextInAHeadingThatOverflowsIsReportedAndCut) {
  SetNumber(4, 400);
  // 296 letters, a space and "400" make exactly 300. The message comes on reaching the limit, so
  // it appears although nothing is cut.
  Tokenize("<H>" + std::string(296, 'h') + "<l %4><J> <G> ");
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0], "300 is Too many letters in word");
  EXPECT_EQ(Dump(), "Heading \"" + std::string(296, 'h') + " 400\"");

  SetUp();
  SetNumber(4, 400);
  // 298 + 1 + 3 = 302. The message gives this uncut length, while only the space and the 4 still
  // fit below 300.
  Tokenize("<H>" + std::string(298, 'h') + "<l %4><J> <G> ");
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0], "302 is Too many letters in word");
  EXPECT_EQ(Dump(), "Heading \"" + std::string(298, 'h') + " 4\"");
}

TEST_F(CommandsTest, NextAndPrevLinksTakeTheLastNumber) {
  Tokenize("<n 12><p 5><p 7><G> ");
  EXPECT_EQ(NextLink.kind, ParagraphLink);
  EXPECT_EQ(NextLink.value, 12);
  EXPECT_EQ(PrevLink.kind, ParagraphLink);
  EXPECT_EQ(PrevLink.value, 7);
}

TEST_F(CommandsTest, BoldStateOutlivesThePage) {
  Tokenize("<B>x<G> ");
  // This page has no bold command, so the 1 checked next can only come from the page before it.
  Tokenize("y<G> ");
  EXPECT_EQ(ComposeBold, 1);
  Tokenize("<D><G> ");
  EXPECT_EQ(ComposeBold, 0);
}

}  // namespace
