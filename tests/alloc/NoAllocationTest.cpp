// Building and painting a page must not allocate: every page of the fixture
// book (and of the compiled-in book's source, when present, also as read
// from its book image) is built, laid out, drawn and scrolled with a
// counting operator new in place.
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
#include "shell/Choose.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/PageCycle.h"
#include "headless/HeadlessReader.h"
#include "shell/ReaderState.h"
#include "book/BookImage.h"
#include "book/BookImageWrite.h"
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
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++Allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void ExpectNoAllocationWhileBuilding(const std::string& folder, bool fromImage = false) {
  BookLoad load = LoadBookFolder(folder);
  ASSERT_EQ(load.status, LoadStatus::Loaded) << folder;
  static ImageBook image;
  if (fromImage) {
    const std::vector<unsigned char> bytes = BookImageBytes(load.tables->book);
    char reason[BookImageReasonSize];
    ASSERT_TRUE(LoadBookImage(bytes.data(), bytes.size(), image, reason)) << reason;
  }
  FakePlatform fake;
  fake.recording = false;
  fake.client = {0, 0, 529, 681};
  StartHeadlessReader(fake, fromImage ? &image.book : &load.tables->book);
  CurrentScreen = PageView;

  const long before = Allocations.load();
  int pages = 0;
  for (int16_t page = 1; page <= 713; ++page) {
    for (int pass = 0; pass < 2; ++pass) {  // again with the first choice taken
      CurrentPage = page;
      RebuildPending = 1;
      PaintPage();  // the rebuild, the layout and the drawing
      OnVerticalScroll(ScrollCode::PageDown);
      if (pass == 0 && ChoiceCount > 0) ChooseControl(ChoiceTable[0].controlId, "answer");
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
  ExpectNoAllocationWhileBuilding(TSY_SOURCE_DIR "/book/glass_harbour");
}

TEST(NoAllocation, BuildingEveryPageOfTheGlassHarbourFromItsImage) {
  ExpectNoAllocationWhileBuilding(TSY_SOURCE_DIR "/book/glass_harbour", true);
}

}  // namespace
