// The item table: clamping, storing, carried flags and the item state.
#include <gtest/gtest.h>

#include <cstring>

#include "book/Items.h"
#include "book/Media.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Tests the item functions on the small book that EngineTest sets up, mostly by writing through
// one function and reading back through another or straight from ItemStates. Each item has two
// bytes there: a number uses both as one value, and other items keep the carried flag in the first
// and the state in the second.
class ItemsTest : public EngineTest {};

struct ClampCase {
  int16_t item;
  int32_t value;
  int32_t stored;
};

TEST_F(ItemsTest, ClampingAppliesTheUpperBoundFirst) {
  // 4: Number 0..400; 6: Number -1..10; 1: plain flag; 3: three states; 11: Number 0..2.
  const ClampCase cases[] = {
      {4, 500, 400}, {4, -3, 0}, {4, 400, 400}, {6, -5, -1}, {6, 11, 10}, {1, 7, 0},
      {1, -7, 0},    {3, 2, 2},  {3, 3, 2},     {11, 2, 2},  {7, 5, 2},   {200, 9, 9},
  };
  for (const ClampCase& c : cases) {
    const int32_t clamped = ClampItemValue(c.item, c.value);
    EXPECT_EQ(clamped, c.stored) << "item " << c.item << " value " << c.value;
    StoreItemValue(c.item, clamped);
    if (IsItem(c.item)) { EXPECT_EQ(ItemValue(c.item), c.stored) << "item " << c.item; }
  }
}

TEST_F(ItemsTest, ANumbersCarriedFlagIsItsLowByte) {
  StoreItemValue(4, 300);
  // 300 is 1 * 256 + 44, low byte first. Setting the flag replaces the 44 with 1, giving 257, and
  // clearing it gives 256.
  EXPECT_EQ(ItemStates[4][0], 44);
  EXPECT_EQ(ItemStates[4][1], 1);
  SetCarried(4, 1);
  EXPECT_EQ(ItemValue(4), 257);
  SetCarried(4, 0);
  EXPECT_EQ(ItemValue(4), 256);
  EXPECT_EQ(ItemCarried(4), 0);
  StoreItemValue(6, -1);
  EXPECT_EQ(ItemValue(6), -1);
}

TEST_F(ItemsTest, StateNamesAndPicturesNeverReadPastTheirLists) {
  SetState(9, 1, 1);
  EXPECT_STREQ(StateName(9), "sleeper");
  SetState(9, 1, 7);  // as a foreign state file could leave it
  EXPECT_STREQ(StateName(9), "");
  EXPECT_STREQ(StateName(1), "");
  EXPECT_STREQ(StateName(-1), "");
  SetState(7, 1, 2);
  EXPECT_EQ(StatePicture(7), 4);
  SetState(7, 1, 3);
  EXPECT_EQ(StatePicture(7), -1);
  EXPECT_EQ(StatePicture(9), -1);
}

TEST_F(ItemsTest, ResetAndStateCopiesCoverAllItems) {
  uint8_t zero[Limits::ItemStateSize] = {};
  uint8_t state[Limits::ItemStateSize];
  ReadItemState(state);
  EXPECT_EQ(memcmp(state, zero, sizeof state), 0);

  StoreItemValue(6, -1);
  SetCarried(12, 1);
  ItemStates[178][1] = 9;
  ReadItemState(state);
  // -1 sets both bytes of item 6 to 0xFF. The second byte of item 178 is at 2 * 178 + 1 = 357, the
  // last one checked here.
  EXPECT_EQ(state[2 * 6], 0xFF);
  EXPECT_EQ(state[2 * 12], 1);
  EXPECT_EQ(state[357], 9);
  ResetItems();
  EXPECT_EQ(ItemValue(6), 0);
  EXPECT_EQ(ItemCarried(12), 0);
  WriteItemState(state);
  EXPECT_EQ(ItemValue(6), -1);
  EXPECT_EQ(ItemStates[178][1], 9);
}

TEST_F(ItemsTest, PicturesAndSoundsLookUpOnlyInsideTheirTables) {
  EXPECT_EQ(PictureResourceId(0), 1100);
  EXPECT_EQ(PictureResourceId(1), 1864);
  EXPECT_EQ(PictureResourceId(6), 0);
  EXPECT_EQ(PictureResourceId(-1), 0);
  EXPECT_STREQ(SoundName(12), "ARROW");
  EXPECT_STREQ(SoundName(38), "SHORTWIND");
  // A missing sound gives a null pointer, while a missing picture gives 0.
  EXPECT_EQ(SoundName(39), nullptr);
  EXPECT_EQ(SoundName(-1), nullptr);
}

}  // namespace
