// A book's source files as text in memory. The compiler's parsers work on
// these, so tests and the fuzzer can feed them without a folder on disk.
#pragma once
#include <string>
#include <vector>

struct SourceFile {
  std::string name;  // relative to the book folder: "items.tsv", "text/010.txt"
  std::string text;
  bool present = false;  // false when the folder lacks the file
};

// A text/*.txt entry that is not a file of the book: a FIFO, a device, or a
// link that leads out of the book folder or to nothing.
struct RefusedFile {
  std::string name;     // "text/010.txt"
  std::string problem;  // why, for the fault at its line 1
};

struct BookSource {
  SourceFile ini;       // book.ini
  SourceFile items;     // items.tsv
  SourceFile pictures;  // pictures.tsv
  SourceFile sounds;    // sounds.tsv
  SourceFile restarts;  // restart.tsv
  bool hasTextFolder = false;
  bool textIsFile = false;        // the book has a file named text where its folder should be
  std::vector<SourceFile> texts;  // text/*.txt in name order
  std::vector<RefusedFile> refusedTexts;
};

// An empty source with the file names filled in and nothing present.
BookSource EmptyBookSource();
// Reads a book folder. Missing files are left for the checks to report;
// false (with a one-line reason) only when the folder or a file can't be read.
bool ReadBookFolder(const std::string& folder, BookSource& source, std::string& error);
