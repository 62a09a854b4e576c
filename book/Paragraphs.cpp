// Paragraph store: assembling a page's text from its word chunk.
#include "book/Paragraphs.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "book/BookData.h"
#include "book/WordIndex.h"
#include "platform/EngineMessage.h"

ParagraphsState Paragraphs;

void ResetParagraphs() { Paragraphs = ParagraphsState{}; }

static bool PageInRange(int16_t page) { return page >= 1 && page <= Limits::ParagraphCount; }

bool IsSpecialPage(int16_t page) { return PageInRange(page) && TheBook->paragraphs[page - 1].chunk == SpecialChunk; }

// Copies sixteen bytes of `word` to `out` and returns the bytes before its
// NUL, or 16 when the word is longer.
static inline uint32_t WordLength16(const char* word, char* out) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  const uint32_t zero = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
  return static_cast<uint32_t>(__builtin_ctz(zero | 0x10000u));
#else
  // Eight bytes at a time: a byte is zero where the borrow reaches its top bit.
  for (uint32_t half = 0; half < 16; half += 8) {
    uint64_t bytes;
    memcpy(&bytes, word + half, 8);
    memcpy(out + half, &bytes, 8);
    const uint64_t zero = (bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull;
    if (zero != 0) return half + (static_cast<uint32_t>(__builtin_ctzll(zero)) >> 3);  // little-endian
  }
  return 16u;
#endif
}

// Copies words from `next` on, each with its space, while the index of the
// pool's word lengths has them as short, up to `stop`. Leaves `next` at the
// first word it did not copy and returns the new end.
static char* CopyShortWords(const uint16_t*& next, const uint16_t* stop, const char* pool, const uint8_t* lengths,
                            char* out) {
  // Two at a time while both are short: half the loop's own steps.
  for (const uint16_t* const lastPair = stop - 1; next < lastPair; next += 2) {
    const uint32_t first = next[0], second = next[1];
    const uint32_t firstLength = lengths[first], secondLength = lengths[second];
    if ((firstLength | secondLength) >= 16) break;
    memcpy(out, pool + first, 16);
    out[firstLength] = ' ';
    out += firstLength + 1;
    memcpy(out, pool + second, 16);
    out[secondLength] = ' ';
    out += secondLength + 1;
  }
  for (; next < stop; ++next) {
    const uint32_t offset = *next;
    const uint32_t length = lengths[offset];
    if (length >= 16) break;  // SlowWord too
    memcpy(out, pool + offset, 16);  // the word, its NUL and what follows: the space goes over the NUL
    out[length] = ' ';
    out += length + 1;
  }
  return out;
}

int32_t AssembleParagraphText(int16_t page, char* buffer) {
  if (!PageInRange(page) || IsSpecialPage(page)) {
    ShowEngineMessageNumber("Paragraph %d does not exist", page);
    return -1;
  }
  const ParagraphEntry& row = TheBook->paragraphs[page - 1];
  buffer[0] = '\0';
  if (row.first >= row.end) return 0;
  if (row.chunk < 0 || row.chunk >= Limits::ChunkCount) return 0;
  const WordChunk& chunk = TheBook->chunks[row.chunk];
  if (row.first < 0 || row.end > chunk.offsetCount) return 0;
  // A pool that ends in a NUL ends every word inside it.
  if (chunk.poolSize <= 0 || chunk.pool[chunk.poolSize - 1] != '\0') return 0;
  // Locals, not the chunk's fields: the stores through `out` may alias them.
  const uint16_t* const offsets = chunk.offsets;
  const char* const pool = chunk.pool;
  const uint32_t poolSize = static_cast<uint32_t>(chunk.poolSize);
  const uint8_t* const lengths = ChunkWordLengths(row.chunk);
  // Words that start before fastLimit have sixteen readable pool bytes; while
  // out is at or below fastOut the buffer has seventeen bytes of room.
  const uint32_t fastLimit = poolSize >= 16 ? poolSize - 15 : 0;
  char* out = buffer;
  char* const last = buffer + Limits::PageTextSize - 1;  // room for the NUL
  char* const fastOut = last - 16;
  const uint16_t* next = offsets + row.first;
  const uint16_t* const stop = offsets + row.end;
  while (next < stop) {
    if (out <= fastOut) {
      // A short word takes at most sixteen bytes with its space, so this many
      // certainly find their room.
      const ptrdiff_t sure = (fastOut - out) / 16 + 1;
      const uint16_t* const batchEnd = stop - next > sure ? next + sure : stop;
      out = CopyShortWords(next, batchEnd, pool, lengths, out);
      if (next == batchEnd) continue;
    }
    // A long word, one near the pool's end, or one near the buffer's end.
    const uint32_t offset = *next;
    if (offset >= poolSize) break;
    const char* word = pool + offset;
    char* p = out;
    // Sixteen bytes at a time while both the pool and the buffer have room.
    while (word - pool < static_cast<ptrdiff_t>(fastLimit) && p <= fastOut) {
      const uint32_t length = WordLength16(word, p);
      word += length;
      p += length;
      if (length < 16) break;
    }
    while (*word != '\0' && p < last) *p++ = *word++;
    // The text keeps every word up to the first that does not fit with its
    // space; that word and every later one are reported with the word count.
    if (*word != '\0' || p >= last) break;
    *p++ = ' ';
    out = p;
    ++next;
  }
  *out = '\0';
  const int32_t words = row.end - row.first;
  for (int32_t i = static_cast<int32_t>(next - offsets); i < row.end; ++i)
    ShowEngineMessageNumber("%d is Too many words", static_cast<int>(words));
  return static_cast<int32_t>(out - buffer);
}
