// The book image: one file holding a compiled book's tables, for a reader
// that loads its book at start instead of having it compiled in. The layout
// is in book/IMAGE.md. Loading checks the whole image before it touches the
// book it fills, so a damaged image changes nothing.
//
//   static ImageBook Loaded;  // not the book the reader is reading now
//   char reason[BookImageReasonSize];
//   if (!LoadBookImage(bytes, size, Loaded, reason)) { ...show reason, start nothing... }
//   UseBookAtStart(&Loaded.book);
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "book/BookData.h"
#include "book/Limits.h"

namespace BookImageFormat {
constexpr char Magic[8] = {'T', 'S', 'Y', 'B', 'O', 'O', 'K', '\0'};
constexpr uint32_t Version = 2;
constexpr uint32_t HeaderSize = 24;       // magic, version, size, checksum, section count
constexpr uint32_t NoList = 0xFFFFFFFFu;  // an item without a state or picture list

// The sections, in the order of the section table.
enum Section : uint32_t {
  Info,          // opening and book picture, then the eight texts and the six names
  Paragraphs,    // Limits::ParagraphCount rows of chunk, first, end
  Chunks,        // Limits::ChunkCount rows of word count, coded size, pool size
  Words,         // every chunk's words in order, each its number in the dictionary (WordCode)
  Dictionary,    // the book's distinct words, NUL-terminated, the most used first
  Items,         // item rows
  StateNames,    // string references of the items' state lists
  ItemPictures,  // 16-bit picture indexes of the items' picture lists
  Pictures,      // picture rows
  Sounds,        // string references
  Restarts,      // restart point rows
  Strings,       // NUL-terminated texts that the references point into
  SectionCount
};
constexpr uint32_t InfoTextCount = 14;  // title .. support, then window class .. web lock key
constexpr uint32_t FirstNameText = 8;    // the names, which the loader holds to the name rules
constexpr uint32_t InfoSize = 8 + 4 * InfoTextCount;
constexpr uint32_t ParagraphRowSize = 12;
constexpr uint32_t ChunkRowSize = 12;
constexpr uint32_t ItemRowSize = 16;
constexpr uint32_t PictureRowSize = 10;  // resource id, width, height, subject
constexpr uint32_t RestartRowSize = 8;

// A word's number in the dictionary takes one byte below OneByteLimit, two
// below ThreeByteMark (the first byte's excess over OneByteLimit is the high
// part), and otherwise ThreeByteMark and the number's three bytes.
namespace WordCode {
constexpr uint32_t OneByteLimit = 0xC0;
constexpr uint32_t ThreeByteMark = 0xFF;
constexpr uint32_t TwoByteLimit = OneByteLimit + ((ThreeByteMark - OneByteLimit) << 8);
constexpr uint32_t Limit = 1u << 24;  // numbers of the three-byte form stay below this
}  // namespace WordCode
}  // namespace BookImageFormat

// A book loaded from an image: the fixed tables in place, and the word
// offsets, pools, texts and lists in one block allocated when it is loaded
// (each chunk's pool is built from the dictionary in order of first use). Not copied or
// moved, so `book`'s pointers stay valid while it lives.
struct ImageBook {
  Book book{};
  ParagraphEntry paragraphs[Limits::ParagraphCount]{};
  WordChunk chunks[Limits::ChunkCount]{};
  ItemRecord items[Limits::ItemCount]{};
  PictureEntry pictures[Limits::PictureCount]{};
  const char* sounds[Limits::SoundCount]{};
  const char* restartNames[Limits::RestartPointCount]{};
  int16_t restartParagraphs[Limits::RestartPointCount]{};
  std::unique_ptr<unsigned char[]> block;

  ImageBook() = default;
  ImageBook(const ImageBook&) = delete;
  ImageBook& operator=(const ImageBook&) = delete;
};

constexpr int BookImageReasonSize = 200;

// Checks `size` bytes of a book image: its magic, version, length and
// checksum, then every section, count, offset and index against the tables'
// bounds. When all hold, fills `out` from it (one allocation; the bytes may
// be freed afterwards) and returns true. Otherwise returns false with a
// one-line reason in `reason` and leaves `out` as it was.
bool LoadBookImage(const unsigned char* bytes, size_t size, ImageBook& out, char (&reason)[BookImageReasonSize]);

// CRC-32 (the polynomial of zlib and PNG) of `size` bytes.
uint32_t BookImageChecksum(const unsigned char* bytes, size_t size);
