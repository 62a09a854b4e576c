// Writing a compiled book as a book image (book/IMAGE.md), for the author
// tools and the tests.
#pragma once
#include <vector>

#include "book/BookData.h"

// The image of `book`, which must hold what the book compiler builds: every
// table within its limits, every pool ending in a NUL.
std::vector<unsigned char> BookImageBytes(const Book& book);

// Writes the checksum of `image` into its header again: for tests and the
// fuzz target, which damage an image on purpose past the checksum.
void SealBookImage(std::vector<unsigned char>& image);
