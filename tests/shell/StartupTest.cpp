// Start-up values: the state file's name and the window from the screen.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/Startup.h"
#include "tests/fakes/TestBook.h"

namespace {

TEST(Startup, StateFileNameIsTheBooksOwn) {
  TestBook book;
  book.Use();
  BuildStateFileName();
  EXPECT_STREQ(StateFileName, "TSY7Test_Book.dat");
  // Starts at the terminator and runs to the buffer's end, so bytes left behind by a longer name
  // would fail here.
  for (size_t i = strlen(StateFileName); i < sizeof StateFileName; ++i) ASSERT_EQ(StateFileName[i], 0);
}

TEST(Startup, WindowAndFontFollowTheScreenHeight) {
  struct Case {
    int32_t screen;
    float points;
    int32_t width, height;
  };
  // 600 and 599 sit on either side of the font change. Heights fit 92% of the screen, cut to whole
  // pixels, and widths three quarters of that: 768 gives 706 and 529. At 340 that would be 312, so
  // the 240 by 320 minimum shows.
  const Case cases[] = {
      {768, 16.0f, 529, 706}, {600, 16.0f, 414, 552}, {599, 10.0f, 413, 551},
      {480, 10.0f, 330, 441}, {340, 10.0f, 240, 320}, {300, 10.0f, 240, 320},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointSizeForScreen(c.screen), c.points) << c.screen;
    const WindowSize size = MainWindowSize(c.screen);
    EXPECT_EQ(size.width, c.width) << c.screen;
    EXPECT_EQ(size.height, c.height) << c.screen;
  }
}

}  // namespace
