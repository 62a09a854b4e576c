// Building and painting a page must not allocate: every page of the fixture
// book (and of the compiled-in book's source, when present) is built, laid
// out, drawn and scrolled with a counting operator new in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Keys.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "page/Geometry.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/ReaderState.h"
#include "tests/fakes/FakePlatform.h"
#include "tools/bookc/BookCompiler.h"

static std::atomic<long> Allocations{0};

// The replacements below pair operator new with malloc and operator delete
// with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void ExpectNoAllocationWhileBuilding(const std::string& folder) {
  BookLoad load = LoadBookFolder(folder);
  ASSERT_EQ(load.status, LoadStatus::Loaded) << folder;
  UseBook(&load.tables->book);
  FakePlatform fake;
  fake.recording = false;
  SetPlatform(&fake);
  ResetReaderState();
  ClientRect = {0, 0, 529, 681};
  fake.client = ClientRect;
  CreatePageFonts();
  SetTextAreaSize(529, 681);
  OnSizeScroll(681);
  CurrentScreen = PageView;

  const long before = Allocations.load();
  int pages = 0;
  for (int16_t page = 1; page <= 713; ++page) {
    for (int pass = 0; pass < 2; ++pass) {  // again with the first choice taken
      CurrentPage = page;
      RebuildPending = 1;
      PaintPage();  // the rebuild, the layout and the drawing
      OnVerticalScroll(ScrollCode::PageDown);
      if (pass == 0 && ChoiceCount > 0) ResolveChoice(ChoiceTable[0].controlId, "answer");
    }
    ++pages;
  }
  EXPECT_EQ(Allocations.load() - before, 0) << "allocations while building the pages of " << folder;
  EXPECT_EQ(pages, 713);
  EXPECT_GE(fake.paints, 2 * 713) << "every page is painted";
  SetPlatform(nullptr);
}

TEST(NoAllocation, BuildingEveryPageOfTheFixtureBook) {
  ExpectNoAllocationWhileBuilding(TSY_SOURCE_DIR "/tests/books/engine");
}

TEST(NoAllocation, BuildingEveryPageOfTheGlassHarbour) {
  const std::string folder = TSY_SOURCE_DIR "/book/glass_harbour";
  if (LoadBookFolder(folder).status != LoadStatus::Loaded) GTEST_SKIP() << "the book does not compile yet";
  ExpectNoAllocationWhileBuilding(folder);
}

}  // namespace
