// Fixture for the shell: the engine fixture plus a repaint that rebuilds the
// page the way the paint handler does, and a few pages to move between.
#pragma once
#include <string>

#include "tests/fakes/EngineTest.h"

class ShellTest : public EngineTest {
 protected:
  void SetUp() override;
  // The rebuild part of a paint, without the layout.
  static void Paint(void*);
  // Skips the opening sequence and shows `page` as the main-section page.
  void StartOnPage(int page);
  // The label of the fake control behind button table entry `index`.
  std::string ButtonLabel(int index);
};
