// Saving the state file safely. The file is written in place through the
// handle held since start-up (the handle is what keeps a second reader out),
// so a failed write is undone by writing back what the file held before.
#include "shell/StateSave.h"

#include <cstring>

#include "book/Limits.h"
#include "platform/Platform.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"

const char StateReadFailedText[] =
    "I cannot read your saved place in the book. I start at the beginning, and I leave the saved place as it is.";
const char StateSaveFailedText[] = "I cannot save your place in the book. The place saved before is kept.";
const char StateNotSavedText[] = "I cannot save your place in the book.";

namespace {

struct SaveRecord {
  // The bytes the file holds as far as a successful read or write tells:
  // what a failed write puts back. Length 0 for a new file.
  uint8_t stored[Limits::StateFileSize] = {};
  uint32_t storedLength = 0;
  bool storedIsCurrent = false;  // false after a failed write: the disk may hold anything
  bool fileIsNew = false;        // created by this run
  bool savingAllowed = true;
  bool failureReported = false;
  bool saveDue = false;
};

SaveRecord Save;

void PutBackOldBytes(StateFileWriter& file) {
  uint32_t written = 0;
  if (Save.storedLength > 0) file.WriteFromStart(Save.stored, Save.storedLength, &written);
  // Only a file that was shorter than an image can have grown.
  if (Save.storedLength < sizeof StateImage) file.Truncate(Save.storedLength);
  file.Flush();
  Save.storedIsCurrent = false;
}

}  // namespace

void ResetStateSave() { Save = SaveRecord(); }

void TakeStateFileRead(const StateFileRead& read) {
  ResetStateSave();
  if (read.readFailed) {
    // The image holds nothing trustworthy: start as a new reader, and never
    // write over the progress that could not be read.
    LoadState(0, true);
    Save.savingAllowed = false;
    Host().ErrorBox(StateReadFailedText, nullptr);
    return;
  }
  const uint32_t length = read.isNewFile ? 0 : read.bytesRead;
  // Before LoadState, which clears the part of the image that was not read.
  memcpy(Save.stored, StateImage, length);
  Save.storedLength = length;
  Save.storedIsCurrent = true;
  Save.fileIsNew = read.isNewFile;
  LoadState(read.bytesRead, read.isNewFile);
}

void NoteSaveDue() { Save.saveDue = true; }

bool TakeSaveDue() {
  const bool due = Save.saveDue;
  Save.saveDue = false;
  return due;
}

SaveResult SaveProgress(StateFileWriter& file, bool reportFailure) {
  if (!Save.savingAllowed) return SaveSkipped;
  SaveState();
  if (Save.storedIsCurrent && Save.storedLength == sizeof StateImage &&
      memcmp(Save.stored, StateImage, sizeof StateImage) == 0) {
    return SaveUnchanged;
  }
  uint32_t written = 0;
  const bool complete =
      file.WriteFromStart(StateImage, sizeof StateImage, &written) && written == sizeof StateImage && file.Flush();
  if (complete) {
    memcpy(Save.stored, StateImage, sizeof StateImage);
    Save.storedLength = sizeof StateImage;
    Save.storedIsCurrent = true;
    return SaveWritten;
  }
  PutBackOldBytes(file);
  if (reportFailure && !Save.failureReported) {
    Save.failureReported = true;
    // An empty file or a new one holds no place that could be kept.
    Host().ErrorBox(Save.storedLength == 0 ? StateNotSavedText : StateSaveFailedText, nullptr);
  }
  return SaveFailed;
}

bool NewFileNeverSaved() { return Save.fileIsNew && Save.savingAllowed && Save.storedLength == 0; }
