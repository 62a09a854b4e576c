// The word lengths of the book's pools (see WordIndex.h).
#include "book/WordIndex.h"

#include <cstring>

#include "book/BookData.h"

namespace {

// Every 16-bit offset of every chunk: 512 KB, zero until a book is used.
uint8_t Lengths[Limits::ChunkCount][Limits::PoolLimit];

void IndexChunk(const WordChunk& chunk, uint8_t* lengths) {
  memset(lengths, SlowWord, Limits::PoolLimit);
  if (chunk.pool == nullptr || chunk.poolSize <= 0) return;
  const int32_t size = chunk.poolSize;
  const int32_t indexed = size < Limits::PoolLimit ? size : Limits::PoolLimit;
  // From the end back: the run of characters before the next NUL.
  int32_t run = 0;
  for (int32_t i = size - 1; i >= 0; --i) {
    run = chunk.pool[i] == '\0' ? 0 : (run < 255 ? run + 1 : 255);
    if (i < indexed && run < 16 && i + 16 <= size) lengths[i] = static_cast<uint8_t>(run);
  }
}

}  // namespace

void IndexBookWords(const Book* book) {
  for (int32_t c = 0; c < Limits::ChunkCount; ++c) {
    if (book != nullptr && book->chunks != nullptr) {
      IndexChunk(book->chunks[c], Lengths[c]);
    } else {
      memset(Lengths[c], SlowWord, Limits::PoolLimit);
    }
  }
}

const uint8_t* ChunkWordLengths(int32_t chunk) { return Lengths[chunk]; }
