// The shell fixture.
#include "tests/shell/ShellTest.h"

#include <cstring>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "shell/CommandDispatch.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/PageCycle.h"
#include "shell/Screens.h"

// Gives shell tests a known start. SetUp resets globals that outlive a test, writes the pages and
// hooks Paint to the fake's repaint, so a command that asks for a repaint gets its page rebuilt
// without a real window.
void ShellTest::SetUp() {
  EngineTest::SetUp();
  ChoiceLatch = 0;
  InventoryShown = 0;
  SoundsScreenShown = 0;
  SoundsCheckBoxIndex = -1;
  memset(TypedAnswer, 0, sizeof TypedAnswer);
  // Bytes of 0xFF make every 16-bit id -1, meaning no button.
  memset(InventoryButtonIds, 0xFF, sizeof InventoryButtonIds);
  LineHeight = 16;
  book.SetPage(2, "Beginning <G> ");
  book.SetPage(3, "Restart page <G> ");
  book.SetPage(4, "Objective page <G> ");
  book.SetPage(5, "Credit page <G> ");
  book.SetPage(6, "Information page <G> ");
  book.SetPage(7, "Hints page <G> ");
  book.SetPage(13, "Gate details <G> ");
  book.SetPage(20, "Story twenty <n 29> <p 30> <M \"On\" 40> <M \"Off\" 41> <G> ");
  for (int page : {30, 31, 41, 42}) book.SetPage(page, "Page " + std::to_string(page) + " <G> ");
  book.Use();
  fake.onRepaint = Paint;
}

void ShellTest::Paint(void*) {
  // A repaint with no rebuild pending leaves the display list alone.
  if (!RebuildPending) return;
  RebuildPending = 0;
  RebuildPage();
}

void ShellTest::StartOnPage(int page) {
  // This comes first, or a due opening screen would be shown instead of the page.
  CurrentScreen = PageView;
  GoToParagraph(static_cast<int16_t>(page - 1), Main);
}

std::string ShellTest::ButtonLabel(int index) {
  const FakeControl* control = fake.Control(ButtonWindows[index]);
  return control == nullptr ? "<none>" : control->label;
}
