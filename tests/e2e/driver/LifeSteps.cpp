// Steps on the reader's life and its window as the system sees them: a kill,
// the end of the Windows session, minimizing and restoring, and the size
// check the system asks for while a window is sized.
#include <cstring>

#include "tests/e2e/driver/Steps.h"

namespace {

struct EdgeName {
  const char* name;
  WPARAM edge;
};
const EdgeName EdgeNames[] = {
    {"left", WMSZ_LEFT},
    {"right", WMSZ_RIGHT},
    {"top", WMSZ_TOP},
    {"bottom", WMSZ_BOTTOM},
    {"bottomright", WMSZ_BOTTOMRIGHT},
    {"topleft", WMSZ_TOPLEFT},
};

}  // namespace

bool StepKill(char** /*args*/) {
  if (!NeedReader("kill")) return false;
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ReaderProcessId);
  if (process == nullptr) return Fail("kill: cannot open process %lu", static_cast<unsigned long>(ReaderProcessId));
  // As a crash or the task manager would: no message reaches the reader.
  const bool killed = TerminateProcess(process, 9) && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
  CloseHandle(process);
  if (!killed) return Fail("kill: the process did not end");
  Did("kill");
  return true;
}

bool StepEndSession(char** /*args*/) {
  if (!NeedReader("end-session")) return false;
  // Sent, as the system does: when the sends return, the reader has handled both.
  DWORD_PTR query = 0, ended = 0;
  if (!SendMessageTimeoutA(Reader, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &query))
    return Fail("end-session: WM_QUERYENDSESSION not answered");
  if (!SendMessageTimeoutA(Reader, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ended))
    return Fail("end-session: WM_ENDSESSION not answered");
  Did("end-session (the query was answered %lu)", static_cast<unsigned long>(query));
  return true;
}

bool StepMinimize(char** /*args*/) {
  if (!NeedReader("minimize")) return false;
  PostMessageA(Reader, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle();
  if (!WaitFor(WaitLimit, [] { return IsIconic(Reader) != 0; })) return Fail("minimize: the window is not minimized");
  Settle();
  return Pass("minimize");
}

bool StepRestore(char** /*args*/) {
  if (!NeedReader("restore")) return false;
  PostMessageA(Reader, WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  if (!WaitFor(WaitLimit, [] { return IsIconic(Reader) == 0 && IsWindowVisible(Reader); }))
    return Fail("restore: the window is still minimized");
  Settle();
  return Pass("restore");
}

// sizing EDGE W H EXPECTED-W EXPECTED-H: offers the window a size of W x H at
// its place, dragged by EDGE, and checks the size it asks for instead.
bool StepSizing(char** args) {
  if (!NeedReader("sizing")) return false;
  const EdgeName* edge = nullptr;
  for (const EdgeName& candidate : EdgeNames)
    if (std::strcmp(candidate.name, args[1]) == 0) edge = &candidate;
  if (edge == nullptr) return Fail("sizing: unknown edge %s", args[1]);
  RECT window = {};
  GetWindowRect(Reader, &window);
  RECT proposed = {window.left, window.top, window.left + Number(args[2]), window.top + Number(args[3])};
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(Reader, WM_SIZING, edge->edge, reinterpret_cast<LPARAM>(&proposed), SMTO_ABORTIFHUNG, 5000,
                           &ignored))
    return Fail("sizing: WM_SIZING not answered");
  Settle();
  const long width = proposed.right - proposed.left, height = proposed.bottom - proposed.top;
  if (proposed.left != window.left || proposed.top != window.top || width != Number(args[4]) ||
      height != Number(args[5]))
    return Fail("sizing %s %s %s: the reader asks for %ld x %ld at %ld,%ld, expected %s x %s at %ld,%ld", args[1],
                args[2], args[3], width, height, proposed.left, proposed.top, args[4], args[5], window.left,
                window.top);
  return Pass("sizing %s %s x %s gives %ld x %ld", args[1], args[2], args[3], width, height);
}
