// The state file image: its layout, the edge cases of loading, and what
// survives a load and save unchanged.
#include <gtest/gtest.h>

#include <cstring>

#include "book/BookData.h"
#include "book/Items.h"
#include "page/Controls.h"
#include "script/Restart.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/Screens.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "shell/Startup.h"
#include "tests/shell/ShellTest.h"

namespace {

class StateFileTest : public ShellTest {
 protected:
  static void Put16(int offset, int value) {
    StateImage[offset] = static_cast<uint8_t>(value & 0xFF);
    StateImage[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  }
  static int Get16(int offset) { return static_cast<int16_t>(StateImage[offset] | StateImage[offset + 1] << 8); }
  static uint32_t Get32(int offset) {
    return StateImage[offset] | StateImage[offset + 1] << 8 | StateImage[offset + 2] << 16 |
           static_cast<uint32_t>(StateImage[offset + 3]) << 24;
  }
  // A complete file as ReadFile leaves it: every byte `fill`, then the fields.
  static void ValidFile(int page, uint32_t version, uint8_t fill = 0) {
    memset(StateImage, fill, sizeof StateImage);
    Put16(0, page);
    StateImage[2] = 1;
    for (int k = 0; k < 4; ++k) StateImage[28 + k] = static_cast<uint8_t>(version >> (8 * k));
    StateImage[32 + 20 * 2 + 6] = 1;       // item 2 carried
    StateImage[32 + 20 * 2 + 7] = 3;       // in state 3
    StateImage[32 + 20 * 178 + 6] = 0x34;  // the last slot
    StateImage[32 + 20 * 178 + 7] = 0x12;
    StateImage[3612 + 358 * 4 + 2 * 9 + 1] = 1;  // snapshot 4: item 9 in state 1
    StateImage[3612 + 358 * 8 + 357] = 0x77;     // the last snapshot byte
    for (int j = 0; j < 9; ++j) StateImage[6834 + j] = 0;
    StateImage[6834 + 4] = 1;
    StateImage[6834 + 8] = 2;  // any nonzero flag means saved
  }
};

TEST_F(StateFileTest, FirstRunStartsOnPageTwoWithSound) {
  StateImage[100] = 9;  // whatever the buffer held, a new file is all zero
  LoadState(0, true);
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(SoundEnabled(), 1);
  for (int i = 0; i < 6844; ++i) {
    if (i != 2) { ASSERT_EQ(StateImage[i], 0) << i; }
  }
  SaveState();
  EXPECT_EQ(Get16(0), 2);
  EXPECT_EQ(StateImage[2], 1);
  EXPECT_EQ(Get32(28), 203u);
}

TEST_F(StateFileTest, ShortOrForeignFilesGiveOnlyTheirSoundByte) {
  struct Case {
    uint32_t bytesRead;
    uint32_t version;
    int sound;
  };
  const Case cases[] = {
      {0, 203, 0},                     // empty: killed before its first save
      {2, 203, 0},                     // too short for the sound byte
      {3, 203, 1},    {6843, 203, 1},  // one byte short
      {6844, 202, 1},                  // an older version
  };
  for (const Case& c : cases) {
    SetUp();
    SetState(1, 1, 0);  // stands for the items' values before the load
    ValidFile(30, c.version, 0xAB);
    LoadState(c.bytesRead, false);
    EXPECT_EQ(CurrentPage, 2) << c.bytesRead;
    EXPECT_EQ(SoundEnabled(), c.sound) << c.bytesRead;
    EXPECT_EQ(ItemStates[1][0], 1) << c.bytesRead;
    EXPECT_EQ(ItemStates[2][0], 0) << c.bytesRead;
    EXPECT_FALSE(RestartPoints[4].saved) << c.bytesRead;
    for (uint32_t i = c.bytesRead; i < 6844; ++i) ASSERT_EQ(StateImage[i], 0) << i;
  }
}

TEST_F(StateFileTest, AValidFileRestoresItemsAndRestartPoints) {
  struct Case {
    int pageField;
    int page;
  };
  const Case cases[] = {{30, 30}, {1, 1}, {713, 713}, {2, 2}, {0, 2}, {714, 2}, {-5, 2}};
  for (const Case& c : cases) {
    SetUp();
    ValidFile(c.pageField, 203);
    LoadState(6844, false);
    EXPECT_EQ(CurrentPage, c.page) << c.pageField;
    EXPECT_EQ(ItemStates[2][0], 1);
    EXPECT_EQ(ItemStates[2][1], 3);
    EXPECT_EQ(ItemValue(2), 3);
    EXPECT_EQ(ItemStates[178][0], 0x34);
    EXPECT_EQ(ItemStates[178][1], 0x12);
    EXPECT_EQ(RestartSnapshots[4][2 * 9 + 1], 1);
    EXPECT_EQ(RestartSnapshots[8][357], 0x77);
    EXPECT_TRUE(RestartPoints[4].saved && RestartPoints[8].saved);
    EXPECT_FALSE(RestartPoints[0].saved);
    EXPECT_EQ(RestartPoints[4].paragraph, 608);  // paragraphs are not in the file
  }
}

TEST_F(StateFileTest, SaveWritesEveryFieldAtItsOffset) {
  MainSectionPage = 0x123;
  SetState(0, 1, 0);
  SetNumber(4, 300);
  SetState(178, 7, 8);
  SaveRestartPoint(3);
  RestartSnapshots[3][357] = 0x5A;
  SoundEnabled() = 0;
  SaveState();
  EXPECT_EQ(Get16(0), 0x123);
  EXPECT_EQ(StateImage[2], 0);
  EXPECT_EQ(Get32(28), 203u);
  EXPECT_EQ(StateImage[38], 1);
  EXPECT_EQ(StateImage[38 + 20 * 4], 300 & 0xFF);
  EXPECT_EQ(StateImage[39 + 20 * 4], 300 >> 8);
  EXPECT_EQ(StateImage[38 + 20 * 178], 7);
  EXPECT_EQ(StateImage[39 + 20 * 178], 8);
  EXPECT_EQ(StateImage[3612 + 358 * 3 + 2 * 4], 300 & 0xFF);
  EXPECT_EQ(StateImage[3612 + 358 * 3 + 357], 0x5A);
  EXPECT_EQ(StateImage[6834 + 3], 1);
  EXPECT_EQ(StateImage[6834 + 2], 0);
}

// Reserved bytes, unused slot bytes, byte 6843 and out-of-range state bytes
// all go back out exactly as they came in.
TEST_F(StateFileTest, ALoadAndSaveKeepsTheFileAsItWas) {
  ValidFile(30, 203, 0xC3);
  for (int j = 0; j < 9; ++j) StateImage[6834 + j] = static_cast<uint8_t>(j * 3);
  StateImage[32 + 20 * 7 + 7] = 250;  // Glass pane: picture 250 of 3
  StateImage[32 + 20 * 3 + 7] = 99;   // Bell: state 99 of 3
  uint8_t before[6844];
  memcpy(before, StateImage, sizeof before);
  LoadState(6844, false);
  ResumeAfterLoad();
  SaveState();
  EXPECT_EQ(memcmp(before, StateImage, sizeof before), 0);
}

TEST_F(StateFileTest, OutOfRangeStatesAreReadSafely) {
  ValidFile(20, 203);
  StateImage[32 + 20 * 7 + 6] = 1;
  StateImage[32 + 20 * 7 + 7] = 250;  // Glass pane: picture 250 of 3
  StateImage[32 + 20 * 3 + 6] = 1;
  StateImage[32 + 20 * 3 + 7] = 99;  // Bell: state 99 of 3
  LoadState(6844, false);
  EXPECT_STREQ(StateName(3), "");
  EXPECT_EQ(StatePicture(7), -1);
  Tokenize("[<l %3>]<l %7><M %3 40><M %7 41><G> ");
  EXPECT_EQ(Dump(), "Text \"[]\" | Button 0");
  EXPECT_EQ(fake.controls[0].label, "");
}

// The program's order: book and restart points first, then the file's state.
TEST_F(StateFileTest, StartUpKeepsInitialParagraphsAndSavedFlags) {
  RestartPoints[4].paragraph = 0;  // as zero-initialized globals would be
  ValidFile(30, 203);
  UseBookAtStart(TheBook);
  LoadState(6844, false);
  ResumeAfterLoad();
  EXPECT_EQ(RestartPoints[4].paragraph, 608);
  EXPECT_TRUE(RestartPoints[4].saved);
  EXPECT_EQ(MainSectionPage, 30);
  EXPECT_EQ(CurrentScreen, PageView);
}

TEST_F(StateFileTest, QuittingOnASidePageSavesTheMainSectionPage) {
  StartOnPage(20);
  OnCommand(CommandId::Information, 0);
  EXPECT_EQ(CurrentPage, 6);
  SaveState();
  EXPECT_EQ(Get16(0), 20);
}

TEST_F(StateFileTest, TheSoundsScreenSettingReachesTheFile) {
  LoadState(0, true);
  StartOnPage(20);
  OnCommand(CommandId::Sounds, 0);
  fake.Control(ButtonWindows[SoundsCheckBoxIndex])->checked = false;
  OnCommand(CommandId::SoundsOk, 0);
  SaveState();
  EXPECT_EQ(StateImage[2], 0);
}

}  // namespace

// What a reader that opens a state file on request takes: only whole images
// of this version with a page it can resume.
TEST_F(StateFileTest, OnlyWholeImagesOfThisVersionAreAcceptedForOpening) {
  struct Case {
    const char* what;
    int page;
    uint32_t version;
    uint32_t size;
    bool accepted;
  };
  const Case cases[] = {
      {"a saved reading", 120, 203, 6844, true},     {"the first page", 1, 203, 6844, true},
      {"the last page", 713, 203, 6844, true},       {"one byte short", 120, 203, 6843, false},
      {"one byte long", 120, 203, 6845, false},      {"empty", 120, 203, 0, false},
      {"another version", 120, 202, 6844, false},    {"page 0", 0, 203, 6844, false},
      {"page past the book", 714, 203, 6844, false}, {"a negative page", -5, 203, 6844, false},
  };
  for (const Case& c : cases) {
    ValidFile(c.page, c.version);
    uint8_t copy[6844];
    memcpy(copy, StateImage, sizeof copy);
    EXPECT_EQ(IsWholeStateImage(copy, c.size), c.accepted) << c.what;
  }
}
