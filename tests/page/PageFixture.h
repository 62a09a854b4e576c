// Fixture for layout, painting and scrolling: the engine fixture with the
// paint handler wired to the fake's repaints, a 500 x 600 client area with
// its icon bar, and a short readable dump of what the paints drew.
#pragma once
#include <string>

#include "tests/fakes/EngineTest.h"

class PageTest : public EngineTest {
 public:
  // The display list dump, for hooks that run outside the test body.
  static std::string List() { return Dump(); }

 protected:
  void SetUp() override;
  // Lays out the display list as it is (no rebuild).
  void Paint();
  // Builds and paints page `page` of the test book with this markup.
  void ShowPage(int page, const std::string& markup);
  // Draws since the last call: "text@x,y" for text, "bitmap 1701@x,y",
  // "invert@l,t-r,b", joined by " | ".
  std::string Draws();
  // The texts drawn since the last Draws(), concatenated.
  std::string DrawnText();
};
