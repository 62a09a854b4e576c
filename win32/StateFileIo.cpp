// Opening, reading and writing the state file. Failures of the read, the
// write and the close are not reported: the file then keeps what it held.
#include "win32/StateFileIo.h"

#include "book/Limits.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "shell/Startup.h"

namespace {

HANDLE StateFileHandle = INVALID_HANDLE_VALUE;

bool StateFileExists() {
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(StateFileName, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

bool OpenAndLoadStateFile() {
  BuildStateFileName();
  const bool exists = StateFileExists();
  // No sharing: a second reader cannot open the file while this one runs.
  StateFileHandle = CreateFileA(StateFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                exists ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (StateFileHandle == INVALID_HANDLE_VALUE) return false;
  DWORD bytesRead = 0;
  if (exists && !ReadFile(StateFileHandle, StateImage, sizeof StateImage, &bytesRead, nullptr)) bytesRead = 0;
  LoadState(bytesRead, !exists);
  return true;
}

void SaveAndCloseStateFile() {
  if (StateFileHandle == INVALID_HANDLE_VALUE) return;
  SaveState();
  SetFilePointer(StateFileHandle, 0, nullptr, FILE_BEGIN);
  DWORD written = 0;
  WriteFile(StateFileHandle, StateImage, sizeof StateImage, &written, nullptr);
  CloseHandle(StateFileHandle);
  StateFileHandle = INVALID_HANDLE_VALUE;
}
