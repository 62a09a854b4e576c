// Paragraph store properties and book comparison for the compiler's tests.
#include "tests/bookc/BookChecks.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "book/Limits.h"

// Checks a compiled book's tables and returns a short text naming the first problem or difference,
// or an empty string, so that a test can compare the result with "" and show the reason on
// failure. The chunk check first lets the rows claim their word offsets, then looks for offsets
// left unclaimed, and last walks each chunk's pool of words. The comparison takes the tables in a
// fixed order and compares sizes and counts before elements, so its loops can use one book's count
// for both. Neither function changes a book or keeps anything between calls.
std::string ChunkPropertyProblems(const Book& book) {
  std::vector<std::vector<int>> owner(Limits::ChunkCount);
  // One slot for each offset, holding the paragraph that claims it. Paragraph numbers start at 0,
  // so -1 can mean unclaimed.
  for (int c = 0; c < Limits::ChunkCount; ++c) owner[c].assign(book.chunks[c].offsetCount, -1);
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    // Special rows are settled here, before row.chunk is range-checked and used as an index.
    if (row.chunk == SpecialChunk) {
      if (row.first != 0 || row.end != 0) return "special row " + std::to_string(p) + " has words";
      continue;
    }
    if (row.chunk < 0 || row.chunk >= Limits::ChunkCount) return "row " + std::to_string(p) + " chunk";
    // end is one past the row's last offset, so end == offsetCount is in range and first == end is
    // an empty row.
    if (row.first > row.end || row.end > book.chunks[row.chunk].offsetCount) {
      return "row " + std::to_string(p) + " lies outside its chunk";
    }
    for (int32_t i = row.first; i < row.end; ++i) {
      // If row 1 covers offsets 0 to 3 and row 2 starts at 3, slot 3 already holds 1 and the
      // answer is "rows 2 and 1 overlap".
      if (owner[row.chunk][i] != -1)
        return "rows " + std::to_string(p) + " and " + std::to_string(owner[row.chunk][i]) + " overlap";
      owner[row.chunk][i] = p;
    }
  }
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const WordChunk& chunk = book.chunks[c];
    if (chunk.poolSize >= Limits::PoolLimit) return "pool " + std::to_string(c) + " too large";
    for (int owned : owner[c]) {
      if (owned == -1) return "chunk " + std::to_string(c) + " has offsets no page uses";
    }
    // Walking the offsets in order, each new word starts where the pool so far ends.
    int32_t next = 0;
    std::set<uint16_t> seen;
    for (int32_t i = 0; i < chunk.offsetCount; ++i) {
      const uint16_t offset = chunk.offsets[i];
      // A repeated offset is a word used again. It was measured at its first use, and only a new
      // word moves next.
      if (seen.count(offset) != 0) continue;
      if (offset != next) return "chunk " + std::to_string(c) + " pool is not in order of first use";
      seen.insert(offset);
      // offset equals next here, which is at most poolSize. Without a terminator inside the pool,
      // length fills the rest and offset + length reaches poolSize, which the test below catches.
      const size_t length = strnlen(chunk.pool + offset, static_cast<size_t>(chunk.poolSize - offset));
      if (length == 0 || offset + static_cast<int32_t>(length) >= chunk.poolSize) {
        return "chunk " + std::to_string(c) + " has an empty or unterminated word";
      }
      // The 1 skips the terminator. A pool of "the" and "sea" with offsets 0, 4, 0 moves next from
      // 0 to 4 to 8, which is its poolSize.
      next = offset + static_cast<int32_t>(length) + 1;
    }
    if (next != chunk.poolSize) return "chunk " + std::to_string(c) + " pool has unused bytes";
    std::set<std::string> distinct;
    for (uint16_t offset : seen) {
      // Reading these as C strings relies on the walk above, which found a terminator for each
      // offset in seen.
      if (!distinct.insert(chunk.pool + offset).second) {
        return "chunk " + std::to_string(c) + " pool holds a word twice";
      }
    }
  }
  return "";
}

namespace {

// Two null pointers do not count as the same text, so a string absent from both books is still
// reported.
bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && strcmp(a, b) == 0; }

}  // namespace

std::string BookDifference(const Book& a, const Book& b) {
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& x = a.paragraphs[p];
    const ParagraphEntry& y = b.paragraphs[p];
    if (x.chunk != y.chunk || x.first != y.first || x.end != y.end) return "paragraph " + std::to_string(p);
  }
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const WordChunk& x = a.chunks[c];
    const WordChunk& y = b.chunks[c];
    if (x.offsetCount != y.offsetCount || x.poolSize != y.poolSize) return "chunk " + std::to_string(c) + " sizes";
    for (int32_t i = 0; i < x.offsetCount; ++i) {
      if (x.offsets[i] != y.offsets[i]) return "chunk " + std::to_string(c) + " offsets";
    }
    if (memcmp(x.pool, y.pool, static_cast<size_t>(x.poolSize)) != 0) return "chunk " + std::to_string(c) + " pool";
  }
  if (a.itemCount != b.itemCount) return "item count";
  for (int i = 0; i < a.itemCount; ++i) {
    const ItemRecord& x = a.items[i];
    const ItemRecord& y = b.items[i];
    const std::string at = "item " + std::to_string(i);
    if (!SameText(x.name, y.name) || x.kind != y.kind || x.count != y.count || x.minimum != y.minimum ||
        x.detail != y.detail) {
      return at;
    }
    // The loops below test only x's pointers, so both books must agree here on which lists exist.
    if ((x.states == nullptr) != (y.states == nullptr) || (x.pictures == nullptr) != (y.pictures == nullptr)) {
      return at + " lists";
    }
    for (int k = 0; x.states != nullptr && k < x.count; ++k) {
      if (!SameText(x.states[k], y.states[k])) return at + " states";
    }
    for (int k = 0; x.pictures != nullptr && k < x.count; ++k) {
      if (x.pictures[k] != y.pictures[k]) return at + " pictures";
    }
  }
  if (a.pictureCount != b.pictureCount) return "picture count";
  for (int i = 0; i < a.pictureCount; ++i) {
    const PictureEntry& x = a.pictures[i];
    const PictureEntry& y = b.pictures[i];
    // Equal pointers pass first, which accepts a subject that is null in both books.
    if (x.resourceId != y.resourceId || x.width != y.width || x.height != y.height ||
        (x.subject != y.subject && !SameText(x.subject, y.subject))) {
      return "picture " + std::to_string(i);
    }
  }
  if (a.soundCount != b.soundCount) return "sound count";
  for (int i = 0; i < a.soundCount; ++i) {
    if (!SameText(a.sounds[i], b.sounds[i])) return "sound " + std::to_string(i);
  }
  if (a.restartCount != b.restartCount) return "restart count";
  for (int i = 0; i < a.restartCount; ++i) {
    if (!SameText(a.restartNames[i], b.restartNames[i]) || a.restartParagraphs[i] != b.restartParagraphs[i]) {
      return "restart point " + std::to_string(i);
    }
  }
  const BookInfo& x = a.info;
  const BookInfo& y = b.info;
  if (!SameText(x.title, y.title) || !SameText(x.copyright, y.copyright) || !SameText(x.language, y.language) ||
      !SameText(x.author, y.author) || x.openingPicture != y.openingPicture ||
      !SameText(x.extraCredits, y.extraCredits) || x.bookPicture != y.bookPicture || !SameText(x.webSite, y.webSite) ||
      !SameText(x.contact, y.contact) || !SameText(x.support, y.support) || !SameText(x.windowClass, y.windowClass) ||
      !SameText(x.stateFile, y.stateFile) || !SameText(x.programName, y.programName) ||
      !SameText(x.packageName, y.packageName) || !SameText(x.webStorageKey, y.webStorageKey) ||
      !SameText(x.webLockKey, y.webLockKey)) {
    return "book information";
  }
  return "";
}
