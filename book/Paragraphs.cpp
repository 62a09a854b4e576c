// Paragraph store: assembling a page's text from its word chunk.
#include "book/Paragraphs.h"

#include <cstring>

#include "book/BookData.h"
#include "page/DisplayList.h"

char PageText[Limits::PageTextSize];

static bool PageInRange(int16_t page) { return page >= 1 && page <= Limits::ParagraphCount; }

bool IsSpecialPage(int16_t page) {
  return PageInRange(page) && TheBook->paragraphs[page - 1].chunk == SpecialChunk;
}

// Copies a NUL-terminated word to `out` without passing `last`; returns the
// end of what was copied and leaves `rest` on the first byte not copied (its
// NUL when the whole word fit). Eight bytes at a time where the pool and the
// buffer have room, since this copy is most of a page's assembly.
static char* CopyWord(char* out, char* last, const char* word, const char* poolEnd, const char** rest) {
  while (word + 8 <= poolEnd && out + 8 <= last) {
    uint64_t bytes;
    memcpy(&bytes, word, 8);
    const uint64_t zero = (bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull;
    memcpy(out, &bytes, 8);
    if (zero != 0) {
      const int length = __builtin_ctzll(zero) / 8;  // bytes before the NUL (little-endian)
      *rest = word + length;
      return out + length;
    }
    word += 8;
    out += 8;
  }
  while (*word != '\0' && out < last) *out++ = *word++;
  *rest = word;
  return out;
}

void AssembleParagraphText(int16_t page, char* buffer) {
  if (!PageInRange(page) || IsSpecialPage(page)) {
    ShowEngineMessageNumber("Paragraph %d does not exist", page);
    return;
  }
  const ParagraphEntry& row = TheBook->paragraphs[page - 1];
  buffer[0] = '\0';
  if (row.first >= row.end) return;
  if (row.chunk < 0 || row.chunk >= Limits::ChunkCount) return;
  const WordChunk& chunk = TheBook->chunks[row.chunk];
  // A pool that ends in a NUL ends every word inside it.
  if (chunk.poolSize <= 0 || chunk.pool[chunk.poolSize - 1] != '\0') return;
  const int32_t words = row.end - row.first;
  char* out = buffer;
  char* const last = buffer + Limits::PageTextSize - 1;  // room for the NUL
  bool full = false;
  if (row.first < 0 || row.end > chunk.offsetCount) return;
  const char* const poolEnd = chunk.pool + chunk.poolSize;
  for (int32_t i = row.first; i < row.end; ++i) {
    if (chunk.offsets[i] >= chunk.poolSize) break;
    // The text keeps every word up to the first that does not fit with its
    // space; that word and every later one are reported with the word count.
    const char* word = chunk.pool + chunk.offsets[i];
    char* p = out;
    if (!full) p = CopyWord(p, last, word, poolEnd, &word);
    if (full || *word != '\0' || p >= last) {
      full = true;
      ShowEngineMessageNumber("%d is Too many words", static_cast<int>(words));
      continue;
    }
    *p++ = ' ';
    out = p;
  }
  *out = '\0';
}
