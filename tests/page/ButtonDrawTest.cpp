// Owner-drawn choice buttons.
#include <gtest/gtest.h>

#include "page/ButtonDraw.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Draws a mix of control ids and checks which ones reach the surface, with which font, format and
// rectangle. The three added buttons get ids 5000 to 5002 in order of creation.
class ButtonDrawTest : public EngineTest {};

TEST_F(ButtonDrawTest, ButtonsDrawTheirBitmapOrTheirLabel) {
  AddChoiceButton("Go on");
  ComposeBold = 1;
  AddChoiceButton("Run");
  AddChoicePictureButton(2);
  const PixelRect item = {0, 0, 42, 20};
  // An otherwise unused handle, so the last check can tell that drawing put the previous font
  // back.
  const FontHandle before = 0x99;
  fake.surface.selected = before;
  for (const int32_t id : {513, 5000, 5001, 5002, 5003, 4000}) DrawChoiceButton(id, fake.surface, item);

  const auto& draws = fake.surface.draws;
  ASSERT_EQ(draws.size(), 3u);  // 513 is drawn by the system, 5003 is not on the page, 4000 is a box
  EXPECT_EQ(draws[0].text, "Go on");
  EXPECT_EQ(draws[0].font, LightFont);
  EXPECT_EQ(draws[0].format, DrawCenter | DrawNoPrefix);
  EXPECT_EQ(draws[0].rect.right, 42);
  EXPECT_EQ(draws[1].text, "Run");
  EXPECT_EQ(draws[1].font, BoldFont);
  EXPECT_EQ(draws[2].what, "handle");
  EXPECT_EQ(draws[2].format, Buttons[2].bitmap);
  EXPECT_EQ(draws[2].rect.left, 0);
  EXPECT_EQ(draws[2].rect.top, 0);
  // The picture keeps its own 40 by 30 size and is not fitted to the 42 by 20 item.
  EXPECT_EQ(draws[2].rect.right, 40);
  EXPECT_EQ(draws[2].rect.bottom, 30);
  EXPECT_EQ(fake.surface.selected, before);
}

}  // namespace
