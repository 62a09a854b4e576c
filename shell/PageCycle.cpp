// The page cycle: the rebuild when one is pending, then the layout of the
// whole page, the scroll bar, and the extra paint it may ask for.
#include "shell/PageCycle.h"

#include "book/LayoutNumbers.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "page/Fonts.h"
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

// What one layout hands on to the next: the state a layout starts from and
// does not reset.
struct CarriedLayout {
  DisplayKind alignment;
  int32_t layoutBold, lineBold, lineHeight, drawingOffset;
};

CarriedLayout Carried() { return {Alignment, LayoutBold, LineBold, LineHeight, DrawingOffset}; }

bool Same(const CarriedLayout& a, const CarriedLayout& b) {
  return a.alignment == b.alignment && a.layoutBold == b.layoutBold && a.lineBold == b.lineBold &&
         a.lineHeight == b.lineHeight && a.drawingOffset == b.drawingOffset;
}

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
  bool rebuilt = false, held = false, swallowed = false;
  CarriedLayout start = {};
  if (RebuildPending) {
    rebuilt = true;
    held = Host().HoldPage();
    Building = true;
    while (RebuildPending) {
      RebuildPending = 0;
      RebuildPage();
    }
    Building = false;
    if (PaintSwallowed) {
      PaintSwallowed = false;
      swallowed = true;
      RepaintAgain = 1;
    }
    start = Carried();
  }
  Surface& surface = Host().BeginPaint();
  LayOutPage(surface, Host().ClientArea());
  UpdateScrollMetrics();
  Host().EndPaint();
  if (rebuilt) Host().ReleasePage();
  if (held) {
    // The new page's controls moved from where the build made them into
    // their places, which asks for another full paint. When this layout
    // ended in the state it started from, that paint would draw and place
    // exactly what this one did; the platform has had the controls painted
    // in their places, so it is not needed.
    if (RepaintAgain && !swallowed && Same(start, Carried())) RepaintAgain = 0;
  }
  if (RepaintAgain) {
    RepaintAgain = 0;
    Host().RepaintNow();
  }
}
