// The book compiled into the program: CompiledBook.cpp, which the book
// compiler generates from the book's source folder at build time.
#pragma once
#include "book/BookData.h"

extern const Book CompiledInBook;
