// The reader's position: current and main-section page, the built-in screen
// that is due, the Next and Prev links, and the requests that change them.
#pragma once
#include <cstdint>

enum ScreenMode : int32_t {
  PageView = 0, CreditsScreen = 1, TitleScreen = 2, PresentsScreen = 3,
  InstructionsScreen = 4, AboutScreen = 6, SoundsScreen = 7,
};
enum NavigationMode : int32_t { Follow = 0, Main = 1, Side = 2 };
enum LinkKind : int32_t { NoLink = 0, ParagraphLink = 1, ScreenLink = 2 };
struct PageLink { LinkKind kind; int16_t value; };

extern int16_t CurrentPage;
extern int16_t MainSectionPage;
extern int32_t InMainSection;
extern ScreenMode CurrentScreen;
extern int32_t RebuildPending;
extern PageLink NextLink;
extern PageLink PrevLink;

void ResetNavigation();  // the values at program start
void GoToParagraph(int16_t paragraph, NavigationMode mode);
void ShowSidePage(int16_t paragraph);
void ShowScreen(ScreenMode mode);
void SetNextParagraph(int16_t paragraph);
void SetPrevParagraph(int16_t paragraph);
void SetPrevScreen(ScreenMode mode);
void FollowNextLink();
void FollowPrevLink();
void ReturnToMainSection();
const char* NavigationModeName(NavigationMode mode);
