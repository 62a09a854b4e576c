// Headless start-up and page opening.
#include "headless/HeadlessReader.h"

#include "book/BookData.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "page/Scrolling.h"
#include "shell/Navigation.h"
#include "shell/PageCycle.h"
#include "shell/ReaderState.h"

// Brings the reader's modules to their start-up state on a given platform and book, then opens
// pages directly through the page cycle. The client rectangle is stored before the text area and
// scroll page are sized from it.
void StartHeadlessReader(HeadlessPlatform& platform, const Book* book) {
  SetPlatform(&platform);
  UseBook(book);
  ResetReaderState();
  CreatePageFonts();
  ClientRect = platform.ClientArea();
  SetTextAreaSize(ClientRect.right, ClientRect.bottom);
  OnSizeScroll(ClientRect.bottom);
}

static void PaintHandler(void*) { PaintPage(); }

void PaintOnRepaint(HeadlessPlatform& platform) {
  platform.onRepaint = PaintHandler;
  platform.onUpdate = PaintHandler;
}

void OpenPage(int16_t page) {
  CurrentPage = page;
  MainSectionPage = page;
  InMainSection = 1;
  CurrentScreen = PageView;
  // Set before PaintPage, so that this call already sees the request to rebuild for the new page.
  RebuildPending = 1;
  PaintPage();
}
