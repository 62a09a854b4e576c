// The book image writer: each table into its section, every text once in
// the string section, every word once in the dictionary and each chunk's
// words as their numbers in it, little-endian throughout.
#include "book/BookImageWrite.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "book/BookImage.h"

namespace {

using namespace BookImageFormat;
using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The low half goes first, so 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Overwrites four bytes that must already exist. Nothing checks `at`, so the caller has to reserve
// the room first.
void Set32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// Keeps the bit pattern of a negative number: -1 is stored as 0xFFFFFFFF.
uint32_t Signed(int32_t value) { return static_cast<uint32_t>(value); }

// The string section: each distinct text once, found again by its content.
struct StringTable {
  Bytes bytes;
  std::map<std::string, uint32_t> at;

  // Returns the text's byte offset in the section, not its ordinal. After "ab" at 0, "c" gets 3,
  // and a second "ab" gets 0 again. Null and "" share one entry, so a reader can't tell them
  // apart.
  uint32_t Ref(const char* text) {
    const std::string key = text == nullptr ? "" : text;
    auto found = at.find(key);
    if (found != at.end()) return found->second;
    const uint32_t ref = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.push_back('\0');
    at.emplace(key, ref);
    return ref;
  }
};

struct Sections {
  Bytes part[SectionCount];
  StringTable strings;
};

void WriteInfo(const BookInfo& info, Sections& s) {
  Bytes& out = s.part[Info];
  Put32(out, Signed(info.openingPicture));
  Put32(out, Signed(info.bookPicture));
  // The order here is the order of the references in the section, so moving a name changes the
  // format.
  const char* const texts[InfoTextCount] = {info.title,       info.copyright,   info.language,    info.author,
                                            info.extraCredits, info.webSite,    info.contact,     info.support,
                                            info.windowClass,  info.stateFile,  info.programName, info.packageName,
                                            info.webStorageKey, info.webLockKey};
  for (const char* text : texts) Put32(out, s.strings.Ref(text));
}

// The lead byte tells the length. OneByteLimit + 300 becomes the bytes OneByteLimit + 1 and 44,
// high part first. The three-byte form puts its low 16 bits first after the mark: 70000 (0x11170)
// gives 70 11 01. A number must fit in 24 bits.
void PutWordNumber(Bytes& out, uint32_t number) {
  using namespace WordCode;
  if (number < OneByteLimit) {
    out.push_back(static_cast<unsigned char>(number));
  } else if (number < TwoByteLimit) {
    const uint32_t excess = number - OneByteLimit;
    out.push_back(static_cast<unsigned char>(OneByteLimit + (excess >> 8)));
    out.push_back(static_cast<unsigned char>(excess & 0xFF));
  } else {
    out.push_back(static_cast<unsigned char>(ThreeByteMark));
    Put16(out, number & 0xFFFF);
    out.push_back(static_cast<unsigned char>(number >> 16));
  }
}

// The dictionary: every distinct word of the book once, the most used first
// (ties in byte order), so that the most words take one byte.
std::map<std::string, uint32_t> WriteDictionary(const Book& book, Sections& s) {
  std::map<std::string, uint32_t> uses;
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const WordChunk& chunk = book.chunks[c];
    for (int32_t i = 0; i < chunk.offsetCount; ++i) ++uses[chunk.pool + chunk.offsets[i]];
  }
  std::vector<std::pair<uint32_t, std::string>> order;
  for (const auto& [word, count] : uses) order.emplace_back(count, word);
  // The map hands the words over in byte order and the stable sort keeps that order among equal
  // counts, so the same book gives the same numbers. With a used 2 times, b 5 and c 2, the order
  // is b, a, c.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::map<std::string, uint32_t> number;
  for (const auto& [count, word] : order) {
    // The size is read before the insertion, so numbers run from 0 and match the word's position
    // in the section.
    number.emplace(word, static_cast<uint32_t>(number.size()));
    s.part[Dictionary].insert(s.part[Dictionary].end(), word.begin(), word.end());
    s.part[Dictionary].push_back('\0');
  }
  return number;
}

void WriteStore(const Book& book, Sections& s) {
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    Put32(s.part[Paragraphs], Signed(row.chunk));
    Put32(s.part[Paragraphs], Signed(row.first));
    Put32(s.part[Paragraphs], Signed(row.end));
  }
  // Must come before any chunk is coded, because a word's number depends on its uses in the whole
  // book.
  const std::map<std::string, uint32_t> number = WriteDictionary(book, s);
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const WordChunk& chunk = book.chunks[c];
    // All chunks share one Words section; the difference from this mark is the chunk's own coded
    // length.
    const size_t codedAt = s.part[Words].size();
    std::set<std::string> inPool;
    uint32_t poolSize = 0;  // the pool the loader builds: each word once, in order of first use
    for (int32_t i = 0; i < chunk.offsetCount; ++i) {
      const std::string word = chunk.pool + chunk.offsets[i];
      PutWordNumber(s.part[Words], number.at(word));
      // The 1 is for the NUL. For "the cat the" the pool size is 4 + 4 = 8, while three numbers
      // are coded.
      if (inPool.insert(word).second) poolSize += static_cast<uint32_t>(word.size()) + 1;
    }
    Put32(s.part[Chunks], static_cast<uint32_t>(chunk.offsetCount));
    Put32(s.part[Chunks], static_cast<uint32_t>(s.part[Words].size() - codedAt));
    Put32(s.part[Chunks], poolSize);
  }
}

void WriteItems(const Book& book, Sections& s) {
  for (int i = 0; i < book.itemCount; ++i) {
    const ItemRecord& item = book.items[i];
    uint32_t list = NoList;
    if (item.states != nullptr && item.count > 0) {
      // An index counted in entries, not bytes, taken before this item's names are appended. If an
      // item has both lists, the states win.
      list = static_cast<uint32_t>(s.part[StateNames].size() / 4);
      for (int k = 0; k < item.count; ++k) Put32(s.part[StateNames], s.strings.Ref(item.states[k]));
    } else if (item.pictures != nullptr && item.count > 0) {
      list = static_cast<uint32_t>(s.part[ItemPictures].size() / 2);
      for (int k = 0; k < item.count; ++k) Put16(s.part[ItemPictures], item.pictures[k]);
    }
    Bytes& out = s.part[Items];
    Put32(out, s.strings.Ref(item.name));
    out.push_back(static_cast<unsigned char>(item.kind));
    // Padding that brings the 16-bit fields to an even offset and the row to 16 bytes.
    out.push_back(0);
    Put16(out, static_cast<uint16_t>(item.count));
    Put16(out, static_cast<uint16_t>(item.minimum));
    Put16(out, static_cast<uint16_t>(item.detail));
    Put32(out, list);
  }
}

// Picture rows are packed to 10 bytes, so the subject's reference isn't always on a multiple of
// four.
void WriteMedia(const Book& book, Sections& s) {
  for (int i = 0; i < book.pictureCount; ++i) {
    Put16(s.part[Pictures], book.pictures[i].resourceId);
    Put16(s.part[Pictures], book.pictures[i].width);
    Put16(s.part[Pictures], book.pictures[i].height);
    Put32(s.part[Pictures], s.strings.Ref(book.pictures[i].subject ? book.pictures[i].subject : ""));
  }
  for (int i = 0; i < book.soundCount; ++i) Put32(s.part[Sounds], s.strings.Ref(book.sounds[i]));
  for (int i = 0; i < book.restartCount; ++i) {
    Put32(s.part[Restarts], s.strings.Ref(book.restartNames[i]));
    Put32(s.part[Restarts], Signed(book.restartParagraphs[i]));
  }
}

}  // namespace

std::vector<unsigned char> BookImageBytes(const Book& book) {
  Sections s;
  WriteInfo(book.info, s);
  WriteStore(book, s);
  WriteItems(book, s);
  WriteMedia(book, s);
  // Copied only after the four writers have run, since each of them may still add texts.
  s.part[Strings] = s.strings.bytes;

  Bytes image(Magic, Magic + sizeof Magic);
  Put32(image, Version);
  Put32(image, 0);  // size and checksum, once known
  Put32(image, 0);
  Put32(image, SectionCount);
  const size_t table = image.size();
  // Reserves an offset and a length per section before any data, so that the offsets recorded
  // below already count the table.
  image.resize(table + 8 * SectionCount);
  for (uint32_t k = 0; k < SectionCount; ++k) {
    while (image.size() % 4 != 0) image.push_back(0);
    // Recorded after the padding, so each section starts on a multiple of four, while its length
    // leaves the padding out. Five bytes at 64 put the next section at 72.
    Set32(image, table + 8 * k, static_cast<uint32_t>(image.size()));
    Set32(image, table + 8 * k + 4, static_cast<uint32_t>(s.part[k].size()));
    image.insert(image.end(), s.part[k].begin(), s.part[k].end());
  }
  // The fixed offsets 12 and 16 rely on the magic taking eight bytes, followed by the version.
  Set32(image, 12, static_cast<uint32_t>(image.size()));
  SealBookImage(image);
  return image;
}

// The sum covers everything from byte 20 on, the section count and table included, so it must be
// taken after those are filled in. The magic, version and size lie outside it. An image shorter
// than the header is left unchanged.
void SealBookImage(std::vector<unsigned char>& image) {
  if (image.size() < HeaderSize) return;
  Set32(image, 16, BookImageChecksum(image.data() + 20, image.size() - 20));
}
