// tsy-probe.dll: loaded into the running reader by the driver, it reports
// what cannot be read from outside under Wine. It patches the reader's import
// table so that DrawTextA, PlaySoundA and MessageBoxA are logged and the end
// of each EndPaint is timed; a
// WH_GETMESSAGE hook on the reader's thread tells the driver when the reader
// has handled everything it was sent; and it answers commands (the scroll
// bar) on a thread the driver starts, and walks the accessible tree on the
// reader's thread when the driver asks (ProbeAccess.h). The reader's
// behaviour is unchanged: every patched import calls the real function.
#include <windows.h>

#include <cstring>

#include "tests/e2e/driver/ProbeAccess.h"
#include "tests/e2e/driver/ProbeShared.h"

namespace {

ProbeShared* Shared = nullptr;

using DrawTextAFunction = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
using PlaySoundAFunction = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
using MessageBoxAFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using EndPaintFunction = BOOL(WINAPI*)(HWND, const PAINTSTRUCT*);

DrawTextAFunction RealDrawTextA = nullptr;
PlaySoundAFunction RealPlaySoundA = nullptr;
MessageBoxAFunction RealMessageBoxA = nullptr;
EndPaintFunction RealEndPaint = nullptr;

HINSTANCE ProbeModule = nullptr;
UINT SyncMessage = 0;
UINT AccessMessage = 0;
HWINEVENTHOOK EventHook = nullptr;
UINT_PTR SyncTimer = 0;  // a thread timer of the reader's thread, while a sync is pending
LONG PendingSync = 0;
bool ClickReturned = false;  // a timed click: its handler has returned

int64_t Counter() {
  LARGE_INTEGER now = {};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// User and kernel time of the calling thread, in 100 ns units.
int64_t ThreadCpu() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& t) {
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return value(kernel) + value(user);
}

// Something the click caused has just been drawn.
void NoteDrawn() {
  Shared->timingLastPaint = Counter();
  Shared->timingCpuLastPaint = ThreadCpu();
}

// A paint of the main window has just ended.
void NotePaintEnd() {
  if (Shared == nullptr || Shared->timingState != ProbeTimingRunning) return;
  NoteDrawn();
  if (InterlockedIncrement(&Shared->timingPaints) == 1) Shared->timingFirstPaint = Shared->timingLastPaint;
}

// Empties the log if the driver asked for it since the last entry.
template <int Size>
void TakeClear(ProbeLog<Size>& log) {
  const LONG requested = log.clearRequested;
  if (log.clearDone == requested) return;
  log.used = 0;
  log.lost = 0;
  log.clearDone = requested;
}

// Appends `length` bytes of `text` to a log, control characters as blanks.
template <int Size>
void Append(ProbeLog<Size>& log, const char* text, int length) {
  if (log.used + length > Size) {
    InterlockedIncrement(&log.lost);
    return;
  }
  char* out = log.data + log.used;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    out[i] = (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  log.used += length;
}

template <int Size>
void AppendRaw(ProbeLog<Size>& log, const char* text) {
  TakeClear(log);
  const int length = static_cast<int>(std::strlen(text));
  if (log.used + length > Size) {
    InterlockedIncrement(&log.lost);
    return;
  }
  std::memcpy(log.data + log.used, text, length);
  log.used += length;
}

// The tag of a drawing: 0 for a top-level window, a child's control id, -1 for none.
int DrawingTag(HDC dc) {
  HWND window = WindowFromDC(dc);
  if (window == nullptr) return -1;
  if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) return 0;
  return GetDlgCtrlID(window);
}

int WINAPI HookDrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (Shared != nullptr && text != nullptr) {
    const int length = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    char head[64];
    wsprintfA(head, "%d%c%ld%c%ld%c", DrawingTag(dc), ProbeFieldSeparator, rect ? rect->left : 0L, ProbeFieldSeparator,
              rect ? rect->top : 0L, ProbeFieldSeparator);
    const int headLength = lstrlenA(head);
    TakeClear(Shared->text);
    if (Shared->text.used + headLength + length + 1 <= ProbeTextLogSize) {
      AppendRaw(Shared->text, head);
      Append(Shared->text, text, length);
      AppendRaw(Shared->text, "\n");
    } else {
      InterlockedIncrement(&Shared->text.lost);
    }
  }
  const int result = RealDrawTextA(dc, text, count, rect, format);
  // Owner-drawn buttons paint inside the system's button code: their labels
  // are the last thing of theirs the reader draws.
  if (Shared != nullptr && Shared->timingState == ProbeTimingRunning) NoteDrawn();
  return result;
}

void CALLBACK NoteWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (Shared == nullptr) return;
  char entry[96];
  DescribeWinEvent(event, window, object, child, entry, sizeof entry);
  AppendRaw(Shared->events, entry);
}

// On the reader's thread: the tree as a screen reader would walk it now.
void WalkAccessibleTree(HWND window, LONG request) {
  static char tree[ProbeTextLogSize];
  DescribeAccessibleTree(window, tree, sizeof tree);
  Shared->access.clearRequested = Shared->access.clearDone + 1;
  AppendRaw(Shared->access, tree);
  MemoryBarrier();
  Shared->accessDone = request;
}

BOOL WINAPI HookEndPaint(HWND window, const PAINTSTRUCT* paint) {
  const BOOL result = RealEndPaint(window, paint);
  NotePaintEnd();
  return result;
}

// Runs on the reader's thread for every message it takes from its queue, in
// the main loop and in modal loops alike. A sync message starts a short
// thread timer; timers come out of the queue only after every posted
// message, input and paint, so when it fires everything the driver sent
// before the sync message (and whatever that caused) has been handled.
LRESULT CALLBACK SyncHook(int code, WPARAM removal, LPARAM data) {
  auto* message = reinterpret_cast<MSG*>(data);
  if (code == HC_ACTION && removal == PM_REMOVE && Shared != nullptr) {
    if (message->message == BM_CLICK && Shared->timingState == ProbeTimingArmed) {
      Shared->timingClick = Shared->timingLastPaint = Shared->timingFirstPaint = Counter();
      Shared->timingCpuClick = Shared->timingCpuLastPaint = ThreadCpu();
      Shared->timingState = ProbeTimingRunning;
      ClickReturned = false;
    } else if (!ClickReturned && Shared->timingState == ProbeTimingRunning) {
      // The next message taken means the click's handler has returned, and
      // with it the paints it ran at once: UpdateWindow paints the children
      // inside the system's code, where nothing here sees them end.
      ClickReturned = true;
      NoteDrawn();
    }
    if (message->message == WM_PAINT && Shared->timingState == ProbeTimingRunning) {
      // A picture button paints itself in the system's code, which nothing
      // here sees end; its paint starts now and is short.
      NoteDrawn();
    }
    // The reader raises its win events on this thread: a hook installed
    // here sees each as it is raised.
    if (EventHook == nullptr)
      EventHook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_FOCUS, ProbeModule, NoteWinEvent,
                                  GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_INCONTEXT);
    if (message->message == AccessMessage && AccessMessage != 0) {
      WalkAccessibleTree(message->hwnd, static_cast<LONG>(message->wParam));
      message->message = WM_NULL;
    } else if (message->message == SyncMessage && SyncMessage != 0) {
      PendingSync = static_cast<LONG>(message->wParam);
      if (SyncTimer == 0) SyncTimer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nullptr);
      message->message = WM_NULL;
    } else if (message->message == WM_TIMER && message->hwnd == nullptr && SyncTimer != 0 &&
               message->wParam == SyncTimer) {
      KillTimer(nullptr, SyncTimer);
      SyncTimer = 0;
      if (Shared->timingState == ProbeTimingRunning) Shared->timingState = ProbeTimingDone;
      Shared->syncDone = PendingSync;
      message->message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, removal, data);
}

BOOL CALLBACK TakeOwnWindow(HWND window, LPARAM result) {
  DWORD processId = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &processId);
  if (processId != GetCurrentProcessId()) return TRUE;
  *reinterpret_cast<DWORD*>(result) = thread;
  return FALSE;
}

// Installs the hook on the thread of the reader's windows and then stays:
// a hook goes away with the thread that installed it.
DWORD WINAPI HookKeeper(LPVOID /*unused*/) {
  DWORD readerThread = 0;
  for (int tries = 0; readerThread == 0 && tries < 500; ++tries) {
    EnumWindows(TakeOwnWindow, reinterpret_cast<LPARAM>(&readerThread));
    if (readerThread == 0) Sleep(10);
  }
  if (readerThread == 0 || SetWindowsHookExA(WH_GETMESSAGE, SyncHook, ProbeModule, readerThread) == nullptr) return 0;
  Shared->hookInstalled = 1;
  Sleep(INFINITE);
  return 0;
}

BOOL WINAPI HookPlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  if (Shared != nullptr) {
    char entry[128];
    if (sound == nullptr)
      lstrcpyA(entry, "(stop)\n");
    else if (IS_INTRESOURCE(sound))
      wsprintfA(entry, "#%u\n", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(sound)));
    else
      wsprintfA(entry, "%.100s\n", sound);
    AppendRaw(Shared->sounds, entry);
  }
  return RealPlaySoundA(sound, module, flags);
}

int WINAPI HookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (Shared != nullptr) {
    char entry[600];
    wsprintfA(entry, "%.200s%c%.380s\n", caption ? caption : "(null)", ProbeFieldSeparator, text ? text : "");
    AppendRaw(Shared->boxes, entry);
  }
  return RealMessageBoxA(owner, text, caption, type);
}

// Points every import of `function` from `dll` in `module` at `hook`.
void PatchImport(HMODULE module, const char* dll, const char* function, void* hook) {
  BYTE* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name != 0;
       ++entry) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
    const DWORD namesAt = entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD old = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
    }
  }
}

// The real function, from a DLL that the reader has loaded already (no
// loading here: this runs under the loader lock).
template <typename Function>
Function Real(const char* dll, const char* name) {
  HMODULE module = GetModuleHandleA(dll);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

DWORD WINAPI ProbeCommand(LPVOID parameter) {
  if (Shared == nullptr) return 0;
  const auto code = static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(parameter));
  if (code == ProbeCommandReadScroll) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(Shared->mainWindow));
    Shared->scrollValid = GetScrollInfo(window, SB_VERT, &info) ? 1 : 0;
    Shared->scrollMin = info.nMin;
    Shared->scrollMax = info.nMax;
    Shared->scrollPage = static_cast<int32_t>(info.nPage);
    Shared->scrollPos = info.nPos;
    Shared->scrollTrack = info.nTrackPos;
    return 1;
  }
  return 0;
}

bool Install() {
  char name[64];
  ProbeMappingName(GetCurrentProcessId(), name, sizeof name);
  // Never closed: the block lives as long as the reader.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ProbeShared), name);
  if (mapping == nullptr) return false;
  auto* shared = static_cast<ProbeShared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeShared)));
  if (shared == nullptr) return false;
  shared->layoutVersion = ProbeLayoutVersion;
  shared->commandEntry = reinterpret_cast<ULONG_PTR>(&ProbeCommand);

  RealDrawTextA = Real<DrawTextAFunction>("user32.dll", "DrawTextA");
  RealPlaySoundA = Real<PlaySoundAFunction>("winmm.dll", "PlaySoundA");
  RealMessageBoxA = Real<MessageBoxAFunction>("user32.dll", "MessageBoxA");
  RealEndPaint = Real<EndPaintFunction>("user32.dll", "EndPaint");
  LARGE_INTEGER frequency = {};
  QueryPerformanceFrequency(&frequency);
  shared->timingFrequency = frequency.QuadPart;
  SyncMessage = RegisterWindowMessageA(ProbeSyncMessageName);
  AccessMessage = RegisterWindowMessageA(ProbeAccessMessageName);
  if (RealDrawTextA == nullptr || SyncMessage == 0) return false;
  Shared = shared;

  HMODULE reader = GetModuleHandleA(nullptr);
  PatchImport(reader, "user32.dll", "DrawTextA", reinterpret_cast<void*>(&HookDrawTextA));
  if (RealMessageBoxA != nullptr)
    PatchImport(reader, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(&HookMessageBoxA));
  if (RealPlaySoundA != nullptr)
    PatchImport(reader, "winmm.dll", "PlaySoundA", reinterpret_cast<void*>(&HookPlaySoundA));
  if (RealEndPaint != nullptr) PatchImport(reader, "user32.dll", "EndPaint", reinterpret_cast<void*>(&HookEndPaint));
  // Written last: the driver takes the block as ready once it sees the magic.
  MemoryBarrier();
  shared->magic = ProbeMagic;
  // It starts once the loader lock is released.
  HANDLE keeper = CreateThread(nullptr, 0, HookKeeper, nullptr, 0, nullptr);
  if (keeper != nullptr) CloseHandle(keeper);
  return true;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE dll, DWORD reason, LPVOID /*reserved*/) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  DisableThreadLibraryCalls(dll);
  ProbeModule = dll;
  return Install() ? TRUE : FALSE;
}
