// The block of shared memory through which the probe DLL, loaded into the
// reader, answers the driver: whether the reader has handled what the driver
// sent, the scroll bar, and logs of the text it draws, the sounds it plays
// and the message boxes it opens, and the time from a click to the end of
// the paints it causes. The probe creates it under
// ProbeMappingName(reader's process id).
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>

constexpr uint32_t ProbeMagic = 0x50595354;  // "TSYP"
constexpr uint32_t ProbeLayoutVersion = 4;
constexpr int ProbeTextLogSize = 256 * 1024;
constexpr int ProbeSmallLogSize = 16 * 1024;

// Commands run by a thread that the driver starts inside the reader.
enum ProbeCommandCode : uint32_t { ProbeCommandReadScroll = 1 };

// Timing of one click: the driver sets ProbeTimingArmed before it posts
// BM_CLICK; the probe notes the performance counter when the reader takes the
// click from its queue (ProbeTimingRunning) and again at the end of every
// paint and every drawn label until the sync after it (ProbeTimingDone).
enum ProbeTimingState : LONG { ProbeTimingOff = 0, ProbeTimingArmed, ProbeTimingRunning, ProbeTimingDone };

// One log: entries end with '\n'; an entry that does not fit is dropped and
// counted. Only the reader's thread writes it. The driver empties it by
// counting clearRequested up: the next entry then starts afresh and sets
// clearDone, and until then the log counts as empty.
template <int Size>
struct ProbeLog {
  volatile LONG used;
  volatile LONG lost;
  volatile LONG clearRequested;
  volatile LONG clearDone;
  char data[Size];
};

struct ProbeShared {
  uint32_t magic;
  uint32_t layoutVersion;
  uint64_t commandEntry;  // address of the probe's command procedure in the reader
  uint64_t mainWindow;    // set by the driver before it starts a command
  // Synchronisation: the driver counts syncRequested up and posts the reader
  // ProbeSyncMessage with the new count; the probe sets syncDone to it once
  // the reader's queue holds nothing but timers after that message.
  volatile LONG syncRequested;
  volatile LONG syncDone;
  volatile LONG hookInstalled;
  volatile LONG timingState;
  volatile LONG timingPaints;  // paints ended while running
  int64_t timingFrequency;     // counts per second
  int64_t timingClick;         // the counter when the click was taken
  int64_t timingLastPaint;     // ... when the last paint or label ended
  int64_t timingFirstPaint;    // ... when the first paint ended (the page is built by then)
  int64_t timingCpuClick;      // the reader thread's CPU time (100 ns) at the click
  int64_t timingCpuLastPaint;  // ... and at the last paint or label
  // Answer to ProbeReadScroll.
  int32_t scrollValid, scrollMin, scrollMax, scrollPage, scrollPos, scrollTrack;
  // Text entries: "tag<US>left<US>top<US>text\n" with tag 0 for the main window,
  // the control id for a child and -1 for a device context without a window.
  ProbeLog<ProbeTextLogSize> text;
  ProbeLog<ProbeSmallLogSize> sounds;  // "name\n", "#id\n" or "(stop)\n"
  ProbeLog<ProbeSmallLogSize> boxes;   // "caption<US>text\n"
  // The accessible tree: the driver counts accessRequested up and posts the
  // reader ProbeAccessMessage with the new count; the probe walks the tree on
  // the reader's thread, writes it to `access` (emptied first) and sets
  // accessDone to the count.
  volatile LONG accessRequested;
  volatile LONG accessDone;
  ProbeLog<ProbeTextLogSize> access;
  ProbeLog<ProbeSmallLogSize> events;  // win events the reader raised: see ProbeAccess.h
};

constexpr char ProbeFieldSeparator = '\x1f';
// Registered window message (the same number in every process).
constexpr char ProbeSyncMessageName[] = "tsy-probe-sync";
constexpr char ProbeAccessMessageName[] = "tsy-probe-access";

inline void ProbeMappingName(unsigned long processId, char* out, size_t size) {
  std::snprintf(out, size, "tsy-probe-%lu", processId);
}
