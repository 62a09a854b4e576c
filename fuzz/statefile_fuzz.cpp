// Fuzzes the state file: the input is the file as read at start-up (any
// size; only its first 6844 bytes are read). The reader loads it through the
// program's loader, resumes, paints, visits the built-in screens and the
// Restart page, takes a restart choice, follows the commands that the bytes
// past the image name, and saves. Checked: the current and main-section
// pages stay in range; the bytes the reader does not own come back as read;
// a valid file's items, snapshots and flags come back as stored (the items
// as the restart point's snapshot after a restart choice); and a saved
// file, loaded and saved again, gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "book/Items.h"
#include "book/Limits.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "script/Restart.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageCycle.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "shell/Startup.h"
#include "tests/fakes/TestBook.h"

namespace {

using namespace StateLayout;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The test book with a Restart page offering every restart point, the
// Information and Hints pages as built-in screens, and a few pages of
// choices. No page changes an item or a restart point while it is built, so
// the items of a valid file survive until a choice changes them.
TestBook& FuzzBook() {
  static TestBook book;
  static bool ready = false;
  if (!ready) {
    book.SetPage(2, "The quay at dawn. <M \"Gate\" 7> <g \"Rope\" 8> <N %1 \"Take the rope\" 9> <p 7> <n 8>");
    std::string restart = "Restart from: ";
    for (int j = 0; j < Limits::RestartPointCount; ++j) {
      restart += "<u *" + std::to_string(j) + " \"Point " + std::to_string(j) + "\">{ saved} ";
    }
    book.SetPage(3, restart);
    book.SetPage(4, "The objective. <M \"Begin\" 1>");
    book.SetPage(5, "Credits of the book. <m \"Back\" 1>");
    book.SetSpecial(6);
    book.SetSpecial(7);
    book.SetPage(8,
                 "The gate. <S (lamp) 8 (rope) 9 7> <L \"Luck\" (3) 8 9> <d \"Roll\" (50) 7 (30) 8 9> <M \"Back\" 1>");
    book.SetPage(9, "A side room. <O (%4 x 20)>{rich <M \"On\" 1>} <E>{poor <m \"Main\" 7>}");
    book.SetPage(10, "The rope's page. <Q %1 \"Drop it\" 1> <r %4 5 \"Pay\" 8>");
    book.Use();
    ready = true;
  }
  return book;
}

HeadlessPlatform& Platform() {
  static HeadlessPlatform platform;
  return platform;
}

void StartReader() {
  HeadlessPlatform& platform = Platform();
  platform.Reset();
  platform.recording = false;
  StartHeadlessReader(platform, TheBook);
  PaintOnRepaint(platform);
  UseBookAtStart(TheBook);
}

void CheckPages() {
  Check(CurrentPage >= 1 && CurrentPage <= Limits::ParagraphCount);
  Check(MainSectionPage >= 1 && MainSectionPage <= Limits::ParagraphCount);
}

void Command(uint16_t id, uint16_t code = 0) {
  OnCommand(id, code);
  PaintPage();
  CheckPages();
}

// Offsets the reader never writes: the reserved bytes, the unused bytes of
// each item slot and the last byte.
bool ReaderOwns(int offset) {
  if (offset < Items)
    return offset == Page || offset == Page + 1 || offset == Sound || (offset >= Version && offset < Version + 4);
  if (offset < Snapshots) {
    const int inSlot = (offset - Items) % SlotSize;
    return inSlot == SlotState || inSlot == SlotState + 1;
  }
  return offset < Flags + Limits::RestartPointCount;
}

// The commands the bytes past the image name: menu items, links, and the
// page's choices and answer boxes. Sound and Exit stay out so that the
// sound byte keeps its value.
void FollowCommands(const uint8_t* bytes, size_t count) {
  static const uint16_t menu[] = {
      CommandId::StartAgain, CommandId::Information, CommandId::Restart, CommandId::Objective, CommandId::Hints,
      CommandId::About,      CommandId::Credits,     CommandId::Next,    CommandId::Prev,      CommandId::Help};
  for (size_t i = 0; i < count && i < 64; ++i) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      Command(menu[b % (sizeof menu / sizeof menu[0])]);
    } else if (b < 0xC0) {
      if (ChoiceCount > 0) Command(ChoiceTable[(b - 0x80) % ChoiceCount].controlId);
    } else {
      Command(static_cast<uint16_t>(CommandId::FirstAnswerBox + (b & 3)), CommandId::AnswerSubmitted);
    }
  }
}

uint8_t Loaded[Limits::StateFileSize];
uint8_t Saved[Limits::StateFileSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBook();
  StartReader();
  // What the program's start-up does with the file it read.
  const size_t read = size < sizeof StateImage ? size : sizeof StateImage;
  memcpy(StateImage, data, read);
  LoadState(static_cast<uint32_t>(read), size == 0);
  memcpy(Loaded, StateImage, sizeof Loaded);
  ResumeAfterLoad();
  const uint32_t version = static_cast<uint32_t>(Loaded[Version]) | static_cast<uint32_t>(Loaded[Version + 1]) << 8 |
                           static_cast<uint32_t>(Loaded[Version + 2]) << 16 |
                           static_cast<uint32_t>(Loaded[Version + 3]) << 24;
  const bool valid = read == sizeof StateImage && version == Limits::StateFileVersion;
  const uint8_t sound = Loaded[Sound];
  CheckPages();
  PaintPage();
  CheckPages();

  // The built-in screens, the Sounds screen left without Ok, then the
  // Restart page and one of its restart choices.
  for (uint16_t id : {CommandId::Credits, CommandId::About, CommandId::Help, CommandId::Sounds, CommandId::Information,
                      CommandId::Hints, CommandId::Restart}) {
    Command(id);
  }
  const int16_t point = ChoiceCount > 0 ? ChoiceTable[0].item : -1;
  if (ChoiceCount > 0) Command(ChoiceTable[0].controlId);
  const size_t extra = size > sizeof StateImage ? size - sizeof StateImage : 0;
  FollowCommands(data + sizeof StateImage, extra);

  SaveState();
  memcpy(Saved, StateImage, sizeof Saved);
  const int16_t page = static_cast<int16_t>(Saved[Page] | Saved[Page + 1] << 8);
  Check(page == MainSectionPage);
  Check(Saved[Sound] == sound);
  for (int offset = 0; offset < Limits::StateFileSize; ++offset) {
    if (!ReaderOwns(offset)) Check(Saved[offset] == Loaded[offset]);
  }
  if (valid) {
    Check(memcmp(Saved + Snapshots, Loaded + Snapshots, Flags - Snapshots) == 0 || extra > 0);
    for (int j = 0; j < Limits::RestartPointCount && extra == 0; ++j) Check(Saved[Flags + j] == Loaded[Flags + j]);
    if (extra == 0) {
      // After a restart choice the items are that point's snapshot, as stored; else as loaded.
      for (int i = 0; i < Limits::ItemCount; ++i) {
        for (int k = 0; k < 2; ++k) {
          const uint8_t expected = point >= 0 ? Loaded[Snapshots + Limits::ItemStateSize * point + 2 * i + k]
                                              : Loaded[Items + SlotSize * i + SlotState + k];
          Check(Saved[Items + SlotSize * i + SlotState + k] == expected);
        }
      }
    }
  }

  // The saved file, read at the next start and saved at once, is the same.
  StartReader();
  memcpy(StateImage, Saved, sizeof Saved);
  LoadState(sizeof StateImage, false);
  ResumeAfterLoad();
  CheckPages();
  SaveState();
  Check(memcmp(StateImage, Saved, sizeof Saved) == 0);
  return 0;
}
