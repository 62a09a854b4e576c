// The book image loader. Every check runs on the bytes, and the word store
// is built in a block of its own, before the book it fills is touched, so a
// refused image leaves that book as it was.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "book/BookImage.h"

namespace {

using namespace BookImageFormat;

// Indexed by the Section enum, so the names must stay in its order. They are used only as text in
// the refusal messages.
const char* const SectionNames[SectionCount] = {"info",       "paragraphs", "chunks",   "words",
                                                "dictionary", "items",      "states",   "item pictures",
                                                "pictures",   "sounds",     "restarts", "strings"};
// Stands in where a pointer would otherwise have nothing in the block to point at: the pool of a
// chunk without words, and a state name whose reference is out of range. It has static storage, so
// it outlives any block.
const char EmptyPool[] = "";

// The CRC-32 of each byte value, made by the compiler.
struct Crc32Table {
  uint32_t entries[256];
  constexpr Crc32Table() : entries() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t crc = n;
      // One bit of the division per step: 0u - (crc & 1u) is all ones when the low bit is set and
      // zero otherwise, so the polynomial is applied without a branch. For n = 1 the first step
      // gives 0 ^ 0xEDB88320; entry 0 stays 0.
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      entries[n] = crc;
    }
  }
};
constexpr Crc32Table CrcTable;

// Reads the low byte first and one byte at a time, so the result depends neither on the machine's
// byte order nor on alignment: bytes 34 12 give 0x1234. Alignment matters because picture rows are
// 10 bytes long and hold a 32-bit reference at byte 6.
uint32_t Get16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const unsigned char* p) { return Get16(p) | (Get16(p + 2) << 16); }
// Keeps a stored minus one negative, which is how a paragraph row's chunk comes to equal
// SpecialChunk.
int32_t GetSigned(const unsigned char* p) { return static_cast<int32_t>(Get32(p)); }

// A view into the caller's image bytes. It owns nothing and is used only while the load runs; what
// the finished book keeps is copied out.
struct Span {
  const unsigned char* at = nullptr;
  uint32_t size = 0;
};

// What the checks found: the sections and their row counts.
struct Layout {
  Span part[SectionCount];
  // Set by CheckSections. Later checks use these as upper bounds for indexes, and BuildTables as
  // loop limits.
  uint32_t items = 0, pictures = 0, sounds = 0, restarts = 0;
  uint32_t stateNames = 0, itemPictures = 0;  // 16-bit or reference entries
  // Summed by CheckStore and then used by PlanBlock to size the block. They are 64-bit because one
  // chunk's count alone may reach 0x7FFFFFFF.
  uint64_t words = 0, pools = 0;              // every chunk's word count and pool size together
};

#if defined(__GNUC__)
// Lets the compiler check each caller's arguments against its format, which is parameter 2, with
// the values from parameter 3 on. The function itself always returns false, so a check can refuse
// and explain in one return statement.
__attribute__((format(printf, 2, 3)))
#endif
bool Refuse(char (&reason)[BookImageReasonSize], const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Cuts a long reason at the buffer's size and still ends it with a NUL.
  vsnprintf(reason, sizeof reason, format, arguments);
  va_end(arguments);
  return false;
}

// The fields lie at fixed places: magic at 0, version at 8, whole size at 12, checksum at 16,
// section count at 20. Each test makes the next read possible, so the order matters: nothing past
// the magic is read until the size is known to cover the header.
bool CheckHeader(const unsigned char* bytes, size_t size, char (&reason)[BookImageReasonSize]) {
  // A file cut off within the magic, such as the three bytes TSY, is reported as incomplete rather
  // than as something else. An empty input skips this and is refused by the next test as no book
  // image.
  if (size < sizeof Magic && size > 0 && memcmp(bytes, Magic, size) == 0) {
    return Refuse(reason, "The book image is not whole: it ends inside its header.");
  }
  if (size < sizeof Magic || memcmp(bytes, Magic, sizeof Magic) != 0) {
    return Refuse(reason, "This is not a book image: it does not start with TSYBOOK.");
  }
  if (size < HeaderSize) return Refuse(reason, "The book image is not whole: it ends inside its header.");
  // Tested before length and checksum, so an image of another version gets a message about its
  // version whatever the rest of it looks like.
  const uint32_t version = Get32(bytes + 8);
  if (version != Version) {
    return Refuse(reason, "The book image is of version %u; this reader reads version %u.", version, Version);
  }
  // Once both comparisons below pass, size equals this 32-bit number, so the 32-bit offsets used
  // from here on can reach the whole image.
  const uint32_t whole = Get32(bytes + 12);
  if (size < whole) {
    return Refuse(reason, "The book image is not whole: it has %llu of its %u bytes.",
                  static_cast<unsigned long long>(size), whole);
  }
  if (size > whole)
    return Refuse(reason, "The book image has %llu bytes, more than the %u it says.",
                  static_cast<unsigned long long>(size), whole);
  // The sum covers byte 20 to the end: the section count, the section table and all sections. The
  // 20 bytes before it are left out because they hold the checksum itself and fields that are
  // compared directly.
  if (BookImageChecksum(bytes + 20, size - 20) != Get32(bytes + 16)) {
    return Refuse(reason, "The book image is damaged: its checksum does not match.");
  }
  if (Get32(bytes + 20) != SectionCount) {
    return Refuse(reason, "The book image is damaged: it has %u sections, not %u.", Get32(bytes + 20),
                  static_cast<uint32_t>(SectionCount));
  }
  // With 12 sections the table ends at byte 24 + 8 * 12 = 120. CheckSections reads all of it
  // without testing the size again.
  if (size < HeaderSize + 8 * SectionCount) {
    return Refuse(reason, "The book image is not whole: it ends inside its section table.");
  }
  return true;
}

// A fixed-size section, or one of whole rows of `row` bytes, at most `limit` of them.
bool CheckRows(const Layout& layout, uint32_t section, uint32_t row, uint32_t exact, uint32_t limit, uint32_t& rows,
               char (&reason)[BookImageReasonSize]) {
  // The division needs whole rows: 48 bytes of 16-byte item rows make 3, while 50 bytes are
  // refused. An empty section is zero rows, which passes unless an exact count is asked for.
  const uint32_t size = layout.part[section].size;
  if (size % row != 0) {
    return Refuse(reason, "The book image is damaged: its %s section has %u bytes, not whole rows of %u.",
                  SectionNames[section], size, row);
  }
  rows = size / row;
  // An exact of 0 means that any count up to the limit will do.
  if (exact != 0 && rows != exact) {
    return Refuse(reason, "The book image is damaged: its %s section has %u rows, not %u.", SectionNames[section], rows,
                  exact);
  }
  if (rows > limit) {
    return Refuse(reason, "The book image has %u %s; the reader holds at most %u.", rows, SectionNames[section], limit);
  }
  return true;
}

// Fills layout.part and the row counts, so it has to run before every check that takes a Layout.
bool CheckSections(const unsigned char* bytes, size_t size, Layout& layout, char (&reason)[BookImageReasonSize]) {
  const uint32_t tableEnd = HeaderSize + 8 * SectionCount;
  for (uint32_t k = 0; k < SectionCount; ++k) {
    const uint32_t at = Get32(bytes + HeaderSize + 8 * k);
    const uint32_t length = Get32(bytes + HeaderSize + 8 * k + 4);
    // The subtraction avoids a sum that could wrap, and it cannot underflow because at > size is
    // tested first. In an image of 1000 bytes, a section at 900 may have at most 100 bytes.
    if (at < tableEnd || at > size || length > size - at) {
      return Refuse(reason, "The book image is damaged: its %s section (%u bytes at %u) lies outside its %llu bytes.",
                    SectionNames[k], length, at, static_cast<unsigned long long>(size));
    }
    layout.part[k] = Span{bytes + at, length};
  }
  uint32_t rows = 0;
  // Not a table of rows but one record of 8 + 4 * 14 = 64 bytes, so its size is compared directly.
  if (layout.part[Info].size != InfoSize) {
    return Refuse(reason, "The book image is damaged: its info section has %u bytes, not %u.", layout.part[Info].size,
                  InfoSize);
  }
  // The chain stops at the first refusal, so the reason describes that one. The scratch variable
  // rows takes the counts that are fixed anyway. State names and item pictures have no limit
  // beyond the image's size. Words, dictionary and strings have no rows and are checked where they
  // are used.
  return CheckRows(layout, Paragraphs, ParagraphRowSize, Limits::ParagraphCount, Limits::ParagraphCount, rows,
                   reason) &&
         CheckRows(layout, Chunks, ChunkRowSize, Limits::ChunkCount, Limits::ChunkCount, rows, reason) &&
         CheckRows(layout, Items, ItemRowSize, 0, Limits::ItemCount, layout.items, reason) &&
         CheckRows(layout, StateNames, 4, 0, 0xFFFFFFFFu, layout.stateNames, reason) &&
         CheckRows(layout, ItemPictures, 2, 0, 0xFFFFFFFFu, layout.itemPictures, reason) &&
         CheckRows(layout, Pictures, PictureRowSize, 0, Limits::PictureCount, layout.pictures, reason) &&
         CheckRows(layout, Sounds, 4, 0, Limits::SoundCount, layout.sounds, reason) &&
         CheckRows(layout, Restarts, RestartRowSize, 0, Limits::RestartPointCount, layout.restarts, reason);
}

// A text reference: inside the string section, which ends in a NUL, so the text ends too.
bool CheckText(const Layout& layout, uint32_t ref, const char* what, uint32_t index,
               char (&reason)[BookImageReasonSize]) {
  const Span& strings = layout.part[Strings];
  // The size test comes before the read of the last byte, which an empty section does not have.
  // Passing here is what lets later code use the text as a C string without a bound.
  if (strings.size > 0 && strings.at[strings.size - 1] == '\0' && ref < strings.size) return true;
  return Refuse(reason, "The book image is damaged: the text of %s %u lies outside its strings.", what, index);
}

bool CheckParagraph(int32_t value, const char* what, uint32_t index, char (&reason)[BookImageReasonSize]) {
  // The value is signed so that a negative one is refused instead of turning into a large index.
  // CheckItem passes its 16-bit field sign-extended, so 0xFFFF arrives here as -1.
  if (value >= 0 && value < Limits::ParagraphCount) return true;
  return Refuse(reason, "The book image is damaged: %s %u leads to paragraph %d, outside 0 to %d.", what, index, value,
                Limits::ParagraphCount - 1);
}

// `what` names the place, e.g. "the book picture".
bool CheckPictureIndex(const Layout& layout, int32_t value, const char* what, char (&reason)[BookImageReasonSize]) {
  // The sign is tested before the cast to unsigned. When the image has no pictures every value is
  // refused, and since CheckInfo requires two valid picture indexes, a book needs at least one
  // picture.
  if (value >= 0 && static_cast<uint32_t>(value) < layout.pictures) return true;
  return Refuse(reason, "The book image is damaged: %s names picture %d; it has %u pictures.", what, value,
                layout.pictures);
}

// The record holds two signed picture indexes at bytes 0 and 4, then the text references from byte
// 8 on. LinkBook reads the same places without checking again.
bool CheckInfo(const Layout& layout, char (&reason)[BookImageReasonSize]) {
  const unsigned char* info = layout.part[Info].at;
  if (!CheckPictureIndex(layout, GetSigned(info), "the opening picture", reason) ||
      !CheckPictureIndex(layout, GetSigned(info + 4), "the book picture", reason)) {
    return false;
  }
  for (uint32_t k = 0; k < InfoTextCount; ++k) {
    if (!CheckText(layout, Get32(info + 8 + 4 * k), "book information", k, reason)) return false;
  }
  // The names become file names, a window class and storage keys, and are
  // copied into buffers of their bound: the compiler's rules hold here too.
  const char* strings = reinterpret_cast<const char*>(layout.part[Strings].at);
  for (uint32_t k = FirstNameText; k < InfoTextCount; ++k) {
    const char* name = strings + Get32(info + 8 + 4 * k);
    // Looks at most one character past the bound, so a name that is too long yields BookNameChars
    // + 1 and fails the range test without being scanned to its end.
    const size_t length = strnlen(name, static_cast<size_t>(Limits::BookNameChars) + 1);
    bool good = length >= 1 && length <= static_cast<size_t>(Limits::BookNameChars);
    for (size_t i = 0; good && i < length; ++i) {
      const char c = name[i];
      // A dot may not come first: "a.b" passes and ".b" is refused.
      good = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
             (c == '.' && i > 0);
    }
    if (!good) {
      return Refuse(reason, "The book image is damaged: name %u of the book is not 1 to %d of A-Z, a-z, 0-9, _, - and .",
                    k - FirstNameText, Limits::BookNameChars);
    }
  }
  return true;
}

// The chunks' rows, the dictionary's end and the paragraphs' words; the
// words themselves are checked as the pools are built from them.
bool CheckStore(Layout& layout, char (&reason)[BookImageReasonSize]) {
  const Span& dictionary = layout.part[Dictionary];
  // With a NUL at the end, every dictionary word has an end, and the last entry of
  // WordTables::start equals the dictionary's size. An empty dictionary passes here; BuildChunk
  // then refuses any word number.
  if (dictionary.size > 0 && dictionary.at[dictionary.size - 1] != '\0') {
    return Refuse(reason, "The book image is damaged: its dictionary does not end its last word.");
  }
  uint64_t coded = 0;
  for (uint32_t c = 0; c < Limits::ChunkCount; ++c) {
    const unsigned char* row = layout.part[Chunks].at + ChunkRowSize * c;
    const uint32_t count = Get32(row), size = Get32(row + 4), poolSize = Get32(row + 8);
    // A coded word takes at least one byte, so 3 words in 2 bytes cannot be right. Each word new
    // to a chunk adds at least its NUL to the pool, so words and pool are either both absent or
    // both present. The upper bound lets the count become an int32_t later.
    if (count > 0x7FFFFFFFu || count > size || (count == 0) != (poolSize == 0)) {
      return Refuse(reason, "The book image is damaged: chunk %u has %u words in %u bytes and a pool of %u.", c, count,
                    size, poolSize);
    }
    // BuildChunk keeps pool offsets in 16 bits, so the pool's size has to be bounded before any
    // offset is made.
    if (poolSize >= static_cast<uint32_t>(Limits::PoolLimit)) {
      return Refuse(reason, "The book image is damaged: the pool of chunk %u is over %d bytes.", c,
                    Limits::PoolLimit - 1);
    }
    coded += size;
    layout.words += count;
    layout.pools += poolSize;
  }
  // BuildChunk walks the words section from one chunk straight into the next and trusts each row's
  // size for where to stop. Equal totals keep that walk inside the section.
  if (coded != layout.part[Words].size) {
    return Refuse(reason, "The book image is damaged: its chunks hold %llu bytes of words; the words section has %u.",
                  static_cast<unsigned long long>(coded), layout.part[Words].size);
  }
  for (uint32_t p = 0; p < Limits::ParagraphCount; ++p) {
    const unsigned char* row = layout.part[Paragraphs].at + ParagraphRowSize * p;
    // The range is half-open: in a chunk of 100 words, first 90 with end 100 passes and end 101 is
    // refused; first equal to end is a page without words. For a special page the two numbers are
    // not looked at.
    const int32_t chunk = GetSigned(row), first = GetSigned(row + 4), end = GetSigned(row + 8);
    if (chunk == SpecialChunk) continue;
    const bool inChunks = chunk >= 0 && chunk < Limits::ChunkCount;
    // The chunk's row is read only when the chunk number is in range; otherwise the read itself
    // would leave the section.
    const int64_t words =
        inChunks ? static_cast<int64_t>(Get32(layout.part[Chunks].at + ChunkRowSize * static_cast<uint32_t>(chunk)))
                 : 0;
    if (!inChunks || first < 0 || first > end || end > words) {
      return Refuse(reason, "The book image is damaged: the words of paragraph %u lie outside its chunks.", p);
    }
  }
  return true;
}

// An item row holds the name reference at 0, the kind at 4, the count at 6, the minimum at 8, the
// detail page at 10 and the list's first entry at 12. BuildTables reads the same offsets.
bool CheckItem(const Layout& layout, uint32_t i, char (&reason)[BookImageReasonSize]) {
  const unsigned char* row = layout.part[Items].at + ItemRowSize * i;
  const uint32_t kind = row[4];
  const int32_t count = static_cast<int16_t>(Get16(row + 6));
  const uint32_t list = Get32(row + 12);
  if (!CheckText(layout, Get32(row), "item", i, reason)) return false;
  if (kind > PictureList) return Refuse(reason, "The book image is damaged: item %u is of kind %u.", i, kind);
  if (!CheckParagraph(static_cast<int16_t>(Get16(row + 10)), "the detail page of item", i, reason)) return false;
  // Without a list the count is not a length: for a Number item it is the largest value plus one,
  // so the list bounds below do not apply to it.
  if (list == NoList) return true;
  if (kind == Number || count <= 0 || count > Limits::StateIndexCount) {
    return Refuse(reason, "The book image is damaged: item %u has a list of %d entries.", i, count);
  }
  // Added in 64 bits so that a huge start cannot wrap: 0xFFFFFFFE + 3 is 0x100000001 and is
  // refused, where 32 bits would give 1 and pass.
  const uint64_t end = static_cast<uint64_t>(list) + static_cast<uint64_t>(count);
  if (end > (kind == StateList ? layout.stateNames : layout.itemPictures)) {
    return Refuse(reason, "The book image is damaged: the list of item %u lies outside its section.", i);
  }
  for (uint32_t k = list; k < end; ++k) {
    if (kind == StateList) {
      if (!CheckText(layout, Get32(layout.part[StateNames].at + 4 * k), "a state of item", i, reason)) return false;
      continue;
    }
    const uint32_t picture = Get16(layout.part[ItemPictures].at + 2 * k);
    if (picture < layout.pictures) continue;
    char what[40];  // made only for the reason: the reader's start should not format every item
    snprintf(what, sizeof what, "the picture list of item %u", i);
    // This call is certain to refuse, since the index was just found to be too large; it is made
    // for its message.
    return CheckPictureIndex(layout, static_cast<int32_t>(picture), what, reason);
  }
  return true;
}

// After this, BuildTables and LinkBook can turn references into pointers without testing them,
// apart from state names that no item uses.
bool CheckTables(const Layout& layout, char (&reason)[BookImageReasonSize]) {
  for (uint32_t i = 0; i < layout.items; ++i) {
    if (!CheckItem(layout, i, reason)) return false;
  }
  for (uint32_t i = 0; i < layout.pictures; ++i) {
    const unsigned char* row = layout.part[Pictures].at + PictureRowSize * i;
    if (!CheckText(layout, Get32(row + 6), "picture", i, reason)) return false;
  }
  for (uint32_t i = 0; i < layout.sounds; ++i) {
    if (!CheckText(layout, Get32(layout.part[Sounds].at + 4 * i), "sound", i, reason)) return false;
  }
  for (uint32_t i = 0; i < layout.restarts; ++i) {
    const unsigned char* row = layout.part[Restarts].at + RestartRowSize * i;
    if (!CheckText(layout, Get32(row), "restart point", i, reason) ||
        !CheckParagraph(GetSigned(row + 4), "restart point", i, reason)) {
      return false;
    }
  }
  return true;
}

// The block: state name pointers, then the 16-bit word offsets and item
// pictures, then the pools as they are built and the strings as they stand
// in the image.
struct BlockPlan {
  // Byte positions from the start of the block, except size, which is the whole length without the
  // copy slack.
  size_t stateNames, offsets, itemPictures, pools, strings, size;
};

// The parts run from the strictest alignment to the loosest, pointers, 16-bit numbers, then
// characters, so no padding is needed. With 8-byte pointers, 2 state names, 5 words, 3 item
// pictures, 20 pool bytes and 30 string bytes, the parts start at 0, 16, 26, 32 and 52, and size
// is 82.
BlockPlan PlanBlock(const Layout& layout) {
  BlockPlan plan{};
  plan.stateNames = 0;
  plan.offsets = plan.stateNames + sizeof(const char*) * layout.stateNames;
  plan.itemPictures = plan.offsets + 2 * static_cast<size_t>(layout.words);
  plan.pools = plan.itemPictures + 2 * static_cast<size_t>(layout.itemPictures);
  plan.strings = plan.pools + static_cast<size_t>(layout.pools);
  plan.size = plan.strings + layout.part[Strings].size;
  return plan;
}

// Where each dictionary word starts, one more for the end; and per word the
// chunk whose pool holds it last (plus one, in the high half) and its offset
// there.
struct WordTables {
  // Word n takes the bytes from start[n] up to start[n + 1], its NUL included. An inPool entry of
  // 0 means that no pool holds the word yet, which is why the chunk number is stored plus one.
  std::unique_ptr<uint32_t[]> start, inPool;
  uint32_t count = 0;
};

// The high bit of each zero byte of `eight`, eight bytes being looked at
// together: the dictionary's NULs are found a word of memory at a time.
#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "eight bytes read at once keep the first in the low byte");
#endif
uint64_t ZeroBytes(uint64_t eight) {
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  // Adding 0x7F to a byte's low seven bits sets its high bit unless they are all zero, and cannot
  // carry into the next byte. Byte 0x41 gives 0xC0, and the ORs fill it to 0xFF, so the result is
  // 0; byte 0x00 gives 0x7F, so the result is 0x80. The mask is exact for every byte, which
  // counting its bits relies on.
  return ~(((eight & low7) + low7) | eight | low7);
}

// Goes through the dictionary twice: once to count the NULs, which sizes the tables, and once to
// record where each word starts.
bool MakeWordTables(const Layout& layout, WordTables& words, char (&reason)[BookImageReasonSize]) {
  const Span& dictionary = layout.part[Dictionary];
  // Rounded down to a multiple of 8: of 21 bytes, 16 are taken in two steps and the last 5 one by
  // one.
  const uint32_t whole = dictionary.size & ~7u;  // the bytes looked at eight at a time
  for (uint32_t i = 0; i < whole; i += 8) {
    uint64_t eight;
    memcpy(&eight, dictionary.at + i, 8);
    words.count += static_cast<uint32_t>(__builtin_popcountll(ZeroBytes(eight)));
  }
  for (uint32_t i = whole; i < dictionary.size; ++i) words.count += dictionary.at[i] == '\0' ? 1 : 0;
  // The nothrow form gives null on failure, so running out of memory becomes a refusal like any
  // other. The extra entry is the end of the last word.
  words.start.reset(new (std::nothrow) uint32_t[words.count + 1]);
  words.inPool.reset(new (std::nothrow) uint32_t[words.count + 1]);
  if (!words.start || !words.inPool) {
    return Refuse(reason, "There is not enough memory for the book image's %u words.", words.count);
  }
  uint32_t n = 0;
  words.start[0] = 0;
  for (uint32_t i = 0; i < whole; i += 8) {
    uint64_t eight;
    memcpy(&eight, dictionary.at + i, 8);
    // Little-endian: the lowest set bit is the first NUL.
    for (uint64_t zeros = ZeroBytes(eight); zeros != 0; zeros &= zeros - 1) {
      // Each NUL starts the next word one byte later. A NUL in byte 3 sets bit 31, and 31 / 8 + 1
      // = 4, so the next word starts at i + 4. The loop's step then clears that bit.
      words.start[++n] = i + static_cast<uint32_t>(__builtin_ctzll(zeros)) / 8 + 1;
    }
  }
  for (uint32_t i = whole; i < dictionary.size; ++i) {
    if (dictionary.at[i] == '\0') words.start[++n] = i + 1;
  }
  // The arrays come uninitialized, and BuildChunk reads an entry before it first writes it, so a
  // leftover value could pass for a word already placed.
  memset(words.inPool.get(), 0, sizeof(uint32_t) * (words.count + 1));
  return true;
}

// The next word number of a chunk's coded words; false when they end inside it.
bool NextWordNumber(const unsigned char*& at, const unsigned char* end, uint32_t& number) {
  using namespace WordCode;
  if (at >= end) return false;
  // The first byte alone decides the length of the code. On false the position may already have
  // moved, so the caller must give up rather than try again.
  const uint32_t first = *at++;
  if (first < OneByteLimit) {
    number = first;
    return true;
  }
  if (first < ThreeByteMark) {
    if (at >= end) return false;
    // First byte 0xC0 with second byte 5 gives 192 + 5 = 197; 0xC1 with 0 gives 192 + 256 = 448.
    // The largest, 0xFE with 0xFF, gives 16319, one below TwoByteLimit.
    number = OneByteLimit + ((first - OneByteLimit) << 8 | *at++);
    return true;
  }
  if (end - at < 3) return false;
  number = Get16(at) | static_cast<uint32_t>(at[2]) << 16;
  at += 3;
  return true;
}

// Copies a word of `length` bytes eight at a time while the dictionary has
// `readable` bytes for it; the block has WordCopySlack bytes past its end
// for what the last copy writes past the word, which the next word or the
// strings then cover.
constexpr size_t WordCopySlack = 8;
void CopyWord(char* to, const char* from, uint32_t length, uint32_t readable) {
  // The length is rounded up to whole eights. A 5-byte word needs 8 readable bytes; near the
  // dictionary's end, with only 6 left, it is copied exactly so that nothing is read past the
  // section.
  if (readable < ((length + 7u) & ~7u)) {
    memcpy(to, from, length);
    return;
  }
  for (uint32_t k = 0; k < length; k += 8) {
    uint64_t eight;
    memcpy(&eight, from + k, 8);
    memcpy(to + k, &eight, 8);
  }
}

// Chunk `c`'s offsets and pool: each word that is new to the chunk goes to
// the pool's end, as the book compiler lays a pool out.
bool BuildChunk(const Layout& layout, WordTables& words, uint32_t c, const unsigned char*& coded, uint16_t* offsets,
                char* pool, char (&reason)[BookImageReasonSize]) {
  // Suppose the coded words are 2, 0, 2, and words 2 and 0 each take 4 bytes with their NUL. Word
  // 2 goes to offset 0 and word 0 to offset 4; the third finds word 2 already placed. The offsets
  // become 0, 4, 0 and the pool has 8 bytes.
  const unsigned char* row = layout.part[Chunks].at + ChunkRowSize * c;
  const uint32_t count = Get32(row), poolSize = Get32(row + 8);
  const unsigned char* const end = coded + Get32(row + 4);
  const char* dictionary = reinterpret_cast<const char*>(layout.part[Dictionary].at);
  const uint32_t dictionarySize = layout.part[Dictionary].size, wordCount = words.count;
  const uint32_t* const start = words.start.get();
  uint32_t* const inPool = words.inPool.get();
  // Entries left by earlier chunks carry another mark, so the table need not be cleared between
  // chunks. Chunk 2 has the mark 0x00030000, and a word at its pool offset 17 is held as
  // 0x00030011.
  const uint32_t mark = (c + 1) << 16;
  uint32_t used = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t number = 0;
    if (coded < end && *coded < WordCode::OneByteLimit) {
      number = *coded++;  // most words: one byte
    } else if (!NextWordNumber(coded, end, number)) {
      return Refuse(reason, "The book image is damaged: the words of chunk %u end before its %u words.", c, count);
    }
    // Must come before the number is used as an index into inPool and start.
    if (number >= wordCount) {
      return Refuse(reason, "The book image is damaged: word %u of chunk %u is not in its dictionary.", i, c);
    }
    uint32_t& held = inPool[number];
    if ((held & 0xFFFF0000u) != mark) {
      const uint32_t at = start[number], length = start[number + 1] - at;  // with its NUL
      // used never exceeds poolSize, so the subtraction cannot wrap. This test keeps each word
      // within the room planned for the chunk's pool.
      if (length > poolSize - used) {
        return Refuse(reason, "The book image is damaged: the pool of chunk %u is over the %u bytes its row says.", c,
                      poolSize);
      }
      CopyWord(pool + used, dictionary + at, length, dictionarySize - at);
      held = mark | used;
      used += length;
    }
    offsets[i] = static_cast<uint16_t>(held & 0xFFFF);
  }
  // Both must come out exactly. Leftover coded bytes would make the next chunk start in the wrong
  // place, and a pool that is not filled would disagree with the size kept in its WordChunk.
  if (coded != end || used != poolSize) {
    return Refuse(reason, "The book image is damaged: chunk %u does not hold the words and pool its row says.", c);
  }
  return true;
}

// Builds every chunk into the block; on a refusal the block is dropped and
// the book it was to fill is untouched.
bool BuildStore(const Layout& layout, const BlockPlan& plan, unsigned char* block,
                WordChunk (&chunks)[Limits::ChunkCount], char (&reason)[BookImageReasonSize]) {
  // One set of tables serves all chunks and is freed on return; the pools hold copies of the
  // words.
  WordTables words;
  if (!MakeWordTables(layout, words, reason)) return false;
  const unsigned char* coded = layout.part[Words].at;
  uint16_t* offsets = reinterpret_cast<uint16_t*>(block + plan.offsets);
  char* pool = reinterpret_cast<char*>(block + plan.pools);
  for (uint32_t c = 0; c < Limits::ChunkCount; ++c) {
    const unsigned char* row = layout.part[Chunks].at + ChunkRowSize * c;
    const int32_t count = static_cast<int32_t>(Get32(row)), poolSize = static_cast<int32_t>(Get32(row + 8));
    // Chunks have to be built in order, because coded is passed by reference and each call leaves
    // it at the next chunk's first byte.
    if (!BuildChunk(layout, words, c, coded, offsets, pool, reason)) return false;
    chunks[c] = WordChunk{count > 0 ? offsets : nullptr, count, poolSize > 0 ? pool : EmptyPool, poolSize};
    // Both advance by what the row says, and these are the numbers CheckStore added up, so the
    // last chunk ends where PlanBlock ended its parts.
    offsets += count;
    pool += poolSize;
  }
  return true;
}

// Narrowing the chunk to 16 bits loses nothing: CheckStore let through only SpecialChunk and valid
// chunk numbers.
void CopyParagraphs(const Layout& layout, ImageBook& out) {
  for (uint32_t p = 0; p < Limits::ParagraphCount; ++p) {
    const unsigned char* row = layout.part[Paragraphs].at + ParagraphRowSize * p;
    out.paragraphs[p] = ParagraphEntry{static_cast<int16_t>(GetSigned(row)), GetSigned(row + 4), GetSigned(row + 8)};
  }
}

// References become pointers into the block's own strings, not into the image, which is why the
// caller may free the image afterwards. Needs out.block and the strings in place. Rows beyond the
// image's counts are not written.
void BuildTables(const Layout& layout, const BlockPlan& plan, ImageBook& out) {
  unsigned char* block = out.block.get();
  const char* strings = reinterpret_cast<const char*>(block + plan.strings);
  const char** stateNames = reinterpret_cast<const char**>(block + plan.stateNames);
  for (uint32_t k = 0; k < layout.stateNames; ++k) {
    // Only the references that items use were checked; the rest stay empty.
    const uint32_t ref = Get32(layout.part[StateNames].at + 4 * k);
    stateNames[k] = ref < layout.part[Strings].size ? strings + ref : EmptyPool;
  }
  uint16_t* itemPictures = reinterpret_cast<uint16_t*>(block + plan.itemPictures);
  for (uint32_t k = 0; k < layout.itemPictures; ++k) {
    itemPictures[k] = static_cast<uint16_t>(Get16(layout.part[ItemPictures].at + 2 * k));
  }
  for (uint32_t i = 0; i < layout.items; ++i) {
    const unsigned char* row = layout.part[Items].at + ItemRowSize * i;
    const ItemKind kind = static_cast<ItemKind>(row[4]);
    const uint32_t list = Get32(row + 12);
    // At most one of the two is true, so an item has either state names or pictures, and neither
    // when it has no list.
    const bool states = list != NoList && kind == StateList, pictures = list != NoList && kind == PictureList;
    out.items[i] = ItemRecord{strings + Get32(row),
                              kind,
                              static_cast<int16_t>(Get16(row + 6)),
                              static_cast<int16_t>(Get16(row + 8)),
                              static_cast<int16_t>(Get16(row + 10)),
                              states ? stateNames + list : nullptr,
                              pictures ? itemPictures + list : nullptr};
  }
  for (uint32_t i = 0; i < layout.pictures; ++i) {
    const unsigned char* row = layout.part[Pictures].at + PictureRowSize * i;
    out.pictures[i] = PictureEntry{static_cast<uint16_t>(Get16(row)), static_cast<uint16_t>(Get16(row + 2)),
                                   static_cast<uint16_t>(Get16(row + 4)), strings + Get32(row + 6)};
  }
  for (uint32_t i = 0; i < layout.sounds; ++i) out.sounds[i] = strings + Get32(layout.part[Sounds].at + 4 * i);
  for (uint32_t i = 0; i < layout.restarts; ++i) {
    const unsigned char* row = layout.part[Restarts].at + RestartRowSize * i;
    out.restartNames[i] = strings + Get32(row);
    out.restartParagraphs[i] = static_cast<int16_t>(GetSigned(row + 4));
  }
}

// Connects the tables to out.book once they are filled. A table without rows gets a null pointer
// along with its count of 0, so the count must be looked at before the pointer is used.
void LinkBook(const Layout& layout, const BlockPlan& plan, ImageBook& out) {
  const char* strings = reinterpret_cast<const char*>(out.block.get() + plan.strings);
  const unsigned char* info = layout.part[Info].at;
  const char* texts[InfoTextCount];
  for (uint32_t k = 0; k < InfoTextCount; ++k) texts[k] = strings + Get32(info + 8 + 4 * k);
  Book& book = out.book;
  book.paragraphs = out.paragraphs;
  book.chunks = out.chunks;
  book.items = layout.items > 0 ? out.items : nullptr;
  book.itemCount = static_cast<int16_t>(layout.items);
  book.pictures = layout.pictures > 0 ? out.pictures : nullptr;
  book.pictureCount = static_cast<int16_t>(layout.pictures);
  book.sounds = layout.sounds > 0 ? out.sounds : nullptr;
  book.soundCount = static_cast<int16_t>(layout.sounds);
  book.restartNames = layout.restarts > 0 ? out.restartNames : nullptr;
  book.restartParagraphs = layout.restarts > 0 ? out.restartParagraphs : nullptr;
  book.restartCount = static_cast<int16_t>(layout.restarts);
  // The values must follow the field order of BookInfo. The two picture indexes sit between the
  // texts there but not in the image, so texts[4] comes after the opening picture. The six names
  // start at texts[8].
  book.info = BookInfo{texts[0],
                       texts[1],
                       texts[2],
                       texts[3],
                       static_cast<int16_t>(GetSigned(info)),
                       texts[4],
                       static_cast<int16_t>(GetSigned(info + 4)),
                       texts[5],
                       texts[6],
                       texts[7],
                       texts[8],
                       texts[9],
                       texts[10],
                       texts[11],
                       texts[12],
                       texts[13]};
}

}  // namespace

// Starts from all ones and inverts at the end, as this CRC requires; for zero bytes the result is
// 0.
uint32_t BookImageChecksum(const unsigned char* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ CrcTable.entries[(crc ^ bytes[i]) & 0xFF];
  return ~crc;
}

bool LoadBookImage(const unsigned char* bytes, size_t size, ImageBook& out, char (&reason)[BookImageReasonSize]) {
  reason[0] = '\0';
  Layout layout;
  // A null pointer counts as an empty image, which CheckHeader refuses before reading anything.
  if (bytes == nullptr) size = 0;
  // The order is needed: each check relies on the bounds that the ones before it have established,
  // and the first refusal ends the chain with its reason set.
  if (!CheckHeader(bytes, size, reason) || !CheckSections(bytes, size, layout, reason) || !CheckInfo(layout, reason) ||
      !CheckStore(layout, reason) || !CheckTables(layout, reason)) {
    return false;
  }
  const BlockPlan plan = PlanBlock(layout);
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[plan.size + WordCopySlack]);
  if (!block)
    return Refuse(reason, "There is not enough memory for the book image's %llu bytes.",
                  static_cast<unsigned long long>(plan.size));
  // Kept apart from out because building the words can still refuse the image.
  WordChunk chunks[Limits::ChunkCount];
  // The last step that can fail. From here on the load always completes, so out may be changed.
  if (!BuildStore(layout, plan, block.get(), chunks, reason)) return false;
  // Has to follow BuildStore: the last word's eight-byte copy may have written over the first
  // bytes of this area.
  memcpy(block.get() + plan.strings, layout.part[Strings].at, layout.part[Strings].size);
  // Frees the block of an earlier load, if out had one. Pointers into that block are stale from
  // here until LinkBook has run, so nothing may be reading this book meanwhile.
  out.block = std::move(block);
  memcpy(out.chunks, chunks, sizeof chunks);
  CopyParagraphs(layout, out);
  BuildTables(layout, plan, out);
  LinkBook(layout, plan, out);
  return true;
}
