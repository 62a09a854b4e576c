// `tessaly compile`: exit 0 when written (or unchanged), 1 when the book has
// faults (each printed as file:line: message), 2 for bad arguments or a
// folder that can't be read or written.
#include "tools/tessaly/CompileCommand.h"

#include <cstdio>
#include <string>

#include "tools/bookc/BookCompiler.h"
#include "tools/tessaly/Arguments.h"

namespace {

const char kUsage[] = "usage: tessaly compile BOOK_DIR -o OUT_DIR";

}  // namespace

int RunCompile(int argc, char** argv) {
  std::string bookDir, outDir;
  std::string problem = Arguments().Folder(&bookDir).Text("-o", "an output folder", &outDir).Read(argc, argv);
  if (problem.empty() && outDir.empty()) problem = "no output folder";
  if (!problem.empty()) return ArgumentsRefused("compile", problem, kUsage, kUsage);

  const BookLoad load = LoadBookFolder(bookDir);
  if (load.status == LoadStatus::Unreadable) {
    fprintf(stderr, "tessaly compile: %s\n", load.error.c_str());
    return 2;
  }
  if (load.status == LoadStatus::Faults) {
    for (const BookFault& fault : load.faults) { fprintf(stderr, "%s\n", FormatFault(fault).c_str()); }
    fprintf(stderr, "tessaly compile: %zu fault%s in the book in %s\n", load.faults.size(),
            load.faults.size() == 1 ? "" : "s", bookDir.c_str());
    return 1;
  }
  std::string error;
  if (!WriteCompiledBook(load.tables->book, outDir, error)) {
    fprintf(stderr, "tessaly compile: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
