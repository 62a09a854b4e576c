// Start-up values derived from the state file and the screen.
#include "shell/Startup.h"

#include <cstring>

#include "book/BookData.h"
#include "script/Restart.h"
#include "shell/Navigation.h"

char StateFileName[StateFileNameSize];

void UseBookAtStart(const Book* book) {
  UseBook(book);
  ResetRestartPoints();
}

void BuildStateFileName() {
  static_assert(sizeof ReaderClassName + 4 <= StateFileNameSize, "the name and \".dat\" fit");
  memset(StateFileName, 0, sizeof StateFileName);
  memcpy(StateFileName, ReaderClassName, sizeof ReaderClassName);
  strcat(StateFileName, ".dat");
}

float PointSizeForScreen(int32_t screenHeight) { return screenHeight < 600 ? 10.0f : 16.0f; }

WindowSize MainWindowSize(int32_t screenHeight) {
  int32_t height = screenHeight * 92 / 100;
  if (height < 320) height = 320;
  return {height * 75 / 100, height};
}

void ResumeAfterLoad() {
  MainSectionPage = CurrentPage;
  if (CurrentPage != 2) CurrentScreen = PageView;
}
