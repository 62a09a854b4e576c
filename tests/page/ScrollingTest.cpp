// Scrolling: the scroll bar's setup after a paint, scroll requests, window
// sizes, and the keys of the main window and of answer boxes.
#include <gtest/gtest.h>

#include <string>

#include "page/AnswerKeys.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "page/Keys.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"
#include "tests/page/PageFixture.h"

namespace {

// Checks the scroll bar in two ways: SetUpBar() puts given numbers straight into the layout's
// state and calls UpdateScrollMetrics(), while other tests paint real pages. After a scroll
// request DrawingOffset is the bar's position with the sign reversed, and both have to change
// together. A new content height or page size sets the bar up again. Window sizes and keys are
// checked by calling their handlers directly.
class ScrollingTest : public PageTest {
 protected:
  // The bar as a paint of a page `content` pixels tall leaves it.
  void SetUpBar(int32_t content, int32_t page) {
    ScrollPageSize = page;
    // A remembered height of 0 differs from the content, so the update cannot take the bar as
    // already set up.
    LastContentHeight = 0;
    DrawingOffset = 0;
    LineTop = content;
    UpdateScrollMetrics();
  }
};

// Content of 1000 needs two pages of 600, so the maximum is 1200. Content that fits gives 599, one
// less than the page, which leaves nothing to scroll.
TEST_F(ScrollingTest, TheRangeIsRoundedUpToWholePages) {
  const struct {
    int32_t content, page, maximum;
  } cases[] = {{1000, 600, 1200}, {1200, 600, 1200}, {500, 600, 599}, {600, 600, 599}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    fake.scroll.position = 50;
    SetUpBar(c.content, c.page);
    EXPECT_EQ(ScrollMax, c.maximum);
    EXPECT_EQ(fake.scroll.maximum, c.maximum);
    EXPECT_EQ(fake.scroll.page, c.page);
    EXPECT_EQ(fake.scroll.position, 0);
    EXPECT_EQ(LastContentHeight, c.content);
  }
}

// The last position is maximum - page + 1, here 1200 - 600 + 1 = 601, and Bottom goes there.
// LineUp from 10 stops at 0, and the unknown code 99 changes nothing. A request that leaves the
// position alone must neither scroll the window nor repaint it.
TEST_F(ScrollingTest, RequestsMoveTheViewWithinTheRange) {
  const struct {
    int32_t content, from, code, to;
  } cases[] = {
      {1000, 0, ScrollCode::PageDown, 600},
      {1000, 0, ScrollCode::Bottom, 601},
      {1000, 601, ScrollCode::Top, 0},
      {1000, 600, ScrollCode::PageUp, 0},
      {1000, 0, ScrollCode::LineDown, 16},
      {1000, 10, ScrollCode::LineUp, 0},
      {1000, 0, ScrollCode::ThumbTrack, 300},  // the track position is 300
      {1000, 300, ScrollCode::ThumbPosition, 300},
      {1000, 300, 99, 300},
      {500, 0, ScrollCode::PageDown, 0},  // the page fits: nothing scrolls
      {500, 0, ScrollCode::Bottom, 0},
  };
  fake.onUpdate = nullptr;  // the bar alone: no page to lay out
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " code " + std::to_string(c.code));
    SetUpBar(c.content, 600);
    fake.scroll.position = c.from;
    fake.scroll.trackPosition = 300;
    DrawingOffset = -c.from;
    fake.calls.clear();
    fake.updates = 0;
    EXPECT_EQ(fake.scroll.maximum - fake.scroll.page + 1, c.content > 600 ? 601 : 0);
    OnVerticalScroll(c.code);
    EXPECT_EQ(fake.scroll.position, c.to);
    EXPECT_EQ(DrawingOffset, -c.to);
    if (c.to == c.from) {
      EXPECT_TRUE(fake.calls.empty());
      EXPECT_EQ(fake.updates, 0);
    } else {
      // The contents move against the position: going from 0 to 600 shifts them by -600.
      EXPECT_EQ(fake.calls, (std::vector<std::string>{"scroll area " + std::to_string(c.from - c.to)}));
      EXPECT_EQ(fake.updates, 1);
    }
  }
}

TEST_F(ScrollingTest, AScrolledPageRepaintsAtTheNewOffset) {
  ResetDisplayList();
  for (int i = 0; i < 40; ++i) {
    AppendText("line");
    AppendLineBreak();
  }
  Paint();  // 640 pixels tall
  // 640 pixels need two scroll pages of 600 - 43 = 557.
  EXPECT_EQ(ScrollMax, 2 * 557);
  fake.surface.draws.clear();
  OnVerticalScroll(ScrollCode::LineDown);
  EXPECT_EQ(DrawingOffset, -16);
  EXPECT_EQ(fake.surface.draws.front().rect.top, -16);
  // The height is counted without the offset; if scrolling changed it, the bar would be set up
  // again and the view would jump to the top.
  EXPECT_EQ(LastContentHeight, 640);
}

TEST_F(ScrollingTest, ANewPageIsShownFromItsTop) {
  std::string tall;
  for (int i = 0; i < 40; ++i) tall += "line<U>";
  book.SetPage(4, "short<G> ");
  ShowPage(3, tall + "<G> ");
  OnVerticalScroll(ScrollCode::PageDown);
  EXPECT_EQ(DrawingOffset, -557);
  GoToParagraph(3, Follow);
  EXPECT_EQ(DrawingOffset, 0);
  EXPECT_EQ(fake.scroll.position, 0);
  EXPECT_EQ(fake.surface.draws.back().rect.top, 0);
}

TEST_F(ScrollingTest, WindowSizesSetTheTextAreaAndTheScrollPage) {
  SetTextAreaSize(529, 700);
  EXPECT_EQ(TextArea.right, 529);
  EXPECT_EQ(TextArea.bottom, 675);
  fake.scroll.position = 40;
  OnSizeScroll(600);
  EXPECT_EQ(ScrollPageSize, 557);
  EXPECT_EQ(fake.scroll.page, 557);
  EXPECT_EQ(fake.scroll.maximum, ScrollMax);
  EXPECT_EQ(fake.scroll.position, 40);  // the next paint brings the view back
}

TEST_F(ScrollingTest, AMinimizedWindowNeverDividesByItsPageSize) {
  AppendText("x");
  Paint();
  const ScrollState before = fake.scroll;
  // Taking off 43 leaves page sizes of -43 and 0. Neither may reach the rounding to whole pages,
  // so the bar keeps its last values.
  for (const int32_t height : {0, 43}) {
    OnSizeScroll(height);
    Paint();
    EXPECT_EQ(fake.scroll.page, before.page);
    EXPECT_EQ(fake.scroll.maximum, before.maximum);
  }
  OnSizeScroll(400);  // restored: the changed page size sets the bar up again
  Paint();
  EXPECT_EQ(fake.scroll.page, 357);
  EXPECT_EQ(ScrollMax, 356);
}

// Width is held between 200 and 400 and height to at least 200 by moving the right and bottom
// edges; a height of 500 stays.
TEST_F(ScrollingTest, SizingKeepsTheWindowWithinItsLimits) {
  const struct {
    PixelRect in, out;
  } cases[] = {
      {{10, 20, 110, 120}, {10, 20, 210, 220}},
      {{10, 20, 510, 520}, {10, 20, 410, 520}},
      {{10, 20, 310, 320}, {10, 20, 310, 320}},
  };
  for (const auto& c : cases) {
    PixelRect rect = c.in;
    LimitSizing(rect);
    EXPECT_EQ(rect.left, c.out.left);
    EXPECT_EQ(rect.top, c.out.top);
    EXPECT_EQ(rect.right, c.out.right);
    EXPECT_EQ(rect.bottom, c.out.bottom);
  }
}

// A code of -1 means that the key does not scroll. In an answer box Up and Down still move the
// page, the other scroll keys are left to the edit control, and Tab and Return submit the answer.
TEST_F(ScrollingTest, KeysOfTheMainWindowAndOfAnswerBoxes) {
  const int32_t Left = 37, Right = 39, Letter = 'A';
  const struct {
    int32_t key, windowCode;
    AnswerKeyAction inAnswerBox;
  } cases[] = {
      {VirtualKey::Prior, ScrollCode::PageUp, PassToEditControl},
      {VirtualKey::Next, ScrollCode::PageDown, PassToEditControl},
      {VirtualKey::End, ScrollCode::Bottom, PassToEditControl},
      {VirtualKey::Home, ScrollCode::Top, PassToEditControl},
      {VirtualKey::Up, ScrollCode::LineUp, ScrollPageLineUp},
      {VirtualKey::Down, ScrollCode::LineDown, ScrollPageLineDown},
      {VirtualKey::Tab, -1, SubmitAnswer},
      {VirtualKey::Return, -1, SubmitAnswer},
      {Left, -1, PassToEditControl},
      {Right, -1, PassToEditControl},
      {Letter, -1, PassToEditControl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ScrollKeyCode(c.key), c.windowCode);
    EXPECT_EQ(AnswerBoxKeyAction(c.key), c.inAnswerBox);
    fake.calls.clear();
    EXPECT_EQ(OnMainWindowKey(c.key), c.windowCode >= 0);
    if (c.windowCode >= 0) {
      EXPECT_EQ(fake.calls, (std::vector<std::string>{"post scroll " + std::to_string(c.windowCode)}));
    } else {
      EXPECT_TRUE(fake.calls.empty());
    }
  }
}

}  // namespace
