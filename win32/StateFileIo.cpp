// Opening, reading and writing the state file through the one handle held
// since start-up. Whether and what to write is decided by shell/StateSave.
#include "win32/StateFileIo.h"

#include "book/Limits.h"
#include "shell/StateImage.h"
#include "shell/StateSave.h"
#include "shell/Startup.h"

namespace {

HANDLE StateFileHandle = INVALID_HANDLE_VALUE;

class HeldStateFile : public StateFileWriter {
 public:
  bool WriteFromStart(const uint8_t* bytes, uint32_t count, uint32_t* written) override {
    DWORD done = 0;
    const bool ok = SetFilePointer(StateFileHandle, 0, nullptr, FILE_BEGIN) == 0 &&
                    WriteFile(StateFileHandle, bytes, count, &done, nullptr);
    *written = done;
    return ok;
  }
  bool Flush() override { return FlushFileBuffers(StateFileHandle) != 0; }
  bool Truncate(uint32_t length) override {
    return SetFilePointer(StateFileHandle, static_cast<LONG>(length), nullptr, FILE_BEGIN) == length &&
           SetEndOfFile(StateFileHandle);
  }
};

HeldStateFile TheStateFile;

bool StateFileExists() {
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(StateFileName, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Reads up to one image. A read that fails, or that ends before the file's
// length says it should, is a failure, not a short file.
StateFileRead ReadStateFile() {
  StateFileRead read = {false, false, 0};
  while (read.bytesRead < sizeof StateImage) {
    DWORD got = 0;
    if (!ReadFile(StateFileHandle, StateImage + read.bytesRead, sizeof StateImage - read.bytesRead, &got, nullptr)) {
      read.readFailed = true;
      return read;
    }
    if (got == 0) break;  // the end of the file
    read.bytesRead += got;
  }
  LARGE_INTEGER length = {};
  if (!GetFileSizeEx(StateFileHandle, &length)) {
    read.readFailed = true;
  } else {
    const LONGLONG expected =
        length.QuadPart < static_cast<LONGLONG>(sizeof StateImage) ? length.QuadPart : sizeof StateImage;
    read.readFailed = read.bytesRead != expected;
  }
  return read;
}

}  // namespace

bool OpenAndLoadStateFile() {
  BuildStateFileName();
  const bool exists = StateFileExists();
  // No sharing: a second reader cannot open the file while this one runs.
  StateFileHandle = CreateFileA(StateFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                exists ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (StateFileHandle == INVALID_HANDLE_VALUE) return false;
  StateFileRead read = {!exists, false, 0};
  if (exists) read = ReadStateFile();
  TakeStateFileRead(read);
  return true;
}

void SaveStateFile() {
  if (StateFileHandle == INVALID_HANDLE_VALUE) return;
  SaveProgress(TheStateFile, true);
}

void SaveAndCloseStateFile(bool reportFailure) {
  if (StateFileHandle == INVALID_HANDLE_VALUE) return;
  SaveProgress(TheStateFile, reportFailure);
  CloseHandle(StateFileHandle);
  StateFileHandle = INVALID_HANDLE_VALUE;
}
