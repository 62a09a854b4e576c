// Start-up for the program's entry point: the book, the state file's name,
// the font size and window size from the screen, and the resume step.
#pragma once
#include <cstdint>

struct Book;

constexpr int StateFileNameSize = 200;

// Points the reader at its book and gives the restart points their initial
// paragraphs and names. Before LoadState, which then adds the saved state.
void UseBookAtStart(const Book* book);

struct StartupState {
  char stateFileName[StateFileNameSize];  // the book's state file name, zero-filled
};
extern StartupState Startup;

inline char (&StateFileName)[StateFileNameSize] = Startup.stateFileName;

void ResetStartup();  // the values at program start: no name yet
void BuildStateFileName();  // from TheBook's information

float PointSizeForScreen(int32_t screenHeight);  // 10 below 600 pixels, else 16

struct WindowSize {
  int32_t width, height;
};
// 92 % of the screen height, at least 320; the width is 75 % of the height.
WindowSize MainWindowSize(int32_t screenHeight);

// After LoadState: the loaded page is the main-section page, and any page
// but 2 is shown at once instead of the opening sequence.
void ResumeAfterLoad();
