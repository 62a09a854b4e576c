// Loading a book folder for check and graph.
#include "tools/tessaly/BookFolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// On 1 the faults also stay in `out.load.faults` for the caller. The compiled tables are for use
// only after 0.
int LoadFolder(const char* command, const std::string& folder, LoadedFolder& out, FILE* faultsTo) {
  std::string error;
  if (!ReadBookFolder(folder, out.source, error)) {
    fprintf(stderr, "tessaly %s: %s\n", command, error.c_str());
    return 2;
  }
  out.intended.name = "intended.tsv";
  // A missing intended.tsv is no error: `present` is simply not set here. An empty file does count
  // as present.
  std::ifstream file(folder + "/intended.tsv", std::ios::binary);
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    out.intended.text = text.str();
    out.intended.present = true;
  }
  out.load = CompileBookSource(out.source);
  if (out.load.status == LoadStatus::Unreadable) {
    fprintf(stderr, "tessaly %s: %s\n", command, out.load.error.c_str());
    return 2;
  }
  if (out.load.status == LoadStatus::Faults) {
    // A null stream lets a caller print the faults in its own form.
    if (faultsTo != nullptr) {
      for (const BookFault& fault : out.load.faults) fprintf(faultsTo, "%s\n", FormatFault(fault).c_str());
    }
    return 1;
  }
  return 0;
}
