// Breaking the display list into lines: text, line ends, tabs, headings,
// pictures, controls, and the bounds of the pending line and its buffers.
// Metrics: 6 pixels a character (bold 7), lines 16 high, client 500 wide, so
// the text runs from 24 to 476.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "tests/page/PageFixture.h"

namespace {

// Checks how a display list becomes drawn lines by comparing exact positions. A test fills the
// list with Append calls, or with Tokenize where controls are needed, then calls Paint() and
// compares what the fake surface recorded. Draws() and DrawnText() empty that record, while loops
// that read fake.surface.draws directly clear it themselves. Loops over Append cases call
// ResetDisplayList() first, or the previous case would be laid out as well.
class LayoutTest : public PageTest {};

// Single spaces and no trailing one, so the text has 5 * count - 1 characters: 5 words are 24
// characters, 144 pixels.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "word" : " word";
  return text;
}

TEST_F(LayoutTest, AShortSentenceWaitsForTheEndOfThePage) {
  AppendText("One short sentence.");
  Paint();
  EXPECT_EQ(Draws(), "\"One short sentence.\"@24,0");
  // One line of 16 pixels and the extra pixel that ends it. That is less than the scroll page of
  // 557, so the scroll range is 557 - 1.
  EXPECT_EQ(LastContentHeight, 17);
  EXPECT_EQ(fake.scroll.maximum, 556);
  EXPECT_EQ(PendingCount, 0);
}

TEST_F(LayoutTest, FullLinesAreDrawnAtOnceAndTheLastOneIsAligned) {
  // 20 words: 15 fill the first line (450 of 452 pixels), 5 are left (144).
  const struct {
    int16_t alignment;
    uint32_t fullLineFormat;
    // A full line gets its alignment through the draw format, but a short last line is drawn
    // left-aligned at a computed x: (476 - 144) / 2 = 166 when centred, 476 - 144 = 332 when
    // right-aligned.
    int32_t lastLineX;
  } cases[] = {{0, DrawLeft, 24}, {1, DrawCenter, 166}, {2, DrawRight, 332}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    ResetDisplayList();
    AppendAlignment(c.alignment);
    AppendText(Words(20).c_str());
    Paint();
    ASSERT_EQ(fake.surface.draws.size(), 2u);
    const FakeDraw& full = fake.surface.draws[0];
    EXPECT_EQ(full.text, Words(15) + " ");
    EXPECT_EQ(full.format, c.fullLineFormat | DrawSingleLine | DrawVCenter | DrawNoPrefix);
    EXPECT_EQ(full.rect.right, 476);
    const FakeDraw& last = fake.surface.draws[1];
    EXPECT_EQ(last.text, Words(5));
    EXPECT_EQ(last.format, DrawLeft | DrawSingleLine | DrawVCenter | DrawNoPrefix);
    EXPECT_EQ(last.rect.left, c.lastLineX);
    EXPECT_EQ(last.rect.top, 17);
    fake.surface.draws.clear();
  }
}

// Centring halves the span from 0 to 476, not the one from the left margin, which would give 200.
TEST_F(LayoutTest, MixedLinesCentreOnTheWindowEdge) {
  fake.charWidth = 10;
  AppendAlignment(1);
  AppendText("0123456789");  // 100 pixels: (476 - 100) / 2
  Paint();
  EXPECT_EQ(Draws(), "\"0123456789\"@188,0");
}

// A line break moves by the height of the text's font, 25, and a paragraph break by twice that. A
// wrap adds one pixel to the height, giving 26.
TEST_F(LayoutTest, LineEndsMoveByTheLineHeight) {
  fake.lineHeight = 25;  // the text's font is taller than the default line
  const struct {
    const char* name;
    std::function<void()> between;
    int32_t nextTop;
  } cases[] = {
      {"line break", [] { AppendLineBreak(); }, 25},
      {"paragraph break", [] { AppendParagraphBreak(); }, 50},
      {"wrap", [] { AppendText((" " + Words(15)).c_str()); }, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDisplayList();
    AppendText("word");
    c.between();
    AppendText(" last");
    Paint();
    EXPECT_EQ(fake.surface.draws.back().text, c.nextTop == 26 ? "word last" : " last");
    EXPECT_EQ(fake.surface.draws.back().rect.top, c.nextTop);
    fake.surface.draws.clear();
  }
}

// Stops are multiples of TabWidth from x = 0, so from the margin at 24 the first is 28 and the
// second 42. From 468 the next stop is 34 * 14 = 476, the limit itself, so the tab is ignored. A
// TabWidth of 0 leaves the pen where it is.
TEST_F(LayoutTest, TabsAdvanceToStopsCountedFromTheWindowEdge) {
  const std::string nearlyFull(74, 'x');  // 444 pixels: the pen stands at 468
  const struct {
    const char* name;
    std::function<void()> build;
    int32_t tabWidth;
    std::string draws;
  } cases[] = {
      {"one tab",
       [] {
         AppendTab();
         AppendText("x");
       },
       14, "\"x\"@28,0"},
      {"two tabs",
       [] {
         AppendTab();
         AppendTab();
         AppendText("x");
       },
       14, "\"x\"@42,0"},
      {"tab reaching the limit",
       [&] {
         AppendText(nearlyFull.c_str());
         AppendTab();
         AppendText("y");
       },
       14, "\"" + nearlyFull + "\"@24,0 | \"y\"@468,0"},
      {"no tab stops",
       [] {
         AppendTab();
         AppendText("x");
       },
       0, "\"x\"@24,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDisplayList();
    TabWidth = c.tabWidth;
    c.build();
    Paint();
    EXPECT_EQ(Draws(), c.draws);
  }
}

// The title's rectangle starts at x = 0, outside the text margin, and the band is inverted after
// the title is drawn. The text below starts at 16, because a heading adds no extra pixel.
TEST_F(LayoutTest, HeadingsShowTheirBandOnlyAtTheTopOfThePage) {
  AppendHeading("Title");
  AppendText("x");
  Paint();
  ASSERT_EQ(fake.surface.draws.size(), 3u);
  EXPECT_EQ(fake.surface.draws[0].font, BoldFont);
  EXPECT_EQ(fake.surface.draws[0].format, DrawCenter | DrawSingleLine | DrawNoPrefix);
  EXPECT_EQ(Draws(), "\"Title\"@0,0 | invert@0,0-500,16 | \"x\"@24,16");

  DrawingOffset = -5;  // scrolled: the same page, so the view stays where it is
  Paint();
  EXPECT_EQ(Draws(), "\"Title\"@0,-5 | \"x\"@24,11");

  // A heading fits into the width from the window's left edge to the right
  // margin (476, not 452); what does not fit is dropped.
  const std::string head(65, 'h');  // with its space 462 pixels in bold
  ResetDisplayList();
  AppendHeading((head + " tail").c_str());
  Paint();
  EXPECT_EQ(fake.surface.draws.front().text, head + " ");
}

// A bold switch splits the line into pieces, each measured and drawn in its own font: "ab " takes
// 18 pixels in light, which puts "cd" at 42.
TEST_F(LayoutTest, BoldTakesEffectAtItsPlaceInTheLine) {
  AppendText("ab ");
  AppendBoldOn();
  AppendText("cd");
  AppendBoldOff();
  AppendLineBreak();
  AppendBoldOn();
  AppendText("ef");
  Paint();
  const auto& draws = fake.surface.draws;
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].font, LightFont);
  EXPECT_EQ(draws[1].font, BoldFont);
  EXPECT_EQ(draws[2].font, BoldFont);                               // bold from the start of an empty line
  EXPECT_EQ(Draws(), "\"ab \"@24,0 | \"cd\"@42,0 | \"ef\"@24,16");  // "cd" measured bold: 14
  // Bold still on at the end of the list stays on after the paint, so a test that paints several
  // lists has to reset it.
  EXPECT_EQ(LayoutBold, 1);
}

// Bitmap 1701 is 40 by 30 unless a case changes it. After 70 characters the pen is at 444, and 444
// + 40 passes 476, so the picture moves down by 16, where a text wrap would move by 17. At the
// margin a picture cannot gain room by wrapping, so it is drawn there and what follows wraps.
TEST_F(LayoutTest, PicturesHangFromTheLineTop) {
  const struct {
    const char* name;
    std::function<void(FakePlatform&)> build;
    std::string draws;
  } cases[] = {
      {"non-inline ends its line",
       [](FakePlatform&) {
         AppendText("before");
         AppendPicture(2, 0);
         AppendText("after");
       },
       "\"before\"@24,0 | bitmap 1701@60,0 | \"after\"@24,30"},
      {"inline keeps the line open",
       [](FakePlatform&) {
         AppendPicture(2, 1);
         AppendText("x");
       },
       "bitmap 1701@24,0 | \"x\"@64,0"},
      {"too wide for the rest of the line",
       [](FakePlatform&) {
         AppendText(std::string(70, 'x').c_str());
         AppendPicture(2, 1);
       },
       "\"" + std::string(70, 'x') + "\"@24,0 | bitmap 1701@24,16"},
      {"wider than the line at the margin overruns it",
       [](FakePlatform& f) {
         f.bitmapSizes[1701] = {600, 30};
         AppendPicture(2, 1);
         AppendText("x");
       },
       "bitmap 1701@24,0 | \"x\"@24,31"},
      {"unreadable: as wide as the limit, no height",
       [](FakePlatform& f) {
         f.missingBitmaps[1701] = true;
         AppendPicture(2, 1);
         AppendText("x");
       },
       "bitmap 1701@24,0 | \"x\"@24,17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDisplayList();
    fake.bitmapSizes.clear();
    fake.missingBitmaps.clear();
    c.build(fake);
    Paint();
    EXPECT_EQ(Draws(), c.draws);
  }
}

// A text button is its label plus 12 pixels: "Go on" takes 30 + 12 = 42, and with the gap of 2 the
// text resumes at 68. Unlike a picture, a control too wide for the line moves down once even at
// the margin, and is then placed although it still does not fit.
TEST_F(LayoutTest, ControlsArePlacedInTheTextFlow) {
  const std::string wide(80, 'W');  // a label 492 pixels wide
  const struct {
    const char* name;
    std::string markup;
    int32_t x, y;
    std::string draws;
  } cases[] = {
      {"text button, then a 2-pixel gap", "<M \"Go on\" 41>x<G> ", 24, 0, "\"x\"@68,0"},
      {"picture button, no gap", "<M $2 42>x<G> ", 24, 0, "\"x\"@64,0"},
      {"after text", "before<M \"Go on\" 41><G> ", 60, 0, "\"before\"@24,0"},
      {"too wide at the margin: an empty line first", "<M \"" + wide + "\" 41><G> ", 24, 16, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tokenize(c.markup);
    fake.repaints = 0;
    Paint();
    const FakeControl& control = fake.controls.back();
    EXPECT_EQ(control.x, c.x);
    EXPECT_EQ(control.y, c.y);
    EXPECT_TRUE(control.visible);
    EXPECT_EQ(Buttons[0].placedX, c.x);
    EXPECT_EQ(Buttons[0].placedY, c.y);
    EXPECT_EQ(fake.repaints, 1);                               // moved once, then found in place
    fake.surface.draws.resize(fake.surface.draws.size() / 2);  // the first of the two paints
    EXPECT_EQ(Draws(), c.draws);
  }
}

TEST_F(LayoutTest, ControlsReachingTheIconBarAreHidden) {
  // A 20-pixel button under a picture; the icon bar starts at 575.
  const struct {
    // With a height of 554 the button ends at 574 and shows; with 555 its bottom edge is exactly
    // 575, which already counts as reaching the bar.
    int32_t pictureHeight;
    bool visible;
  } cases[] = {{554, true}, {555, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pictureHeight);
    fake.bitmapSizes[1701] = {40, c.pictureHeight};
    Tokenize("<V 2><M \"Go on\" 41><G> ");
    Paint();
    EXPECT_EQ(fake.controls.back().y, c.pictureHeight);
    EXPECT_EQ(fake.controls.back().visible, c.visible);
  }
  OnVerticalScroll(1);  // one line down brings it wholly above the bar
  EXPECT_EQ(fake.controls.back().y, 555 - 16);
  EXPECT_TRUE(fake.controls.back().visible);
}

TEST_F(LayoutTest, TheLastAnswerBoxPlacedHasTheFocus) {
  Tokenize("<S (seven) 30 31><S (dark blue) 30 31><G> ");
  for (int paint = 0; paint < 2; ++paint) {
    fake.calls.clear();
    Paint();
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.back(), "focus 2");
  }
}

// No space fits on the line, so the layout has to cut by characters: 75 of them take 450 of 452
// pixels. Each line must take at least one character, or the layout would never advance; with no
// room at all, 100 + 4 characters make 104 draws.
TEST_F(LayoutTest, AnOverlongWordIsCutSoTheLayoutEnds) {
  const std::string word(100, 'w');  // 600 pixels, the line holds 452
  AppendText((word + " end").c_str());
  Paint();
  EXPECT_EQ(Draws(), "\"" + word.substr(0, 75) + "\"@24,0 | \"" + word.substr(75) + " end\"@24,17");

  TextArea.right = 30;  // no room at all: one character a line
  Paint();
  EXPECT_EQ(fake.surface.draws.size(), 104u);
  EXPECT_EQ(DrawnText(), word + " end");
}

// The pending line holds ten pieces. Ten pictures use only 100 of 452 pixels, so it is the count
// that ends the line: the tenth stands at 24 + 9 * 10 = 114 and the eleventh starts the next line.
TEST_F(LayoutTest, AFullPendingLineWrapsEarly) {
  fake.bitmapSizes[1701] = {10, 10};
  for (int i = 0; i < 15; ++i) AppendPicture(2, 1);
  Paint();
  ASSERT_EQ(fake.surface.draws.size(), 15u);
  EXPECT_EQ(fake.surface.draws[9].rect.left, 114);
  EXPECT_EQ(fake.surface.draws[9].rect.top, 0);
  EXPECT_EQ(fake.surface.draws[10].rect.left, 24);
  EXPECT_EQ(fake.surface.draws[10].rect.top, 17);
}

// Width is no limit here: 250 characters take 1500 pixels. The cut at 195 is the last space within
// the pool's 199 characters. After a tab the line is no longer empty, so it is ended first and the
// text is cut on the next one. In the last case three pieces use 180 characters and the fourth
// would make 240, so it wraps.
TEST_F(LayoutTest, TheLineTextPoolNeverOverflows) {
  TextArea.right = 2000;  // lines far longer than the pool's 199 characters
  std::string text;
  for (int i = 0; i < 50; ++i) text += "abcd ";
  const std::string kept = text.substr(0, 195);
  const std::string piece(60, 'p');
  const struct {
    const char* name;
    std::function<void()> build;
    std::string draws;
  } cases[] = {
      {"long last piece on an empty line", [&] { AppendText(text.c_str()); },
       "\"" + kept + "\"@24,0 | \"" + text.substr(195) + "\"@24,17"},
      {"long last piece after a tab",
       [&] {
         AppendTab();
         AppendText(text.c_str());
       },
       "\"" + kept + "\"@24,17 | \"" + text.substr(195) + "\"@24,34"},
      {"pieces filling the pool",
       [&] {
         for (int i = 0; i < 4; ++i) {
           AppendText(piece.c_str());
           AppendBoldOn();
         }
       },
       "\"" + piece + "\"@24,0 | \"" + piece + "\"@384,0 | \"" + piece + "\"@804,0 | \"" + piece + "\"@24,17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDisplayList();
    LayoutBold = 0;
    LineBold = 0;
    c.build();
    Paint();
    EXPECT_EQ(Draws(), c.draws);
    EXPECT_EQ(LineTextPoolUsed, 0);
  }
}

}  // namespace
