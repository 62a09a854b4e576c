// The state file's layout: loading the image that the Win32 side has read,
// and filling it for the one write at exit. The file itself is opened,
// read and written by the program's entry point.
#pragma once
#include <cstdint>

namespace StateLayout {
constexpr int Page = 0;      // signed 16-bit main-section page
constexpr int Sound = 2;     // 1 = sound effects play
constexpr int Version = 28;  // unsigned 32-bit, 203
constexpr int Items = 32;    // 20-byte slot per item
constexpr int SlotSize = 20;
constexpr int SlotState = 6;     // the item's two state bytes in its slot
constexpr int Snapshots = 3612;  // nine item states of the restart points
constexpr int Flags = 6834;      // nine saved flags, nonzero = saved
}  // namespace StateLayout

// `bytesRead` is what ReadFile reported for an existing file; a new file has
// read nothing. Sets CurrentPage, the items, the restart points and sound.
void LoadState(uint32_t bytesRead, bool isNewFile);
// Fills StateImage from the reader's tables; the caller writes all of it.
void SaveState();
// True for a whole state image of this reader: every byte there, the version
// field LoadState takes, and a page it resumes. A reader that offers to open
// a state file refuses anything else before it touches its own state.
bool IsWholeStateImage(const uint8_t* image, uint32_t size);
