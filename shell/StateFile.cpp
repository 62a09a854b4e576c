// Copying between the state file image and the reader's tables. Bytes the
// reader does not own (reserved, unused slot bytes) stay as they were read.
#include "shell/StateFile.h"

#include <cstring>

#include "book/Items.h"
#include "book/Limits.h"
#include "platform/ResourceIds.h"
#include "script/Restart.h"
#include "shell/Navigation.h"
#include "shell/StateImage.h"

using namespace StateLayout;

static_assert(Items + Limits::ItemCount * SlotSize == Snapshots, "item block ends at the snapshots");
static_assert(Snapshots + Limits::RestartPointCount * Limits::ItemStateSize == Flags, "snapshots end at the flags");
static_assert(Flags + Limits::RestartPointCount + 1 == Limits::StateFileSize, "one unused byte at the end");

constexpr int16_t DefaultPage = FixedPage::Beginning;

static uint32_t ReadVersion(const uint8_t* image) {
  return static_cast<uint32_t>(image[Version]) | static_cast<uint32_t>(image[Version + 1]) << 8 |
         static_cast<uint32_t>(image[Version + 2]) << 16 | static_cast<uint32_t>(image[Version + 3]) << 24;
}

static int16_t ReadPage(const uint8_t* image) { return static_cast<int16_t>(image[Page] | image[Page + 1] << 8); }

static bool IsResumablePage(int16_t page) { return page >= 1 && page <= Limits::ParagraphCount; }

void LoadState(uint32_t bytesRead, bool isNewFile) {
  CurrentPage = DefaultPage;
  if (isNewFile) {
    memset(StateImage, 0, sizeof StateImage);
    StateImage[Sound] = 1;
    SoundEnabled() = 1;
    return;
  }
  if (bytesRead < sizeof StateImage) {
    // Only what was read counts; the sound byte is 0 when the file was too short for it.
    memset(StateImage + bytesRead, 0, sizeof StateImage - bytesRead);
    SoundEnabled() = StateImage[Sound];
    return;
  }
  SoundEnabled() = StateImage[Sound];
  if (ReadVersion(StateImage) != Limits::StateFileVersion) return;
  const int16_t page = ReadPage(StateImage);
  if (IsResumablePage(page)) CurrentPage = page;
  // State bytes are taken as stored, so the file comes back unchanged at exit.
  // An index past an item's list is harmless: every reader of a state byte
  // checks it against the list first.
  for (int i = 0; i < Limits::ItemCount; ++i) {
    ItemStates[i][0] = StateImage[Items + SlotSize * i + SlotState];
    ItemStates[i][1] = StateImage[Items + SlotSize * i + SlotState + 1];
  }
  memcpy(RestartSnapshots, StateImage + Snapshots, sizeof RestartSnapshots);
  for (int j = 0; j < Limits::RestartPointCount; ++j) RestartPoints[j].saved = StateImage[Flags + j];
}

void SaveState() {
  // The main-section page, not the current one: a side page is never resumed.
  StateImage[Page] = static_cast<uint8_t>(MainSectionPage & 0xFF);
  StateImage[Page + 1] = static_cast<uint8_t>((MainSectionPage >> 8) & 0xFF);
  StateImage[Sound] = SoundEnabled();
  for (int k = 0; k < 4; ++k) StateImage[Version + k] = static_cast<uint8_t>(Limits::StateFileVersion >> (8 * k));
  for (int i = 0; i < Limits::ItemCount; ++i) {
    StateImage[Items + SlotSize * i + SlotState] = ItemStates[i][0];
    StateImage[Items + SlotSize * i + SlotState + 1] = ItemStates[i][1];
  }
  memcpy(StateImage + Snapshots, RestartSnapshots, sizeof RestartSnapshots);
  for (int j = 0; j < Limits::RestartPointCount; ++j) StateImage[Flags + j] = RestartPoints[j].saved;
}

bool IsWholeStateImage(const uint8_t* image, uint32_t size) {
  return size == Limits::StateFileSize && ReadVersion(image) == Limits::StateFileVersion &&
         IsResumablePage(ReadPage(image));
}
