// Opening, reading and writing the state file through the one handle held
// since start-up. Whether and what to write is decided by shell/StateSave.
// Only a plain file reached by its own name is the reader's: never a link,
// junction or other reparse point, a directory, a pipe or a device.
#include "win32/StateFileIo.h"

#include "book/Limits.h"
#include "shell/StateImage.h"
#include "shell/StateSave.h"
#include "shell/Startup.h"

namespace {

// Long enough for any path GetFinalPathNameByHandleA gives.
constexpr DWORD FinalPathSize = 32768;

struct StateFileIoState {
  HANDLE handle = INVALID_HANDLE_VALUE;
  char openedPath[FinalPathSize] = {};
  char expectedPath[FinalPathSize] = {};
};

StateFileIoState Io;

HANDLE& StateFileHandle = Io.handle;

// Windows refuses a read-only file to a writer; Wine's root does not, so ask.
constexpr DWORD NotThePlainFile =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;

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

enum class Found { Nothing, PlainFile, Other };

Found LookForStateFile() {
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(StateFileName, &found);
  if (search == INVALID_HANDLE_VALUE) return Found::Nothing;
  FindClose(search);
  if (found.dwFileAttributes & NotThePlainFile) return Found::Other;
  // Wine lists a FIFO but gives it no attributes of its own.
  const DWORD attributes = GetFileAttributesA(StateFileName);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & NotThePlainFile)) return Found::Other;
  return Found::PlainFile;
}

// Wine follows a Unix symbolic link even when asked to open the link itself,
// and shows no reparse point for it: the path where the open ended tells.
bool EndsAtItsOwnName(HANDLE file) {
  const DWORD opened = GetFinalPathNameByHandleA(file, Io.openedPath, FinalPathSize, FILE_NAME_NORMALIZED);
  HANDLE folder = CreateFileA(".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  DWORD length = GetFinalPathNameByHandleA(folder, Io.expectedPath, FinalPathSize, FILE_NAME_NORMALIZED);
  CloseHandle(folder);
  if (opened == 0 || opened >= FinalPathSize || length == 0 || length + sizeof StateFileName + 1 >= FinalPathSize) {
    return false;
  }
  if (Io.expectedPath[length - 1] != '\\') Io.expectedPath[length++] = '\\';
  lstrcpyA(Io.expectedPath + length, StateFileName);
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, Io.openedPath, -1, Io.expectedPath, -1) == CSTR_EQUAL;
}

// After the open, on the handle: a file on a disk, with no reparse point.
bool IsThePlainFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info = {};
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) ==
             0 &&
         EndsAtItsOwnName(file);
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
  const Found found = LookForStateFile();
  if (found == Found::Other) return false;
  const bool exists = found == Found::PlainFile;
  // No sharing: a second reader cannot open the file while this one runs.
  // A file made now may have to be removed at the end (DELETE).
  StateFileHandle =
      CreateFileA(StateFileName, GENERIC_READ | GENERIC_WRITE | (exists ? 0 : DELETE), 0, nullptr,
                  exists ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (StateFileHandle == INVALID_HANDLE_VALUE) return false;
  if (!IsThePlainFile(StateFileHandle)) {
    CloseHandle(StateFileHandle);
    StateFileHandle = INVALID_HANDLE_VALUE;
    return false;
  }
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
  if (NewFileNeverSaved()) {
    // The empty file this run made would only look like a reading killed early.
    FILE_DISPOSITION_INFO remove = {TRUE};
    SetFileInformationByHandle(StateFileHandle, FileDispositionInfo, &remove, sizeof remove);
  }
  CloseHandle(StateFileHandle);
  StateFileHandle = INVALID_HANDLE_VALUE;
}
