// The book image: a compiled book written and loaded again holds the same
// tables, and an image that is not whole, of another version or damaged is
// refused with its reason and leaves the book it would have filled as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "book/BookImage.h"
#include "book/BookImageWrite.h"
#include "tests/bookc/BookChecks.h"
#include "tools/bookc/BookCompiler.h"

namespace {

using Bytes = std::vector<unsigned char>;
using namespace BookImageFormat;

// Loaded once, at the first call, and shared by the tests, which must not change it. They assert
// the status before they follow the tables pointer.
const BookLoad& Tiny() {
  static const BookLoad load = LoadBookFolder(std::string(TSY_TEST_BOOKS) + "/tiny");
  return load;
}

// Reads four bytes, lowest first, whatever the alignment: 01 02 00 00 gives 513.
uint32_t Get32(const Bytes& image, size_t at) {
  return static_cast<uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24);
}
// The counterpart of Get32, again lowest byte first. It leaves the checksum as it was, so a change
// meant to get past that check needs SealBookImage afterwards.
void Set32(Bytes& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}
// The header is followed by a table of 8 bytes for each section: its offset from the start of the
// image, then its size in bytes. The Section value is the row number.
size_t SectionAt(const Bytes& image, Section section) { return Get32(image, HeaderSize + 8 * section); }
uint32_t SectionSize(const Bytes& image, Section section) { return Get32(image, HeaderSize + 8 * section + 4); }
// Changes only the size in the table; the section's bytes and the sections after it stay where
// they are.
void SetSectionSize(Bytes& image, Section section, uint32_t size) { Set32(image, HeaderSize + 8 * section + 4, size); }

// Gives an empty string when the image loads, else the loader's reason, so a test can compare both
// outcomes with one expectation.
std::string Load(const Bytes& image) {
  static ImageBook book;
  char reason[BookImageReasonSize];
  // The returned string copies the reason before the local buffer goes out of scope.
  return LoadBookImage(image.data(), image.size(), book, reason) ? "" : reason;
}

// Takes each book folder through compile, write, load and compare. The problems come back as
// strings, with an empty one for no difference, so a failure prints what differs.
TEST(BookImage, TheShippedAndTheTestBooksComeBackTheSame) {
  for (const char* folder : {TSY_SOURCE_DIR "/book/glass_harbour", TSY_TEST_BOOKS "/lamplighter",
                             TSY_TEST_BOOKS "/tiny", TSY_TEST_BOOKS "/engine"}) {
    const BookLoad load = LoadBookFolder(folder);
    // Stops the test here, as the lines below read load.tables.
    ASSERT_EQ(load.status, LoadStatus::Loaded) << folder;
    const Bytes image = BookImageBytes(load.tables->book);
    ImageBook book;
    char reason[BookImageReasonSize];
    ASSERT_TRUE(LoadBookImage(image.data(), image.size(), book, reason)) << folder << ": " << reason;
    EXPECT_EQ(BookDifference(book.book, load.tables->book), "") << folder;
    EXPECT_EQ(ChunkPropertyProblems(book.book), "") << folder;
    // Comparing bytes also covers what a comparison of tables could miss, such as the order of the
    // strings or the layout of the sections.
    EXPECT_EQ(BookImageBytes(book.book), image) << folder << ": written again, the same bytes";
  }
}

// The checksum is zlib's and PNG's CRC-32, so other tools can check an image.
TEST(BookImage, ChecksumIsTheStandardCrc32) {
  // The array has a tenth byte, the terminator, which the length 9 leaves out.
  const unsigned char check[] = "123456789";
  EXPECT_EQ(BookImageChecksum(check, 9), 0xCBF43926u);
  EXPECT_EQ(BookImageChecksum(check, 0), 0u);
}

// One way to spoil a good image, and the message it must give. An empty reason asks only for a
// message that names a section and says it lies outside the image.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> change;
  bool seal;  // write the checksum again, so that the damage itself is what is found
  std::string reason;
};

// Each case spoils one thing in a copy of the same good image. The cases without a seal also fix
// the order of the checks: an image with version 3 has a stale checksum too, yet must be refused
// for its version, and a shortened one for its length. An image cut to 5 bytes still agrees with
// the magic as far as it goes, so it counts as cut, while an empty one counts as no book image.
TEST(BookImage, DamagedImagesAreRefusedWithTheirReason) {
  ASSERT_EQ(Tiny().status, LoadStatus::Loaded);
  // Stays unchanged throughout. The expected texts read their numbers from it, while the changes
  // work on the copy they are given.
  const Bytes good = BookImageBytes(Tiny().tables->book);
  // The length the header states, which the messages repeat: with the last byte cut, the image has
  // size - 1 of its size bytes.
  const std::string size = std::to_string(good.size());
  const std::string pictures = std::to_string(Tiny().tables->book.pictureCount);
  // The offsets in the changes follow the row layouts. A paragraph row has 12 bytes (chunk, first,
  // end), so + 12 + 8 is the end of paragraph 1, and taking 12 bytes off the section leaves 712
  // rows of 713. A chunk row starts with its word count, the bytes of its words and the bytes of
  // its pool, at 0, 4 and 8. An item row has 16 bytes, with the kind at 4, the detail page at 10
  // and the list at 12, so 32 + 12 is the list of item 2. Half a row off five items leaves 80 - 8
  // = 72 bytes.
  const std::vector<Damage> cases = {
      {"empty", [](Bytes& b) { b.clear(); }, false, "This is not a book image: it does not start with TSYBOOK."},
      {"a PNG file", [](Bytes& b) { memcpy(b.data(), "\x89PNG\r\n\x1a\n", 8); }, false,
       "This is not a book image: it does not start with TSYBOOK."},
      {"wrong magic", [](Bytes& b) { b[6] = 'X'; }, false, "This is not a book image: it does not start with TSYBOOK."},
      {"cut in the magic", [](Bytes& b) { b.resize(5); }, false,
       "The book image is not whole: it ends inside its header."},
      {"cut in the header", [](Bytes& b) { b.resize(20); }, false,
       "The book image is not whole: it ends inside its header."},
      {"version 3", [](Bytes& b) { Set32(b, 8, 3); }, false,
       "The book image is of version 3; this reader reads version 2."},
      {"version 1, whose chunks held their pools", [](Bytes& b) { Set32(b, 8, 1); }, false,
       "The book image is of version 1; this reader reads version 2."},
      {"version 0", [](Bytes& b) { Set32(b, 8, 0); }, false,
       "The book image is of version 0; this reader reads version 2."},
      {"last byte cut", [](Bytes& b) { b.pop_back(); }, false,
       "The book image is not whole: it has " + std::to_string(good.size() - 1) + " of its " + size + " bytes."},
      {"half of it", [](Bytes& b) { b.resize(b.size() / 2); }, false,
       "The book image is not whole: it has " + std::to_string(good.size() / 2) + " of its " + size + " bytes."},
      {"a byte more", [](Bytes& b) { b.push_back(0); }, false,
       "The book image has " + std::to_string(good.size() + 1) + " bytes, more than the " + size + " it says."},
      {"a word changed", [](Bytes& b) { b[SectionAt(b, Dictionary) + 1] ^= 0x20; }, false,
       "The book image is damaged: its checksum does not match."},
      {"section count", [](Bytes& b) { Set32(b, 20, 11); }, true,
       "The book image is damaged: it has 11 sections, not 12."},
      {"section past the end",
       [](Bytes& b) { Set32(b, HeaderSize + 8 * Dictionary, static_cast<uint32_t>(b.size()) + 4); }, true, ""},
      {"section too long", [](Bytes& b) { SetSectionSize(b, Strings, SectionSize(b, Strings) + 1); }, true, ""},
      {"section over the header", [](Bytes& b) { Set32(b, HeaderSize + 8 * Info, 0); }, true, ""},
      {"info cut", [](Bytes& b) { SetSectionSize(b, Info, InfoSize - 4); }, true,
       "The book image is damaged: its info section has 60 bytes, not 64."},
      {"a paragraph short", [](Bytes& b) { SetSectionSize(b, Paragraphs, SectionSize(b, Paragraphs) - 12); }, true,
       "The book image is damaged: its paragraphs section has 712 rows, not 713."},
      {"half an item", [](Bytes& b) { SetSectionSize(b, Items, SectionSize(b, Items) - 8); }, true,
       "The book image is damaged: its items section has 72 bytes, not whole rows of 16."},
      {"a word not in the dictionary", [](Bytes& b) { memset(&b[SectionAt(b, Words)], WordCode::ThreeByteMark, 4); },
       true, "The book image is damaged: word 0 of chunk 0 is not in its dictionary."},
      {"a chunk's words past their section",
       [](Bytes& b) { Set32(b, SectionAt(b, Chunks) + 4, Get32(b, SectionAt(b, Chunks) + 4) + 1); }, true,
       "The book image is damaged: its chunks hold " + std::to_string(SectionSize(good, Words) + 1) +
           " bytes of words; the words section has " + std::to_string(SectionSize(good, Words)) + "."},
      {"a chunk's last word cut",
       [](Bytes& b) { b[SectionAt(b, Words) + Get32(b, SectionAt(b, Chunks) + 4) - 1] = WordCode::OneByteLimit; }, true,
       "The book image is damaged: the words of chunk 0 end before its " +
           std::to_string(Get32(good, SectionAt(good, Chunks))) + " words."},
      {"more words than bytes",
       [](Bytes& b) { Set32(b, SectionAt(b, Chunks), Get32(b, SectionAt(b, Chunks) + 4) + 1); }, true,
       "The book image is damaged: chunk 0 has " + std::to_string(Get32(good, SectionAt(good, Chunks) + 4) + 1) +
           " words in " + std::to_string(Get32(good, SectionAt(good, Chunks) + 4)) + " bytes and a pool of " +
           std::to_string(Get32(good, SectionAt(good, Chunks) + 8)) + "."},
      {"pool at the limit", [](Bytes& b) { Set32(b, SectionAt(b, Chunks) + 8, Limits::PoolLimit); }, true,
       "The book image is damaged: the pool of chunk 0 is over 65535 bytes."},
      {"pool a byte short",
       [](Bytes& b) { Set32(b, SectionAt(b, Chunks) + 8, Get32(b, SectionAt(b, Chunks) + 8) - 1); }, true,
       "The book image is damaged: the pool of chunk 0 is over the " +
           std::to_string(Get32(good, SectionAt(good, Chunks) + 8) - 1) + " bytes its row says."},
      {"pool a byte long", [](Bytes& b) { Set32(b, SectionAt(b, Chunks) + 8, Get32(b, SectionAt(b, Chunks) + 8) + 1); },
       true, "The book image is damaged: chunk 0 does not hold the words and pool its row says."},
      {"words without a pool", [](Bytes& b) { Set32(b, SectionAt(b, Chunks) + 8, 0); }, true,
       "The book image is damaged: chunk 0 has " + std::to_string(Get32(good, SectionAt(good, Chunks))) + " words in " +
           std::to_string(Get32(good, SectionAt(good, Chunks) + 4)) + " bytes and a pool of 0."},
      {"dictionary unended", [](Bytes& b) { b[SectionAt(b, Dictionary) + SectionSize(b, Dictionary) - 1] = 'x'; }, true,
       "The book image is damaged: its dictionary does not end its last word."},
      {"paragraph past its chunk", [](Bytes& b) { Set32(b, SectionAt(b, Paragraphs) + 12 + 8, 0x7FFFFFFF); }, true,
       "The book image is damaged: the words of paragraph 1 lie outside its chunks."},
      {"paragraph in chunk 8", [](Bytes& b) { Set32(b, SectionAt(b, Paragraphs) + 12, 8); }, true,
       "The book image is damaged: the words of paragraph 1 lie outside its chunks."},
      {"paragraph backwards", [](Bytes& b) { Set32(b, SectionAt(b, Paragraphs) + 12 + 4, 0x7FFFFFFF); }, true,
       "The book image is damaged: the words of paragraph 1 lie outside its chunks."},
      {"strings unended", [](Bytes& b) { b[SectionAt(b, Strings) + SectionSize(b, Strings) - 1] = 'x'; }, true,
       "The book image is damaged: the text of book information 0 lies outside its strings."},
      {"item name past the strings", [](Bytes& b) { Set32(b, SectionAt(b, Items), SectionSize(b, Strings)); }, true,
       "The book image is damaged: the text of item 0 lies outside its strings."},
      {"item kind", [](Bytes& b) { b[SectionAt(b, Items) + 4] = 3; }, true,
       "The book image is damaged: item 0 is of kind 3."},
      {"detail page 713",
       [](Bytes& b) { b[SectionAt(b, Items) + 10] = 713 & 0xFF, b[SectionAt(b, Items) + 11] = 713 >> 8; }, true,
       "The book image is damaged: the detail page of item 0 leads to paragraph 713, outside 0 to 712."},
      {"a list on a number", [](Bytes& b) { Set32(b, SectionAt(b, Items) + 16 + 12, 0); }, true,
       "The book image is damaged: item 1 has a list of 101 entries."},
      {"state list past its section", [](Bytes& b) { Set32(b, SectionAt(b, Items) + 32 + 12, 1); }, true,
       "The book image is damaged: the list of item 2 lies outside its section."},
      {"state name past the strings", [](Bytes& b) { Set32(b, SectionAt(b, StateNames) + 4, 0xFFFFFF); }, true,
       "The book image is damaged: the text of a state of item 2 lies outside its strings."},
      {"item picture past the table", [](Bytes& b) { b[SectionAt(b, ItemPictures) + 2] = 9; }, true,
       "The book image is damaged: the picture list of item 3 names picture 9; it has " + pictures + " pictures."},
      {"book picture past the table", [](Bytes& b) { Set32(b, SectionAt(b, Info) + 4, 200); }, true,
       "The book image is damaged: the book picture names picture 200; it has " + pictures + " pictures."},
      {"opening picture -1", [](Bytes& b) { Set32(b, SectionAt(b, Info), 0xFFFFFFFF); }, true,
       "The book image is damaged: the opening picture names picture -1; it has " + pictures + " pictures."},
      {"picture subject past the strings", [](Bytes& b) { Set32(b, SectionAt(b, Pictures) + 6, 0x80000000u); }, true,
       "The book image is damaged: the text of picture 0 lies outside its strings."},
      // The names become file names and a window class: a state file name
      // with blanks (the title's text, "The Tiny Harbour") is never taken.
      {"a state file name with blanks",
       [](Bytes& b) { Set32(b, SectionAt(b, Info) + 8 + 4 * 9, Get32(b, SectionAt(b, Info) + 8)); }, true,
       "The book image is damaged: name 1 of the book is not 1 to 64 of A-Z, a-z, 0-9, _, - and ."},
      {"an empty window class", [](Bytes& b) { Set32(b, SectionAt(b, Info) + 8 + 4 * 8, SectionSize(b, Strings) - 1); },
       true, "The book image is damaged: name 0 of the book is not 1 to 64 of A-Z, a-z, 0-9, _, - and ."},
      {"sound name past the strings", [](Bytes& b) { Set32(b, SectionAt(b, Sounds) + 4, 0x80000000u); }, true,
       "The book image is damaged: the text of sound 1 lies outside its strings."},
      {"restart to paragraph -1", [](Bytes& b) { Set32(b, SectionAt(b, Restarts) + 12, 0xFFFFFFFF); }, true,
       "The book image is damaged: restart point 1 leads to paragraph -1, outside 0 to 712."},
  };
  // Filled with the good image first, so that each refused load has a book it could spoil.
  ImageBook book;
  char reason[BookImageReasonSize];
  ASSERT_TRUE(LoadBookImage(good.data(), good.size(), book, reason)) << reason;
  // A copy of the pointers and counts only; the tables they lead to are not copied.
  const Book before = book.book;
  const unsigned char* block = book.block.get();
  for (const Damage& damage : cases) {
    // A fresh copy for each case, so that damages do not add up.
    Bytes image = good;
    damage.change(image);
    // Must come after the change. Without it the stale checksum would be reported, and the check
    // the case is meant for would not be reached.
    if (damage.seal) SealBookImage(image);
    // Stops the whole test: an image taken by mistake would refill the book, and the comparisons
    // in the later cases would mean nothing.
    ASSERT_FALSE(LoadBookImage(image.data(), image.size(), book, reason)) << damage.what;
    if (damage.reason.empty()) {
      // The section's own numbers are left open here; only the kind of message and the size of the
      // image are fixed. That size is the good image's, as the cases with an empty reason change
      // no lengths of the whole.
      EXPECT_NE(std::string(reason).find("section ("), std::string::npos) << damage.what << ": " << reason;
      EXPECT_NE(std::string(reason).find("lies outside its " + size + " bytes."), std::string::npos) << reason;
    } else {
      EXPECT_EQ(reason, damage.reason) << damage.what;
    }
    // The book it would have filled is the one loaded before.
    EXPECT_EQ(book.block.get(), block) << damage.what;
    // Equal pointers and counts show that the book was not replaced, but not that the memory
    // behind them is untouched. The next line reads through them and compares the tables with the
    // compiled book.
    EXPECT_EQ(memcmp(&book.book, &before, sizeof before), 0) << damage.what;
    EXPECT_EQ(BookDifference(book.book, Tiny().tables->book), "") << damage.what;
  }
}

// Tables one row over their limit, as a book of another reader might hold.
TEST(BookImage, TablesOverTheirLimitsAreRefused) {
  // The first rows of this book's tables are copied below, so it has to be loaded.
  ASSERT_EQ(Tiny().status, LoadStatus::Loaded);
  const Book& tiny = Tiny().tables->book;
  // Copies of a row that is valid in itself, so that the number of rows is what gets refused: 179
  // + 1 = 180 items. The vectors must live until the last image is written, since the changed
  // books point into them.
  std::vector<ItemRecord> items(Limits::ItemCount + 1, tiny.items[0]);
  std::vector<PictureEntry> pictures(Limits::PictureCount + 1, tiny.pictures[0]);
  std::vector<const char*> sounds(Limits::SoundCount + 1, tiny.sounds[0]);
  std::vector<const char*> names(Limits::RestartPointCount + 1, "");
  std::vector<int16_t> paragraphs(Limits::RestartPointCount + 1, 1);
  // Unlike Damage, this changes the book before it is written. The writer then lays out the longer
  // tables and the checksum itself, and the image is at fault only in its count.
  struct Over {
    std::function<void(Book&)> change;
    const char* reason;
  };
  const Over cases[] = {
      {[&](Book& b) { b.items = items.data(), b.itemCount = static_cast<int16_t>(items.size()); },
       "The book image has 180 items; the reader holds at most 179."},
      {[&](Book& b) { b.pictures = pictures.data(), b.pictureCount = static_cast<int16_t>(pictures.size()); },
       "The book image has 166 pictures; the reader holds at most 165."},
      {[&](Book& b) { b.sounds = sounds.data(), b.soundCount = static_cast<int16_t>(sounds.size()); },
       "The book image has 40 sounds; the reader holds at most 39."},
      {[&](Book& b) {
         // One count serves both arrays, so both are replaced together; with only one changed, the
         // writer would read past the end of the other.
         b.restartNames = names.data(), b.restartParagraphs = paragraphs.data();
         b.restartCount = static_cast<int16_t>(names.size());
       },
       "The book image has 10 restarts; the reader holds at most 9."},
  };
  for (const Over& over : cases) {
    // Copies pointers and counts only. The change redirects them in this copy, and the shared tiny
    // book keeps its own tables.
    Book book = tiny;
    over.change(book);
    // If such an image were taken, Load would give an empty string and the comparison would fail.
    EXPECT_EQ(Load(BookImageBytes(book)), over.reason);
  }
}

}  // namespace
