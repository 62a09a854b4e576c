// A book read from its image, as `tessaly compile --image` wrote it, builds
// every page as the same book compiled into the program does: the same
// display list, controls, choice records, engine messages and sounds, and
// every choice on it leads to the same page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book/BookImage.h"
#include "book/CompiledInBook.h"
#include "headless/HeadlessReader.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "shell/Choose.h"
#include "shell/Navigation.h"
#include "tests/bookc/BookChecks.h"

namespace {

// Flattens what a page build left behind into text, so that one string comparison covers a whole
// page. BuildPage starts a reader on one of the two books, opens a page and calls this; the test
// does so for the image and for the compiled-in tables and compares the strings. The display list
// and the choice table are globals that the next build fills again, so a dump has to be taken
// before another page is opened.
std::string Describe(const HeadlessPlatform& platform) {
  std::string out;
  for (int16_t i = 0; i < DisplayCount; ++i) {
    const DisplayItem& item = DisplayList[i];
    out += std::to_string(item.kind) + "," + std::to_string(item.value) + "," + std::to_string(item.flag);
    // The text goes into the dump for these two kinds alone; other items are told apart by kind,
    // value and flag.
    if (item.kind == Text || item.kind == Heading) out += ":" + std::string(item.text);
    out += "\n";
  }
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    const ChoiceRecord& c = ChoiceTable[i];
    out += std::string("choice ") + c.kind + " " + std::to_string(c.item) + " " + std::to_string(c.value) + " " +
           std::to_string(c.secondBound) + " " + std::to_string(c.thirdBound) + " " + c.answers[0] + "|" +
           c.answers[1] + "|" + c.answers[2] + " " + std::to_string(c.controlId) + " " + std::to_string(c.target) +
           " " + std::to_string(c.fallback) + " " + std::to_string(c.secondTarget) + " " +
           std::to_string(c.thirdTarget) + "\n";
  }
  for (const HeadlessControl& c : platform.controls) {
    out += "control " + c.type + " " + std::to_string(c.id) + " " + c.label + " " + std::to_string(c.x) + "," +
           std::to_string(c.y) + "," + std::to_string(c.w) + "," + std::to_string(c.h) + " " +
           std::to_string(c.picture) + (c.destroyed ? " destroyed" : "") + "\n";
  }
  for (const std::string& message : platform.messages) out += "message " + message + "\n";
  for (const std::string& sound : platform.sounds) out += "sound " + sound + "\n";
  return out;
}

// Page `page` from a fresh reader; with a control id, that choice taken on it
// (the answer "seven" for a box) and the page it led to.
std::string BuildPage(const Book* book, int16_t page, int16_t choose) {
  // One platform serves every call, so Reset comes first: what the previous page left on it must
  // not show up in this page's dump.
  static HeadlessPlatform platform;
  platform.Reset();
  platform.bookPictureSizes = true;
  platform.client = {0, 0, 529, 681};
  StartHeadlessReader(platform, book);
  OpenPage(page);
  std::string out = Describe(platform);
  if (choose != 0) {
    // Reset between the two dumps, so that the part after "led to" shows what the choice caused.
    // The picture and client sizes are given again to match the first build.
    platform.Reset();
    platform.bookPictureSizes = true;
    platform.client = {0, 0, 529, 681};
    ChooseControl(choose, "seven");
    out += "led to " + std::to_string(CurrentPage) + "\n" + Describe(platform);
  }
  return out;
}

TEST(ImageRoundTrip, EveryPageBuildsAsFromTheCompiledInTables) {
  std::ifstream file(TSY_BOOK_IMAGE, std::ios::binary);
  ASSERT_TRUE(file) << TSY_BOOK_IMAGE;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  static ImageBook image;
  char reason[BookImageReasonSize];
  ASSERT_TRUE(LoadBookImage(bytes.data(), bytes.size(), image, reason)) << reason;
  ASSERT_EQ(BookDifference(image.book, CompiledInBook), "");

  int pages = 0, choices = 0;
  for (int16_t page = 1; page <= Limits::ParagraphCount; ++page) {
    const ParagraphEntry& row = CompiledInBook.paragraphs[page - 1];
    // Rows in the special chunk are passed over, and so are rows where first equals end, an empty
    // range.
    if (row.chunk == SpecialChunk || row.first == row.end) continue;
    const std::string compiled = BuildPage(&CompiledInBook, page, 0);
    ASSERT_EQ(BuildPage(&image.book, page, 0), compiled) << "page " << page;
    ++pages;
    // The ids are copied out first, because each BuildPage in the loop below fills ChoiceTable
    // anew.
    std::vector<int16_t> ids;
    for (int16_t i = 0; i < ChoiceCount; ++i) {
      // An id of 0 would tell BuildPage to take no choice at all.
      if (ChoiceTable[i].controlId != 0) ids.push_back(ChoiceTable[i].controlId);
    }
    for (int16_t id : ids) {
      ASSERT_EQ(BuildPage(&image.book, page, id), BuildPage(&CompiledInBook, page, id))
          << "page " << page << ", choice " << id;
      ++choices;
    }
  }
  // Fails if every row was skipped, which would otherwise pass with nothing compared.
  EXPECT_GT(pages, 0);
  RecordProperty("pages", pages);
  RecordProperty("choices", choices);
}

}  // namespace
