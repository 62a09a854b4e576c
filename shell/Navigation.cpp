// Navigation requests. Each changes the position, then repaints at once: the
// new page is built inside the paint, before the request returns.
#include "shell/Navigation.h"

#include "book/Limits.h"
#include "book/Paragraphs.h"
#include "platform/EngineMessage.h"
#include "page/Geometry.h"
#include "platform/Platform.h"

// Moves the reader between a main section, whose page is remembered in MainSectionPage, and side
// pages that leave it untouched. Paragraph requests are range-checked, set CurrentPage and end in
// RequestRebuild. That repaints before it returns, so the position has to be complete before the
// call.
NavigationState Navigation;

void ResetNavigation() {
  Navigation = NavigationState{};
  ResetPosition();
}

static void RequestRebuild() {
  RebuildPending = 1;
  DrawingOffset = 0;
  Host().RepaintArea(TextArea);
}

// Only paragraphs of the table can be shown; anything else is refused.
static bool CheckParagraph(int16_t paragraph) {
  if (paragraph >= 0 && paragraph < Limits::ParagraphCount) return true;
  ShowEngineMessageNumber("Paragraph %d does not exist", paragraph + 1);
  return false;
}

void GoToParagraph(int16_t paragraph, NavigationMode mode) {
  if (!CheckParagraph(paragraph)) return;
  // Follow stays in the current section: from a side page it opens another side page, so
  // ReturnToMainSection still finds the old main page. Main and Side choose the section
  // themselves.
  if (mode == Main || (InMainSection && mode != Side)) {
    CurrentPage = static_cast<int16_t>(paragraph + 1);
    MainSectionPage = CurrentPage;
    InMainSection = 1;
    RequestRebuild();
  } else {
    InMainSection = 0;
    ShowSidePage(paragraph);
  }
}

void ShowSidePage(int16_t paragraph) {
  if (!CheckParagraph(paragraph)) return;
  InMainSection = 0;
  CurrentPage = static_cast<int16_t>(paragraph + 1);
  RequestRebuild();
}

void ShowScreen(ScreenMode mode) {
  CurrentScreen = mode;
  // A special page wins the build over a due screen, so a screen asked for
  // there takes the reader off it, to the page that Return leads to anyway.
  if (IsSpecialPage(CurrentPage)) CurrentPage = MainSectionPage;
  RequestRebuild();
}

void SetPrevScreen(ScreenMode mode) { PrevLink = {ScreenLink, static_cast<int16_t>(mode)}; }

void FollowNextLink() {
  if (NextLink.kind == ParagraphLink) GoToParagraph(NextLink.value, Follow);
}

void FollowPrevLink() {
  if (PrevLink.kind == ParagraphLink) {
    GoToParagraph(PrevLink.value, Follow);
  } else if (PrevLink.kind == ScreenLink) {
    ShowScreen(static_cast<ScreenMode>(PrevLink.value));
  }
}

void ReturnToMainSection() {
  if (InMainSection) return;
  // Main is needed here: with InMainSection at 0, Follow would open the page as a side page.
  GoToParagraph(static_cast<int16_t>(MainSectionPage - 1), Main);
}

const char* NavigationModeName(NavigationMode mode) {
  switch (mode) {
    case Follow: return "Follow";
    case Main: return "Main";
    case Side: return "Side";
  }
  return "Unknown";
}
