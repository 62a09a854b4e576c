// Page fonts and line fitting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "page/Fonts.h"
#include "page/Geometry.h"
#include "tests/fakes/EngineTest.h"

namespace {

class FontsTest : public EngineTest {};

struct FitCase {
  const char* text;
  int32_t available;
  bool bold;
  int32_t count;      // expected result
  int32_t width;      // width afterwards
  const char* piece;  // the line buffer afterwards
};

TEST_F(FontsTest, FitLineCutsAtTheLastSpaceThatFits) {
  fake.charWidth = 10;  // bold: 11
  const FitCase cases[] = {
      {"abcde fghijkl", 100, false, 6, 60, "abcde "},  // 60 fits, the whole 130 does not
      {"abcde fghijkl", 100, true, 6, 66, "abcde "},   // measured in the font given
      {"abcdef", 100, false, 6, 60, "abcdef"},         // one word that fits is returned whole
      {"abcdef", 60, false, 0, 60, ""},                // exactly the width is too wide
      {"abcd efgh", 50, false, 0, 50, ""},             // and so is a word and its space
      {"abc ", 100, false, 4, 40, "abc "},             // trailing space kept
      {" abcdefghijk", 50, false, 1, 10, " "},         // a lone leading space
      {"ab  cdefghij", 50, false, 4, 40, "ab  "},      // two spaces, two break points
      {"ab cdefgh i j", 70, false, 3, 30, "ab "},      // the scan stops at the first miss
      {"abcdefgh ij", 50, false, 0, 50, ""},           // not even the first word
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.text);
    char line[Limits::LineBufferSize];
    int32_t width = c.available;
    int32_t height = 10;
    const FontHandle font = c.bold ? BoldFont : LightFont;
    EXPECT_EQ(FitLine(line, c.text, &height, &width, fake.surface, font), c.count);
    EXPECT_EQ(width, c.width);
    EXPECT_STREQ(line, c.piece);
    EXPECT_EQ(height, c.count == 0 ? 10 : 16);  // untouched by a result of 0
    EXPECT_EQ(fake.surface.selected, font);
  }
}

TEST_F(FontsTest, FitLineOnlyRaisesTheLineHeight) {
  char line[Limits::LineBufferSize];
  int32_t width = 1000, height = 25;
  EXPECT_EQ(FitLine(line, "tall line", &height, &width, fake.surface, LightFont), 9);
  EXPECT_EQ(height, 25);
}

TEST_F(FontsTest, FitLineNeverWritesPastTheLineBuffer) {
  struct Guarded {
    char line[Limits::LineBufferSize];
    char canary[16];
  } guarded;
  memset(guarded.canary, 'C', sizeof guarded.canary);
  std::string spaced;
  while (spaced.size() < 1000) spaced += "aaaaaaaaa ";  // a space at every tenth position
  const std::string word(1000, 'w');
  const std::string fitting(499, 'w');
  struct {
    const std::string& text;
    int32_t count;
  } cases[] = {{spaced, 490}, {word, 0}, {fitting, 499}};
  for (const auto& c : cases) {
    int32_t width = 1 << 30, height = 0;
    EXPECT_EQ(FitLine(guarded.line, c.text.c_str(), &height, &width, fake.surface, LightFont), c.count);
    EXPECT_EQ(strlen(guarded.line), static_cast<size_t>(c.count));
    EXPECT_EQ(std::string(guarded.canary, sizeof guarded.canary), std::string(16, 'C'));
  }
}

TEST_F(FontsTest, FontsAreSizedFromTheScreenDpi) {
  struct {
    int32_t dpi;
    float points;
    int32_t height;
  } cases[] = {{96, 16.0f, -21}, {96, 10.0f, -13}, {120, 16.0f, -27}};
  for (const auto& c : cases) {
    fake.dpi = c.dpi;
    PointSize = c.points;
    LayoutBold = 1;
    TextArea = {0, 0, 0, 0};
    fake.calls.clear();
    CreatePageFonts();
    const std::string height = std::to_string(c.height);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"font 700 " + height, "font 300 " + height}));
    EXPECT_EQ(BoldFont & 1, 1u);
    EXPECT_EQ(LightFont & 1, 0u);
    EXPECT_EQ(LayoutBold, 0);
    EXPECT_EQ(TextArea.right, 500);
    EXPECT_EQ(TextArea.bottom, 600);
  }
  PointSize = 16.0f;
  fake.calls.clear();
  const FontHandle bold = BoldFont, light = LightFont;
  DestroyPageFonts();
  EXPECT_EQ(fake.calls,
            (std::vector<std::string>{"delete font " + std::to_string(bold), "delete font " + std::to_string(light)}));
}

}  // namespace
