// Checks shared by the book compiler's tests: the paragraph store's
// properties, and field-by-field equality of two compiled books.
#pragma once
#include <string>

#include "book/BookData.h"

// Every page's rows lie in its chunk; within a chunk the pages share the
// offsets without gaps or overlaps; each pool holds each distinct word once,
// in the order of first use, below the pool limit. Empty string when sound.
std::string ChunkPropertyProblems(const Book& book);

// Empty string when the two books hold the same tables; else the first difference.
std::string BookDifference(const Book& a, const Book& b);
