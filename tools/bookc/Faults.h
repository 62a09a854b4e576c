// Faults found in a book's source: each names a file of the book folder and
// a 1-based line, and all of them are collected before the build fails.
#pragma once
#include <string>
#include <vector>

struct BookFault {
  std::string file;  // relative to the book folder, with '/' separators
  int line;
  std::string message;
};

using FaultList = std::vector<BookFault>;

void AddFault(FaultList& faults, const std::string& file, int line, const std::string& message);
// "file:line: message"
std::string FormatFault(const BookFault& fault);
// Orders faults by file, then line, keeping the order of discovery within a line.
void SortFaults(FaultList& faults);
