// Saving progress: when a save is due, that a write which does not complete
// leaves the file's old bytes and says so once, and that a failed read never
// leads to a write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "book/Items.h"
#include "shell/Navigation.h"
#include "shell/StateImage.h"
#include "shell/StateSave.h"
#include "shell/Startup.h"
#include "tests/shell/ShellTest.h"

namespace {

constexpr uint32_t ImageSize = sizeof StateImage;

// A state file in memory whose writes can be made to fail.
class FakeStateFile : public StateFileWriter {
 public:
  std::vector<uint8_t> bytes;
  long acceptBytes = -1;        // a write stores at most this many bytes, then fails; -1: no limit
  bool shortCountOnly = false;  // the cut-off write still reports success
  bool flushFails = false;
  int writes = 0;

  bool WriteFromStart(const uint8_t* data, uint32_t count, uint32_t* written) override {
    ++writes;
    uint32_t n = count;
    if (acceptBytes >= 0 && n > static_cast<uint32_t>(acceptBytes)) n = static_cast<uint32_t>(acceptBytes);
    if (bytes.size() < n) bytes.resize(n);
    if (n > 0) std::memcpy(bytes.data(), data, n);  // an empty vector has no data to copy into
    *written = n;
    return n == count || shortCountOnly;
  }
  bool Flush() override { return !flushFails; }
  bool Truncate(uint32_t length) override {
    bytes.resize(length);
    return true;
  }
  // Lets the next writes through again.
  void Heal() {
    acceptBytes = -1;
    flushFails = false;
  }
};

class StateSaveTest : public ShellTest {
 protected:
  // The file as the program reads it at start: `bytes` go into the image.
  static void Read(const std::vector<uint8_t>& bytes, bool isNew = false, bool failed = false) {
    std::memset(StateImage, 0xEE, sizeof StateImage);  // what the buffer held before
    if (!bytes.empty()) std::memcpy(StateImage, bytes.data(), bytes.size() < ImageSize ? bytes.size() : ImageSize);
    const uint32_t read = static_cast<uint32_t>(bytes.size() < ImageSize ? bytes.size() : ImageSize);
    TakeStateFileRead({isNew, failed, failed ? 0u : read});
  }
  // A complete file of version 203 at `page`, sound on, item 2 carried.
  static std::vector<uint8_t> GoodFile(int page, uint8_t fill = 0) {
    std::vector<uint8_t> file(ImageSize, fill);
    file[0] = static_cast<uint8_t>(page);
    file[1] = static_cast<uint8_t>(page >> 8);
    file[2] = 1;
    file[28] = 203;
    file[29] = file[30] = file[31] = 0;
    file[32 + 20 * 2 + 6] = 1;
    return file;
  }
  int Page(const std::vector<uint8_t>& file) const { return file[0] | file[1] << 8; }
};

TEST_F(StateSaveTest, EveryPageChangeMakesASaveDueOnce) {
  StartOnPage(20);
  EXPECT_TRUE(TakeSaveDue());
  EXPECT_FALSE(TakeSaveDue());
  FollowNextLink();
  EXPECT_EQ(CurrentPage, 30);
  EXPECT_TRUE(TakeSaveDue());
  // Side pages and screens too: the Sounds screen's Ok saves the new setting.
  ShowSidePage(5);
  EXPECT_TRUE(TakeSaveDue());
  EXPECT_FALSE(TakeSaveDue());
}

TEST_F(StateSaveTest, AFirstRunWritesAWholeImageAtItsFirstSave) {
  FakeStateFile file;
  Read({}, true);
  EXPECT_EQ(SoundEnabled(), 1);
  StartOnPage(20);
  EXPECT_EQ(SaveProgress(file, true), SaveWritten);
  ASSERT_EQ(file.bytes.size(), ImageSize);
  EXPECT_EQ(Page(file.bytes), 20);
  EXPECT_EQ(file.bytes[2], 1);
  EXPECT_EQ(file.bytes[28], 203);
  EXPECT_EQ(std::memcmp(file.bytes.data(), StateImage, ImageSize), 0);
  // Nothing changed since: nothing is written.
  EXPECT_EQ(SaveProgress(file, true), SaveUnchanged);
  EXPECT_EQ(file.writes, 1);
  GoToParagraph(29, Follow);
  EXPECT_EQ(SaveProgress(file, true), SaveWritten);
  EXPECT_EQ(Page(file.bytes), 30);
  EXPECT_TRUE(fake.boxes.empty());
}

// A file read and saved again with nothing changed is not written at all, and
// a change goes out with every byte the reader does not own as it was read.
TEST_F(StateSaveTest, TheFileComesBackAsItWasRead) {
  FakeStateFile file;
  file.bytes = GoodFile(30, 0xC3);
  file.bytes[32 + 20 * 7 + 7] = 250;  // a state index past the item's list
  Read(file.bytes);
  const std::vector<uint8_t> before = file.bytes;
  ResumeAfterLoad();
  EXPECT_EQ(SaveProgress(file, true), SaveUnchanged);
  EXPECT_EQ(file.writes, 0);
  SetState(3, 1, 2);
  EXPECT_EQ(SaveProgress(file, true), SaveWritten);
  ASSERT_EQ(file.bytes.size(), ImageSize);
  for (uint32_t i = 0; i < ImageSize; ++i) {
    if (i == 32 + 20 * 3 + 6 || i == 32 + 20 * 3 + 7) continue;
    ASSERT_EQ(file.bytes[i], before[i]) << i;
  }
  EXPECT_EQ(file.bytes[32 + 20 * 3 + 7], 2);
}

// Writes that do not complete, over each kind of file there was: the file
// ends up byte for byte as it was, and the reader hears of it once, told
// that a saved place is kept only where the file held one.
TEST_F(StateSaveTest, AFailedWriteLeavesTheOldBytes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool isNew;
    long acceptBytes;
    bool shortCountOnly;
    bool flushFails;
    const char* box;
  };
  const std::vector<uint8_t> good = GoodFile(30, 0x5A);
  const std::vector<uint8_t> shortFile(100, 7);
  std::vector<uint8_t> longFile = GoodFile(30);
  longFile.resize(ImageSize + 50, 9);
  const Case cases[] = {
      {"new file, disk full at once", {}, true, 0, false, false, StateNotSavedText},
      {"new file, disk full half way", {}, true, 3000, false, false, StateNotSavedText},
      {"empty file, disk full", {}, false, 0, false, false, StateNotSavedText},
      {"good file, write cut short", good, false, 4000, false, false, StateSaveFailedText},
      {"good file, short count reported as success", good, false, 4000, true, false, StateSaveFailedText},
      {"good file, flush fails", good, false, -1, false, true, StateSaveFailedText},
      {"short file, write cut short", shortFile, false, 2000, false, false, StateSaveFailedText},
      {"long file, write fails", longFile, false, 10, false, false, StateSaveFailedText},
  };
  for (const Case& c : cases) {
    SetUp();
    FakeStateFile file;
    file.bytes = c.file;
    Read(c.file, c.isNew);
    StartOnPage(41);
    SetState(5, 1, 1);
    file.acceptBytes = c.acceptBytes;
    file.shortCountOnly = c.shortCountOnly;
    file.flushFails = c.flushFails;
    EXPECT_EQ(SaveProgress(file, true), SaveFailed) << c.what;
    EXPECT_EQ(file.bytes.size(), c.file.size()) << c.what;
    // The write-back is cut off where the failed write was, so it covers
    // every byte that write changed.
    EXPECT_TRUE(file.bytes == c.file) << c.what;
    ASSERT_EQ(fake.boxes.size(), 1u) << c.what;
    EXPECT_EQ(fake.boxes[0], std::string("|") + c.box) << c.what;

    // Still failing on the next page: no second box.
    GoToParagraph(29, Follow);
    EXPECT_EQ(SaveProgress(file, true), SaveFailed) << c.what;
    EXPECT_EQ(fake.boxes.size(), 1u) << c.what;

    // Once the disk takes it again, the whole image goes out.
    file.Heal();
    file.shortCountOnly = false;
    EXPECT_EQ(SaveProgress(file, true), SaveWritten) << c.what;
    ASSERT_GE(file.bytes.size(), ImageSize) << c.what;
    EXPECT_EQ(Page(file.bytes), 30) << c.what;
    EXPECT_EQ(file.bytes[32 + 20 * 5 + 6], 1) << c.what;
  }
}

// Only a file this run made and never filled is left for the front end to
// remove; one that was there before, or that a save reached, stays.
TEST_F(StateSaveTest, ANewFileNoSaveReachedIsToBeRemoved) {
  struct Case {
    const char* what;
    bool isNew;
    bool readFailed;
    long acceptBytes;  // of every write in the run
    bool removed;
  };
  const Case cases[] = {
      {"new file, every save fails", true, false, 0, true},
      {"new file, saved", true, false, -1, false},
      {"empty file that was there, every save fails", false, false, 0, false},
      {"file that could not be read", false, true, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    FakeStateFile file;
    Read({}, c.isNew, c.readFailed);
    file.acceptBytes = c.acceptBytes;
    StartOnPage(41);
    SaveProgress(file, true);
    GoToParagraph(29, Follow);
    SaveProgress(file, false);
    EXPECT_EQ(NewFileNeverSaved(), c.removed) << c.what;
  }
}

TEST_F(StateSaveTest, AFailureAtTheSessionsEndIsNotShown) {
  FakeStateFile file;
  Read(GoodFile(30));
  StartOnPage(41);
  file.acceptBytes = 0;
  EXPECT_EQ(SaveProgress(file, false), SaveFailed);
  EXPECT_TRUE(fake.boxes.empty());
}

// A read that failed is not an empty file: the reader starts as on a first
// run, is told once, and nothing is ever written over the unread progress.
TEST_F(StateSaveTest, AFailedReadIsNeverSavedOver) {
  FakeStateFile file;
  file.bytes = GoodFile(300);
  Read(file.bytes, false, true);
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(SoundEnabled(), 1);
  EXPECT_EQ(ItemStates[2][0], 0);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0], std::string("|") + StateReadFailedText);
  StartOnPage(20);
  EXPECT_EQ(SaveProgress(file, true), SaveSkipped);
  EXPECT_EQ(SaveProgress(file, true), SaveSkipped);
  EXPECT_EQ(file.writes, 0);
  EXPECT_EQ(Page(file.bytes), 300);
  EXPECT_EQ(fake.boxes.size(), 1u);
}

}  // namespace
