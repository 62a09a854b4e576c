// The driver's side of the probe: loads tsy-probe.dll into the reader (once
// per reader process), maps the shared block, and reads it.
#pragma once
#include <windows.h>

#include <string>

// Loads the probe into the reader of `window` unless it is there already.
bool ProbeAttach(HWND window);
bool ProbeAttached();

// Waits until the reader has handled every message sent to it so far and
// whatever they caused (posted messages, paints), or until a message box of
// the reader is up. False after `milliseconds`.
bool ProbeSettle(long milliseconds);

struct ScrollState {
  int min, max, page, pos;
};
bool ProbeReadScroll(ScrollState* state);

// Repaints the whole window and its controls and returns what DrawTextA drew,
// one entry per line as logged (see ProbeShared.h).
bool ProbeCaptureText(std::string* entries);

// Clicks `control` (posted BM_CLICK) and waits until the reader has handled
// it. Times in milliseconds from the reader taking the click from its queue:
// to the end of its first paint of the main window (the page is built and
// laid out) and to the end of the last paint it caused; the CPU time of the
// reader's thread in the latter (as coarse as the system counts it).
struct ClickTiming {
  double firstPaint, lastPaint, cpu;
  long paints;  // paints of the main window
};
// False when the probe did not see the click.
bool ProbeTimeClick(HWND control, ClickTiming* timing);

// One line on the probe's state, for debugging a scenario.
std::string ProbeDescribe();

// Takes the sounds or message boxes logged so far; `clear` empties the log.
std::string ProbeSounds(bool clear);
std::string ProbeBoxes(bool clear);

// The reader's accessible tree, walked on its own thread (see ProbeAccess.h).
bool ProbeAccessTree(std::string* tree);
// The win events the reader raised (see ProbeAccess.h); `clear` empties the log.
std::string ProbeWinEvents(bool clear);
