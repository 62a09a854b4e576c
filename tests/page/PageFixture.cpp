// The page fixture.
#include "shell/PageCycle.h"
#include "tests/page/PageFixture.h"

#include "headless/HeadlessReader.h"
#include "page/Geometry.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"

// Resets layout and scrolling before each test and drives the paint handler. SetUp() ends by
// clearing the recorded calls, so that tests see just their own. Paint() and ShowPage() differ in
// RebuildPending: 0 lays out the list as it is, 1 builds the current page first. Draws() and
// DrawnText() turn the recorded draws into text and then empty the record.
void PageTest::SetUp() {
  EngineTest::SetUp();
  ResetLayout();
  ResetScrolling();
  PaintOnRepaint(fake);
  LineHeight = DefaultLineHeight;
  TabWidth = 14;
  CurrentScreen = PageView;
  RebuildPending = 0;
  // A height of 600 gives a scroll page of 557.
  OnSizeScroll(600);
  fake.calls.clear();
}

void PageTest::Paint() {
  RebuildPending = 0;
  PaintPage();
}

void PageTest::ShowPage(int page, const std::string& markup) {
  book.SetPage(page, markup);
  book.Use();
  CurrentPage = static_cast<int16_t>(page);
  RebuildPending = 1;
  PaintPage();
}

std::string PageTest::Draws() {
  std::string out;
  for (const FakeDraw& draw : fake.surface.draws) {
    if (!out.empty()) out += " | ";
    const std::string at = std::to_string(draw.rect.left) + "," + std::to_string(draw.rect.top);
    if (draw.what == "text") {
      out += "\"" + draw.text + "\"@" + at;
    } else if (draw.what == "bitmap") {
      // For a bitmap, the format field carries its number.
      out += "bitmap " + std::to_string(draw.format) + "@" + at;
    } else {
      out += draw.what + "@" + at + "-" + std::to_string(draw.rect.right) + "," + std::to_string(draw.rect.bottom);
    }
  }
  fake.surface.draws.clear();
  return out;
}

std::string PageTest::DrawnText() {
  std::string out;
  for (const FakeDraw& draw : fake.surface.draws) {
    if (draw.what == "text") out += draw.text;
  }
  fake.surface.draws.clear();
  return out;
}
