// Loads tsy-probe.dll into the reader and reads the block it shares. The DLL
// is loaded by a thread started in the reader at LoadLibraryA (Wine 8 runs
// VirtualAllocEx, WriteProcessMemory and CreateRemoteThread across
// processes); its commands run the same way, on a thread of their own.
#include "tests/e2e/driver/ProbeClient.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

#include "tests/e2e/driver/DriverCore.h"
#include "tests/e2e/driver/ProbeShared.h"

namespace {

ProbeShared* Shared = nullptr;
HANDLE Process = nullptr;
UINT SyncMessage = 0;
UINT AccessMessage = 0;

// Fails when no probe has created the block yet. Shared is set only after both checks, so a
// non-null Shared means a finished block whose layout this driver knows.
bool MapShared(DWORD processId) {
  char name[64];
  ProbeMappingName(processId, name, sizeof name);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (mapping == nullptr) return false;
  auto* view = static_cast<ProbeShared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeShared)));
  CloseHandle(mapping);  // the view keeps the block
  if (view == nullptr) return false;
  if (view->magic != ProbeMagic || view->layoutVersion != ProbeLayoutVersion) {
    UnmapViewOfFile(view);
    return false;
  }
  Shared = view;
  return true;
}

// The address of a kernel32 function in the reader: the same offset from
// kernel32's base there as here.
void* RemoteKernel32Function(DWORD processId, const char* name) {
  HMODULE local = GetModuleHandleA("kernel32.dll");
  const BYTE* localFunction = reinterpret_cast<const BYTE*>(reinterpret_cast<void*>(GetProcAddress(local, name)));
  // The local base serves as the fallback if the snapshot fails or does not list kernel32.
  BYTE* remoteBase = reinterpret_cast<BYTE*>(local);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot != INVALID_HANDLE_VALUE) {
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
      if (lstrcmpiA(entry.szModule, "kernel32.dll") == 0) remoteBase = entry.modBaseAddr;
    CloseHandle(snapshot);
  }
  // With a local base of 0x7000000 and the function at 0x7001200, a remote base of 0x6000000 gives
  // 0x6001200.
  return remoteBase + (localFunction - reinterpret_cast<const BYTE*>(local));
}

bool RunRemote(void* function, void* parameter) {
  HANDLE thread = CreateRemoteThread(Process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(function), parameter,
                                     0, nullptr);
  if (thread == nullptr) return false;
  const bool done = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  // After a timeout the exit code reads STILL_ACTIVE, which is not 0, so the code counts only
  // together with `done`.
  return done && code != 0;
}

// Copies the path of the DLL beside the driver's own executable into the reader and has a thread
// there run LoadLibraryA on it. True means only that this thread ended in time; ProbeAttach finds
// out by mapping the block whether the load worked.
bool Inject(DWORD processId) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  char* slash = std::strrchr(path, '\\');
  // The DLL's name takes 13 characters and a terminator, so the last byte written is slash + 14
  // and must lie inside the buffer.
  if (length == 0 || slash == nullptr || slash + 14 >= path + sizeof path) return false;
  std::strcpy(slash + 1, "tsy-probe.dll");
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    Info("probe: no %s", path);
    return false;
  }
  const size_t size = std::strlen(path) + 1;
  void* remote = VirtualAllocEx(Process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr) return false;
  // The thread's exit code is the module handle cut to 32 bits, which may be
  // 0 for a loaded DLL: success shows as the shared block instead.
  bool written = WriteProcessMemory(Process, remote, path, size, nullptr) != 0;
  if (written) {
    HANDLE thread =
        CreateRemoteThread(Process, nullptr, 0,
                           reinterpret_cast<LPTHREAD_START_ROUTINE>(RemoteKernel32Function(processId, "LoadLibraryA")),
                           remote, 0, nullptr);
    written = thread != nullptr && WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    if (thread != nullptr) CloseHandle(thread);
  }
  VirtualFreeEx(Process, remote, 0, MEM_RELEASE);
  return written;
}

// Leaves `used` alone, since the reader's thread may be appending; that thread resets the log
// itself in TakeClear.
template <int Size>
void RequestClear(ProbeLog<Size>& log) {
  InterlockedIncrement(&log.clearRequested);
}

// What the log holds; empty while a clear is still pending.
template <int Size>
std::string TakeLog(ProbeLog<Size>& log, bool clear) {
  const LONG used = log.used;
  std::string text;
  // A fill count outside 0 to Size yields an empty string instead of a read past the data.
  if (log.clearDone == log.clearRequested) text.assign(log.data, used > 0 && used <= Size ? used : 0);
  // Asked for after the copy, because a pending clear would make the log count as empty.
  if (clear) RequestClear(log);
  return text;
}

}  // namespace

bool ProbeAttach(HWND window) {
  if (Shared != nullptr) return true;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  Process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                            PROCESS_VM_READ | SYNCHRONIZE,
                        FALSE, processId);
  if (Process == nullptr) return false;
  SyncMessage = RegisterWindowMessageA(ProbeSyncMessageName);
  AccessMessage = RegisterWindowMessageA(ProbeAccessMessageName);
  if (!MapShared(processId) && !(Inject(processId) && MapShared(processId))) return false;
  if (!WaitFor(3000, [] { return Shared->hookInstalled != 0; })) {
    Info("probe: its message hook is not installed");
    Shared = nullptr;
    return false;
  }
  return true;
}

bool ProbeAttached() { return Shared != nullptr; }

bool ProbeSettle(long milliseconds) {
  if (Shared == nullptr || Reader == nullptr) return false;
  const LONG request = InterlockedIncrement(&Shared->syncRequested);
  PostMessageA(Reader, SyncMessage, static_cast<WPARAM>(request), 0);
  return WaitFor(milliseconds, [request] {
    // The difference accepts later syncs too: for request 7, a syncDone of 6 gives -1 and waits,
    // while 7 or 9 ends the wait. A closed window or an open box also ends it, so true does not
    // prove that the sync was answered.
    return Shared->syncDone - request >= 0 || !IsWindow(Reader) || FindReaderBox() != nullptr;
  });
}

bool ProbeReadScroll(ScrollState* state) {
  if (Shared == nullptr || Reader == nullptr) return false;
  Shared->mainWindow = reinterpret_cast<ULONG_PTR>(Reader);
  // Cleared first so that the answer to an earlier command cannot pass for this one.
  Shared->scrollValid = 0;
  if (!RunRemote(reinterpret_cast<void*>(static_cast<ULONG_PTR>(Shared->commandEntry)),
                 reinterpret_cast<void*>(static_cast<ULONG_PTR>(ProbeCommandReadScroll))) ||
      !Shared->scrollValid)
    return false;
  state->min = Shared->scrollMin;
  state->max = Shared->scrollMax;
  state->page = Shared->scrollPage;
  state->pos = Shared->scrollPos;
  return true;
}

bool ProbeCaptureText(std::string* entries) {
  if (Shared == nullptr || Reader == nullptr) return false;
  ProbeSettle(5000);
  // Comes after the settle, so that drawing still under way lands in the old log and not in the
  // capture.
  RequestClear(Shared->text);
  // This only marks the window for painting; the reader paints from its own message loop, hence
  // the second settle.
  RedrawWindow(Reader, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (FindReaderBox() != nullptr) Sleep(200);  // the box's own loop paints the page
  if (!ProbeSettle(5000)) return false;
  *entries = TakeLog(Shared->text, false);
  // The lost count is reset along with the log. If nothing was drawn, the clear is still pending
  // and the count belongs to earlier entries.
  if (!entries->empty() && Shared->text.lost != 0)
    Info("probe: %ld text entries did not fit the log", Shared->text.lost);
  return true;
}

bool ProbeTimeClick(HWND control, ClickTiming* timing) {
  if (Shared == nullptr || Reader == nullptr) return false;
  // Nothing else may be pending, or its paints would count.
  ProbeSettle(5000);
  Shared->timingPaints = 0;
  // Must be set before the click is posted: the hook starts the timing only if it finds this state
  // when the reader takes BM_CLICK.
  Shared->timingState = ProbeTimingArmed;
  MemoryBarrier();
  PostMessageA(control, BM_CLICK, 0, 0);
  ProbeSettle(10000);
  // The state is the proof, not the result of ProbeSettle, which is also true when a box opens
  // before the sync is done.
  const bool seen = Shared->timingState == ProbeTimingDone;
  Shared->timingState = ProbeTimingOff;
  if (!seen || Shared->timingFrequency <= 0) return false;
  const double perMillisecond = static_cast<double>(Shared->timingFrequency) / 1000.0;
  // At 10,000,000 counts per second a millisecond is 10,000 counts, so a difference of 25,000
  // gives 2.5. The probe presets both paint times to the click, so without a paint of the main
  // window this is 0.
  timing->firstPaint = static_cast<double>(Shared->timingFirstPaint - Shared->timingClick) / perMillisecond;
  timing->lastPaint = static_cast<double>(Shared->timingLastPaint - Shared->timingClick) / perMillisecond;
  // CPU time is in units of 100 ns, 10,000 to the millisecond.
  timing->cpu = static_cast<double>(Shared->timingCpuLastPaint - Shared->timingCpuClick) / 10000.0;
  timing->paints = Shared->timingPaints;
  return true;
}

bool ProbeAccessTree(std::string* tree) {
  if (Shared == nullptr || Reader == nullptr) return false;
  ProbeSettle(5000);
  const LONG request = InterlockedIncrement(&Shared->accessRequested);
  PostMessageA(Reader, AccessMessage, static_cast<WPARAM>(request), 0);
  if (!WaitFor(5000, [request] { return Shared->accessDone - request >= 0 || !IsWindow(Reader); })) return false;
  if (Shared->accessDone - request < 0) return false;
  *tree = TakeLog(Shared->access, false);
  return true;
}

std::string ProbeWinEvents(bool clear) { return Shared != nullptr ? TakeLog(Shared->events, clear) : std::string(); }

std::string ProbeSounds(bool clear) { return Shared != nullptr ? TakeLog(Shared->sounds, clear) : std::string(); }

std::string ProbeBoxes(bool clear) { return Shared != nullptr ? TakeLog(Shared->boxes, clear) : std::string(); }

std::string ProbeDescribe() {
  if (Shared == nullptr) return "not loaded";
  char line[200];
  // "sync 3/4" means that the fourth request has not been answered yet.
  std::snprintf(line, sizeof line, "sync %ld/%ld, text log %ld bytes (%ld lost), sounds %ld, boxes %ld",
                Shared->syncDone, Shared->syncRequested, Shared->text.used, Shared->text.lost, Shared->sounds.used,
                Shared->boxes.used);
  return line;
}
