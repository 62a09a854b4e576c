// Keeping the reader's progress on disk without ever losing it: what the
// state file held when it was read, when a save is due (after every page
// change), and a guarded write that leaves the old bytes when the new ones
// cannot all be written. The front end holds the file; this decides.
#pragma once
#include <cstdint>

// The open state file, as the front end holds it.
class StateFileWriter {
 public:
  virtual ~StateFileWriter() = default;
  // Writes `count` bytes at offset 0 in one call; false, or fewer bytes written, is a failure.
  virtual bool WriteFromStart(const uint8_t* bytes, uint32_t count, uint32_t* written) = 0;
  virtual bool Flush() = 0;                    // everything written reaches the disk
  virtual bool Truncate(uint32_t length) = 0;  // the file ends at `length`
};

// What reading the file at start-up gave.
struct StateFileRead {
  bool isNewFile;      // it did not exist and was just created
  bool readFailed;     // the read failed, or gave fewer bytes than the file holds
  uint32_t bytesRead;  // read into StateImage
};

// Loads what was read (LoadState). After a failed read the reader starts as
// on a first run, says so once, and saves nothing during this run: the file
// keeps the progress it could not read.
void TakeStateFileRead(const StateFileRead& read);

// The page build calls this: the state a save would write may have changed.
void NoteSaveDue();
// True once per NoteSaveDue: the front end then saves soon after.
bool TakeSaveDue();

enum SaveResult {
  SaveSkipped,    // nothing may be written in this run (the read failed)
  SaveUnchanged,  // the file already holds exactly this image
  SaveWritten,    // the whole image was written and flushed
  SaveFailed,     // not all of it: the old bytes were written back
};
// Fills the image (SaveState) and writes it when it differs from the file.
// A failed write puts the file's old bytes and length back and, when
// `reportFailure` is set, tells the reader once per run.
SaveResult SaveProgress(StateFileWriter& file, bool reportFailure);
// True when this run created the file and no save has reached it: the file
// holds nothing of the reader's, so the front end removes it at the end.
bool NewFileNeverSaved();

void ResetStateSave();  // the values at program start

extern const char StateReadFailedText[];
extern const char StateSaveFailedText[];
extern const char StateNotSavedText[];  // the same when the file holds no saved place
