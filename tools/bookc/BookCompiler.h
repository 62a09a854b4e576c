// The book compiler: reads a book's source folder, checks it, and builds the
// reader's constant tables, in memory (tessaly render, tests, benchmark) or
// as C++ source for the program (tessaly compile).
//
//   BookLoad load = LoadBookFolder("books/glass-harbour");
//   if (load.status != LoadStatus::Loaded) { ...report load.error or load.faults... }
//   UseBook(&load.tables->book);
#pragma once
#include <memory>
#include <string>

#include "book/BookData.h"
#include "tools/bookc/BookSource.h"
#include "tools/bookc/BookTables.h"
#include "tools/bookc/Faults.h"

enum class LoadStatus {
  Loaded,      // tables is set
  Faults,      // faults lists every fault of the book, in file and line order
  Unreadable,  // error says why the folder could not be read, in one line
};

struct BookLoad {
  LoadStatus status = LoadStatus::Unreadable;
  std::string error;
  FaultList faults;
  std::unique_ptr<BookTables> tables;  // tables->book is the compiled book
  std::unique_ptr<BookModel> model;    // Faults: the book as read, for a map that shows where it breaks
};

BookLoad LoadBookFolder(const std::string& folder);
// The same from files already in memory (tests and fuzzing).
BookLoad CompileBookSource(const BookSource& source);

// Only book.ini: the book information with its names made and checked, for
// `tessaly names`. Its faults, sorted, are those a whole compile reports for book.ini.
FaultList ReadBookInformation(const BookSource& source, InfoSource& info);

// The C++ source of a compiled book: defines `CompiledInBook`.
std::string CompiledBookSource(const Book& book);
// Writes OUT_DIR/CompiledBook.cpp, only when its content changes. False with
// a one-line reason when the folder or file can't be written.
bool WriteCompiledBook(const Book& book, const std::string& outDir, std::string& error);
