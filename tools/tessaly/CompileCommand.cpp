// `tessaly compile`: exit 0 when written (or unchanged), 1 when the book has
// faults (each printed as file:line: message), 2 for bad arguments or a
// folder that can't be read or written.
#include "tools/tessaly/CompileCommand.h"

#include <cstdio>
#include <string>

#include "tools/bookc/BookCompiler.h"

// Prints the problem with the expected arguments and returns 2, the status for bad arguments.
static int Usage(const char* problem) {
  fprintf(stderr, "tessaly compile: %s (usage: tessaly compile BOOK_DIR -o OUT_DIR)\n", problem);
  return 2;
}

// All arguments are checked before the book is read, and the book must load without faults before
// anything is written, so a faulty book leaves the output folder as it was.
int RunCompile(int argc, char** argv) {
  std::string bookDir, outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-o") {
      if (i + 1 >= argc) return Usage("-o needs an output folder");
      if (!outDir.empty()) return Usage("-o is given twice");
      // Takes the next argument whatever it looks like and steps over it, so the loop does not
      // read it again as the book folder.
      outDir = argv[++i];
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage(("unknown option " + argument).c_str());
    } else if (bookDir.empty()) {
      bookDir = argument;
    } else {
      return Usage("more than one book folder");
    }
  }
  if (bookDir.empty()) return Usage("no book folder");
  if (outDir.empty()) return Usage("no output folder");

  const BookLoad load = LoadBookFolder(bookDir);
  if (load.status == LoadStatus::Unreadable) {
    fprintf(stderr, "tessaly compile: %s\n", load.error.c_str());
    return 2;
  }
  if (load.status == LoadStatus::Faults) {
    // Faults go to stderr, followed by a line with their count.
    for (const BookFault& fault : load.faults) { fprintf(stderr, "%s\n", FormatFault(fault).c_str()); }
    fprintf(stderr, "tessaly compile: %zu fault%s in the book in %s\n", load.faults.size(),
            load.faults.size() == 1 ? "" : "s", bookDir.c_str());
    return 1;
  }
  std::string error;
  // Reached only after both failing states have returned, so the tables are there to use.
  if (!WriteCompiledBook(load.tables->book, outDir, error)) {
    fprintf(stderr, "tessaly compile: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
