// Filling the display list for whatever is due: a special page, a built-in
// screen or the current page of the book. Called by the paint's rebuild.
#pragma once
#include <cstdint>

// What the page on display is; emptied for every page built.
struct PageBuildState {
  int32_t choiceLatch = 0;        // set by the first choice taken on a page
  int32_t inventoryShown = 0;     // the inventory screen is on display
  int32_t soundsScreenShown = 0;  // the Sounds screen is on display
};
extern PageBuildState PageBuild;

inline int32_t& ChoiceLatch = PageBuild.choiceLatch;
inline int32_t& InventoryShown = PageBuild.inventoryShown;
inline int32_t& SoundsScreenShown = PageBuild.soundsScreenShown;

void ResetPageBuild();  // the values at program start

constexpr uint32_t OpeningTimerMilliseconds = 2000;

// With the previous page's controls destroyed and the display list empty.
void BuildPageContent();
void BuildBuiltInScreen();
// WM_TIMER: the opening sequence's next screen.
void OnOpeningTimer();
