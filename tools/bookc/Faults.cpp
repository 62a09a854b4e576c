// Fault collection and the "file:line: message" form.
#include "tools/bookc/Faults.h"

#include <algorithm>

// Faults are appended as found, with no check for duplicates; sorting and formatting are separate
// steps for the caller.
void AddFault(FaultList& faults, const std::string& file, int line, const std::string& message) {
  faults.push_back(BookFault{file, line, message});
}

std::string FormatFault(const BookFault& fault) {
  return fault.file + ":" + std::to_string(fault.line) + ": " + fault.message;
}

void SortFaults(FaultList& faults) {
  // Names compare as plain text, so "text/10.txt" comes before "text/9.txt".
  std::stable_sort(faults.begin(), faults.end(), [](const BookFault& a, const BookFault& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
}
