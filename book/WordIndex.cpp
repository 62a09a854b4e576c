// The word lengths of the book's pools (see WordIndex.h). A chunk is indexed
// when a page first needs it, so putting a book to use costs nothing and the
// first page waits only for its own chunk.
#include "book/WordIndex.h"

#include <cstring>

#include "book/BookData.h"

namespace {

struct WordIndexState {
  const Book* book = nullptr;
  bool indexed[Limits::ChunkCount] = {};
};
WordIndexState Index;

// Every 16-bit offset of every chunk: 512 KB, zero until a chunk is indexed.
uint8_t Lengths[Limits::ChunkCount][Limits::PoolLimit];

// The words that start after a NUL (or at the pool's start) get their
// lengths; every other offset, a word's tail among them, reads the slow way.
void IndexChunk(const WordChunk& chunk, uint8_t* lengths) {
  memset(lengths, SlowWord, Limits::PoolLimit);
  if (chunk.pool == nullptr || chunk.poolSize <= 0) return;
  const int32_t size = chunk.poolSize;
  const int32_t indexed = size < Limits::PoolLimit ? size : Limits::PoolLimit;
  for (int32_t start = 0; start < indexed;) {
    const void* nul = memchr(chunk.pool + start, '\0', static_cast<size_t>(size - start));
    const int32_t end = nul != nullptr ? static_cast<int32_t>(static_cast<const char*>(nul) - chunk.pool) : size;
    if (end - start < 16 && start + 16 <= size) lengths[start] = static_cast<uint8_t>(end - start);
    start = end + 1;
  }
}

}  // namespace

void IndexBookWords(const Book* book) { Index = WordIndexState{book}; }

const uint8_t* ChunkWordLengths(int32_t chunk) {
  if (!Index.indexed[chunk]) {
    Index.indexed[chunk] = true;
    if (Index.book != nullptr && Index.book->chunks != nullptr) {
      IndexChunk(Index.book->chunks[chunk], Lengths[chunk]);
    } else {
      memset(Lengths[chunk], SlowWord, Limits::PoolLimit);
    }
  }
  return Lengths[chunk];
}
