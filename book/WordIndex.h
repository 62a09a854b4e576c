// The length of the word at every offset of every chunk's pool, found once
// when a book is put to use, so that assembling a page copies each word
// without looking for its end.
#pragma once
#include <cstdint>

#include "book/Limits.h"

struct Book;

// A word that the page assembly copies the slow way: sixteen bytes or
// longer, too near its pool's end for a sixteen-byte read, past the pool, or
// an offset that does not start a word.
constexpr uint8_t SlowWord = 0xFF;

// Forgets the index and takes the pools of `book` (nullptr: none) to index,
// each when it is first asked for. UseBook calls it.
void IndexBookWords(const Book* book);

// For chunk `chunk` (0 to ChunkCount - 1), indexed by a pool offset: the
// length of the word that starts there, or SlowWord.
const uint8_t* ChunkWordLengths(int32_t chunk);
