// The paint handler: the rebuild, the extra paints it asks for, and paints
// that arrive while an engine message box is open during a build.
#include <gtest/gtest.h>

#include <string>

#include "shell/PageCycle.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"
#include "tests/page/PageFixture.h"

namespace {

class PaintTest : public PageTest {};

TEST_F(PaintTest, ARebuildStartsFromTheDefaultFontAndAnEmptyPage) {
  ShowPage(3, "<M \"Go on\" 41><G> ");
  fake.defaultLineHeight = 20;
  fake.averageCharWidth = 8;
  fake.scroll.position = 300;
  ShowPage(4, "plain<G> ");
  EXPECT_EQ(DefaultLineHeight, 20);
  EXPECT_EQ(AverageCharWidth, 8);
  EXPECT_EQ(TabWidth, 16);
  EXPECT_TRUE(fake.controls[0].destroyed);
  EXPECT_EQ(ButtonCount, 0);
  EXPECT_EQ(fake.scroll.position, 0);
  EXPECT_EQ(Dump(), "Text \"plain\"");
  EXPECT_EQ(RebuildPending, 0);
}

TEST_F(PaintTest, MovedControlsAskForOneMorePaint) {
  ShowPage(3, "text<M \"Go on\" 41><G> ");
  EXPECT_EQ(fake.paints, 2);
  EXPECT_EQ(fake.repaints, 1);
  EXPECT_EQ(fake.controls.size(), 1u);  // built once
  EXPECT_EQ(RepaintAgain, 0);

  fake.paints = fake.repaints = 0;
  Paint();  // nothing moved: one paint
  EXPECT_EQ(fake.paints, 1);
  EXPECT_EQ(fake.repaints, 0);
}

TEST_F(PaintTest, ARebuildOfAScrolledViewGoesBackToTheTop) {
  // A rebuild that does not come from navigation (the opening timer's) keeps
  // the offset: the first paint resets it and asks for a paint from the top,
  // where a control moves once more. The chain ends there.
  const struct {
    const char* markup;
    int paints;
  } cases[] = {{"text<G> ", 2}, {"text<M \"Go on\" 41><G> ", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    book.SetPage(3, c.markup);
    book.Use();
    CurrentPage = 3;
    DrawingOffset = -100;
    fake.paints = 0;
    fake.surface.draws.clear();
    RebuildPending = 1;
    PaintPage();
    EXPECT_EQ(fake.paints, c.paints);
    EXPECT_EQ(DrawingOffset, 0);
    EXPECT_EQ(fake.surface.draws.back().rect.top, 0);
  }
  EXPECT_EQ(fake.controls.back().y, 0);
}

TEST_F(PaintTest, AlignmentCarriesOverToTheNextPage) {
  book.SetPage(3, "<W 1>centred<G> ");
  book.SetPage(4, "0123456789<G> ");  // 60 pixels
  book.Use();
  CurrentPage = 3;
  RebuildPending = 1;
  PaintPage();
  GoToParagraph(3, Follow);
  EXPECT_EQ(CurrentPage, 4);
  EXPECT_EQ(fake.surface.draws.back().text, "0123456789");
  EXPECT_EQ(fake.surface.draws.back().rect.left, (476 - 60) / 2);
}

// What a page turn leaves on the screen and in the carried layout state.
struct TurnOutcome {
  std::string lastPaint;  // what the last paint of the turn drew
  std::string controls;   // every live control: id, place, size, visibility
  std::string carried;    // the state the next paint starts from
  std::string nextPaint;  // what a later paint of the same page draws
};

TurnOutcome Outcome(FakePlatform& fake) {
  TurnOutcome out;
  for (size_t i = fake.paintStart; i < fake.surface.draws.size(); ++i) {
    const FakeDraw& draw = fake.surface.draws[i];
    out.lastPaint +=
        draw.what + " " + draw.text + "@" + std::to_string(draw.rect.left) + "," + std::to_string(draw.rect.top) + "; ";
  }
  for (const FakeControl& c : fake.controls) {
    if (c.destroyed) continue;
    out.controls += std::to_string(c.id) + "@" + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                    std::to_string(c.w) + "x" + std::to_string(c.h) + (c.visible ? " shown; " : " hidden; ");
  }
  out.carried = std::to_string(Alignment) + " " + std::to_string(LayoutBold) + " " + std::to_string(LineBold) + " " +
                std::to_string(LineHeight) + " " + std::to_string(DrawingOffset);
  fake.surface.draws.clear();
  RebuildPending = 0;
  PaintPage();
  for (const FakeDraw& draw : fake.surface.draws) out.nextPaint += draw.text;
  return out;
}

// A platform may hold a page turn (the Windows reader does, to place each
// control once, after the paint). The turn then needs the extra paint only
// when it would draw something else, and shows what the paints that a
// rebuild asks for show without holding.
TEST_F(PaintTest, AHeldPageTurnShowsWhatTheRebuildsPaintsShow) {
  const std::string WideLines =
      "words that fill more than one line of the page before anything changes the way they are drawn, "
      "and go on for a while ";
  const struct {
    std::string before;  // the previous page, which leaves state behind
    std::string page;
    int32_t offset;  // DrawingOffset at the rebuild (the opening timer keeps it)
    int heldPaints;
  } cases[] = {
      {"plain<G> ", "text<M \"Go on\" 41> more<M \"Back\" 40><G> ", 0, 1},
      {"plain<G> ", "no controls at all<G> ", 0, 1},
      {"plain<G> ", "a riddle <S (seven) 30 31> and <S (eight) 30 31><G> ", 0, 1},
      // A page that changes what it started with is painted again, as the
      // first paint drew its start with the state it inherited.
      {"<W 1>centred<G> ", "starts centred <W 2>then right<M \"Go\" 41><G> ", 0, 2},
      {"<B>bold left on<G> ", WideLines + "<D>and <M \"Go\" 41><G> ", 0, 3},
      // Long enough for full lines, which are drawn with the state they start in.
      {"<W 1>centred<G> ", WideLines + "<W 2>then right, and no control<G> ", 0, 1},
      {"<B>bold left on<G> ", WideLines + "<D>and no control<G> ", 0, 1},
      // The view goes back to the top, and is painted again from there.
      {"plain<G> ", "text<M \"Go on\" 41><G> ", -100, 3},
      {"plain<G> ", "text only<G> ", -100, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + " then " + c.page);
    TurnOutcome outcomes[2];
    int paints[2] = {0, 0};
    for (int layoutFirst = 0; layoutFirst < 2; ++layoutFirst) {
      SetUp();
      fake.holdsPages = layoutFirst != 0;
      ShowPage(3, c.before);
      book.SetPage(4, c.page);
      book.Use();
      CurrentPage = 4;
      DrawingOffset = c.offset;
      fake.paints = fake.holds = fake.releases = 0;
      RebuildPending = 1;
      PaintPage();
      paints[layoutFirst] = fake.paints;
      EXPECT_EQ(fake.holds, 1);
      EXPECT_EQ(fake.releases, 1);
      outcomes[layoutFirst] = Outcome(fake);
    }
    EXPECT_EQ(paints[1], c.heldPaints);
    EXPECT_LE(paints[1], paints[0]);
    EXPECT_EQ(outcomes[1].lastPaint, outcomes[0].lastPaint);
    EXPECT_EQ(outcomes[1].controls, outcomes[0].controls);
    EXPECT_EQ(outcomes[1].carried, outcomes[0].carried);
    EXPECT_EQ(outcomes[1].nextPaint, outcomes[0].nextPaint);
  }
}

// While the heading's engine message is open, the reader acts: the hook runs
// what the message box's own loop would deliver.
struct DuringMessage {
  FakePlatform* fake = nullptr;
  std::string listBefore, listAfter;
  size_t drawsBefore = 0, drawsAfter = 0;
  bool navigate = false;
  int calls = 0;
};

void ReaderActsDuringMessage(void* context) {
  DuringMessage& during = *static_cast<DuringMessage*>(context);
  if (++during.calls > 1) return;
  during.listBefore = PageTest::List();
  during.drawsBefore = during.fake->surface.draws.size();
  if (during.navigate) {
    GoToParagraph(3, Follow);  // page 4; its paint arrives now
  } else {
    PaintPage();  // the window was uncovered
  }
  during.listAfter = PageTest::List();
  during.drawsAfter = during.fake->surface.draws.size();
}

const char PageWithMessage[] = "before <H><l %7><J> after<M \"Go\" 41><G> ";

TEST_F(PaintTest, ANavigationDuringABuildIsBuiltAfterIt) {
  DuringMessage during;
  during.fake = &fake;
  during.navigate = true;
  fake.onMessage = ReaderActsDuringMessage;
  fake.onMessageContext = &during;
  book.SetPage(4, "second page<G> ");
  ShowPage(3, PageWithMessage);

  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Images not allowed in title"}));
  // No second build started inside the first, and the half-built page was not drawn.
  EXPECT_EQ(during.listBefore, "Text \"before \"");
  EXPECT_EQ(during.listAfter, during.listBefore);
  EXPECT_EQ(during.drawsAfter, during.drawsBefore);
  // The first page was built to its end, then replaced by the requested one.
  ASSERT_EQ(fake.controls.size(), 1u);
  EXPECT_EQ(fake.controls[0].label, "Go");
  EXPECT_TRUE(fake.controls[0].destroyed);
  EXPECT_EQ(CurrentPage, 4);
  EXPECT_EQ(Dump(), "Text \"second page\"");
  EXPECT_EQ(RebuildPending, 0);
  EXPECT_EQ(DrawnText(), "second pagesecond page");  // the paint, and the full one asked for after it
}

TEST_F(PaintTest, APaintDuringABuildDrawsNothingAndIsMadeUpAfterIt) {
  DuringMessage during;
  during.fake = &fake;
  fake.onMessage = ReaderActsDuringMessage;
  fake.onMessageContext = &during;
  ShowPage(3, PageWithMessage);

  EXPECT_EQ(during.listAfter, during.listBefore);
  EXPECT_EQ(during.drawsAfter, during.drawsBefore);
  EXPECT_EQ(fake.controls.size(), 1u);  // one build
  EXPECT_EQ(Dump(), "Text \"before \" | Heading \"\" | Text \"after\" | Button 0");
  EXPECT_EQ(RebuildPending, 0);
  // The swallowed paint, the outer one, and the full paint asked for after it
  // (the button's move needs no further one: it moved in the outer paint).
  EXPECT_EQ(fake.paints, 3);
  EXPECT_EQ(fake.repaints, 1);
}

}  // namespace
