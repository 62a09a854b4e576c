// The page build: per-page state, then the content, then the icon bar.
#include "shell/PageBuild.h"

#include "book/Paragraphs.h"
#include "page/Platform.h"
#include "script/Tokenizer.h"
#include "shell/Navigation.h"

int32_t ChoiceLatch = 0;
int32_t InventoryShown = 0;
int32_t SoundsScreenShown = 0;

void BuildPageContent() {
  NextLink = {NoLink, 0};
  PrevLink = {NoLink, 0};
  ChoiceLatch = 0;
  InventoryShown = 0;
  SoundsScreenShown = 0;
  // Special pages have no text; pages that navigation never lets through
  // show nothing rather than the previous page's text again.
  if (!IsSpecialPage(CurrentPage) && CurrentPage >= 1 && CurrentPage <= Limits::ParagraphCount) {
    AssembleParagraphText(CurrentPage, PageText);
    TokenizeParagraph(PageText);
  }
  Host().UpdateIconBar(!InMainSection, NextLink.kind != NoLink, PrevLink.kind != NoLink);
}
