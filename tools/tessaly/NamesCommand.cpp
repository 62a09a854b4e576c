// `tessaly names`: prints the title and the six names as book.ini lines
// (`key = value`, UTF-8), which the build scripts and the web side read.
// Exit 0 when printed, 1 when book.ini has faults (each printed as
// file:line: message), 2 for bad arguments or a folder that can't be read.
#include "tools/tessaly/NamesCommand.h"

#include <cstdio>
#include <string>

#include "tools/bookc/BookCompiler.h"
#include "tools/bookc/Windows1252.h"

static int Usage(const char* problem) {
  fprintf(stderr, "tessaly names: %s (usage: tessaly names BOOK_DIR)\n", problem);
  return 2;
}

int RunNames(int argc, char** argv) {
  if (argc < 2) return Usage("no book folder");
  if (argc > 2) return Usage(argv[2][0] == '-' ? "unknown option" : "more than one book folder");
  if (argv[1][0] == '-') return Usage("unknown option");
  BookSource source;
  std::string error;
  if (!ReadBookFolder(argv[1], source, error)) {
    fprintf(stderr, "tessaly names: %s\n", error.c_str());
    return 2;
  }
  InfoSource info;
  const FaultList faults = ReadBookInformation(source, info);
  if (!faults.empty()) {
    for (const BookFault& fault : faults) fprintf(stderr, "%s\n", FormatFault(fault).c_str());
    fprintf(stderr, "tessaly names: %zu fault%s in %s/book.ini\n", faults.size(), faults.size() == 1 ? "" : "s",
            argv[1]);
    return 1;
  }
  const BookNames& n = info.names;
  printf("title = %s\n", Windows1252ToUtf8(info.title).c_str());
  printf("window_class = %s\nstate_file = %s\n", n.windowClass.c_str(), n.stateFile.c_str());
  printf("program_name = %s\npackage_name = %s\n", n.programName.c_str(), n.packageName.c_str());
  printf("web_storage_key = %s\nweb_lock_key = %s\n", n.webStorageKey.c_str(), n.webLockKey.c_str());
  return 0;
}
