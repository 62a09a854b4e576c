// Reading and compiling a book folder for the sub-commands that need its
// model as well as its tables (check, graph).
#pragma once
#include <string>

#include "tools/bookc/BookCompiler.h"

struct LoadedFolder {
  BookSource source;
  BookLoad load;
  SourceFile intended;  // intended.tsv, not present when the book has none
};

// 2 when the folder can't be read (with a line on stderr naming `command`),
// 1 when the book has faults (each printed to `faultsTo` unless it is null),
// 0 when loaded.
int LoadFolder(const char* command, const std::string& folder, LoadedFolder& out, FILE* faultsTo);
