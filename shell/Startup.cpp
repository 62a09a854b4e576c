// Start-up values derived from the state file and the screen.
#include "shell/Startup.h"

#include <cstring>

#include "book/BookData.h"
#include "book/LayoutNumbers.h"
#include "book/Limits.h"
#include "platform/ResourceIds.h"
#include "script/Restart.h"
#include "shell/Navigation.h"

// Derives the start-up values: the book in use, a copy of its state file name, the font and window
// sizes, and the page to resume. UseBookAtStart must run before BuildStateFileName, which reads
// TheBook; ResumeAfterLoad relies on the CurrentPage that LoadState has set.
StartupState Startup;

void ResetStartup() { Startup = StartupState{}; }

void UseBookAtStart(const Book* book) {
  UseBook(book);
  ResetRestartPoints();
}

void BuildStateFileName() {
  static_assert(Limits::BookNameChars < StateFileNameSize, "a checked name fits with its NUL");
  memset(StateFileName, 0, sizeof StateFileName);
  const char* name = TheBook != nullptr && TheBook->info.stateFile != nullptr ? TheBook->info.stateFile : "";
  strncpy(StateFileName, name, sizeof StateFileName - 1);
}

using namespace LayoutNumbers;

float PointSizeForScreen(int32_t screenHeight) {
  return screenHeight < SmallScreenHeight ? SmallPointSize : LargePointSize;
}

// Whole-number division drops fractions: a height of 600 gives 552 by 414 (height by width), while
// 300 gives 276, raised to 320 by 240.
WindowSize MainWindowSize(int32_t screenHeight) {
  int32_t height = screenHeight * WindowHeightPercent / 100;
  if (height < MinStartHeight) height = MinStartHeight;
  return {height * WindowWidthPercent / 100, height};
}

void ResumeAfterLoad() {
  MainSectionPage = CurrentPage;
  if (CurrentPage != FixedPage::Beginning) CurrentScreen = PageView;
}
