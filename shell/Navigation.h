// The reader's navigation: the main-section page, the built-in screen that
// is due, and the requests that change the position (script/Position.h).
#pragma once
#include <cstdint>

#include "script/Position.h"

enum ScreenMode : int32_t {
  PageView = 0,
  CreditsScreen = 1,
  TitleScreen = 2,
  PresentsScreen = 3,
  InstructionsScreen = 4,
  AboutScreen = 6,
  SoundsScreen = 7,
};

struct NavigationState {
  int16_t mainSectionPage = FixedPage::Beginning;
  int32_t inMainSection = 1;
  ScreenMode currentScreen = PresentsScreen;
  int32_t rebuildPending = 1;
};
extern NavigationState Navigation;

inline int16_t& MainSectionPage = Navigation.mainSectionPage;
inline int32_t& InMainSection = Navigation.inMainSection;
inline ScreenMode& CurrentScreen = Navigation.currentScreen;
inline int32_t& RebuildPending = Navigation.rebuildPending;

void ResetNavigation();  // the values at program start, position included
void GoToParagraph(int16_t paragraph, NavigationMode mode);
void ShowSidePage(int16_t paragraph);
void ShowScreen(ScreenMode mode);
void SetPrevScreen(ScreenMode mode);
void FollowNextLink();
void FollowPrevLink();
void ReturnToMainSection();
const char* NavigationModeName(NavigationMode mode);
