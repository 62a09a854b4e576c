// The page cycle: the rebuild when one is pending, then the layout of the
// whole page, the scroll bar, and the extra paint it may ask for.
#include "shell/PageCycle.h"

#include "book/LayoutNumbers.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "page/Layout.h"
#include "platform/Platform.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"

namespace {

// Re-entry. An engine message box shown during a build runs its own message
// loop, which can deliver a paint, a scroll or a navigation (whose paint then
// arrives here) before the build is done. A second build must never start
// inside the first, so such a paint only validates the window: it draws
// nothing, since the display list is half built. A navigation has set
// RebuildPending again by then (it is cleared before each build), and its
// page is built right after the current build ends. The outer paint then asks
// for one more full paint, as the swallowed one took the invalid region.
struct PageCycleState {
  bool building = false;
  bool paintSwallowed = false;
};
PageCycleState Cycle;
bool& Building = Cycle.building;
bool& PaintSwallowed = Cycle.paintSwallowed;

}  // namespace

void ResetPageCycle() { Cycle = PageCycleState{}; }

void ClearPageForBuild() {
  DestroyPageControls();
  Host().SetScrollPosition(0);
  Host().DefaultFontMetrics(&DefaultLineHeight, &AverageCharWidth);
  TabWidth = LayoutNumbers::TabChars * AverageCharWidth;
  ResetDisplayList();
  EmptyPendingLine();
  LastContentHeight = 0;  // this page's metrics always count as changed
}

void RebuildPage() {
  ClearPageForBuild();
  BuildPageContent();
}

void PaintPage() {
  if (Building) {
    Host().BeginPaint();
    Host().EndPaint();
    PaintSwallowed = true;
    return;
  }
  if (RebuildPending) {
    Building = true;
    while (RebuildPending) {
      RebuildPending = 0;
      RebuildPage();
    }
    Building = false;
    if (PaintSwallowed) {
      PaintSwallowed = false;
      RepaintAgain = 1;
    }
  }
  Surface& surface = Host().BeginPaint();
  LayOutPage(surface, Host().ClientArea());
  UpdateScrollMetrics();
  Host().EndPaint();
  if (RepaintAgain) {
    RepaintAgain = 0;
    Host().RepaintNow();
  }
}
