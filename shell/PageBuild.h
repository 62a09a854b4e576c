// Filling the display list for whatever is due: a special page, a built-in
// screen or the current page of the book. Called by the paint's rebuild.
#pragma once
#include <cstdint>

extern int32_t ChoiceLatch;        // set by the first choice taken on a page
extern int32_t InventoryShown;     // the inventory screen is on display
extern int32_t SoundsScreenShown;  // the Sounds screen is on display

constexpr uint32_t OpeningTimerMilliseconds = 2000;

// With the previous page's controls destroyed and the display list empty.
void BuildPageContent();
void BuildBuiltInScreen();
// WM_TIMER: the opening sequence's next screen.
void OnOpeningTimer();
