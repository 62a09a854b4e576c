// `tessaly preview`: reads the arguments, finds the web reader's files and
// runs the preview server. Exit 0 when stopped, 2 for bad arguments, a
// folder that is not there, or a port that can't be had.
#include "tools/tessaly/PreviewCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/tessaly/Arguments.h"

#if defined(TSY_PREVIEW)
#include "tools/preview/PreviewServer.h"
#endif

namespace {

const char kUsage[] = "usage: tessaly preview BOOK_DIR [--port N] [--site DIR] [--poll]";
const char kHelp[] =
    "usage: tessaly preview BOOK_DIR [--port N] [--site DIR] [--poll]\n"
    "Serves the web reader with the book in BOOK_DIR on http://127.0.0.1:N/ (8080;\n"
    "0 picks a free port) and compiles the book again on every save; a book with\n"
    "faults shows its fault list. --site names the web reader's files (by default\n"
    "the build's web/site beside this tessaly, or build/web/site here); --poll\n"
    "watches the folder by polling instead of inotify. Ctrl+C stops it.";

bool IsSite(const std::filesystem::path& folder) {
  std::error_code code;
  return std::filesystem::is_regular_file(folder / "index.html", code);
}

// The web build's site: beside a host build's tools (build/host/tools/tessaly
// and build/web/site), or under the current folder.
std::string FindSite() {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::path self = fs::read_symlink("/proc/self/exe", code);
  if (!code) {
    const fs::path tools = self.parent_path();
    for (const fs::path& candidate : {tools / "../../../web/site", tools / "../share/tessaly/site"}) {
      if (IsSite(candidate)) return fs::weakly_canonical(candidate, code).string();
    }
  }
  if (IsSite("build/web/site")) return fs::weakly_canonical("build/web/site", code).string();
  return "";
}

}  // namespace

int RunPreview(int argc, char** argv) {
  std::string folder, site;
  long port = 8080;
  bool poll = false;
  const std::string problem = Arguments()
                                  .Folder(&folder)
                                  .Number("--port", 0, 65535, &port)
                                  .Text("--site", "the web reader's folder", &site)
                                  .Flag("--poll", &poll)
                                  .Read(argc, argv);
  if (!problem.empty()) return ArgumentsRefused("preview", problem, kUsage, kHelp);
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    fprintf(stderr, "tessaly preview: '%s' is not a book folder\n", folder.c_str());
    return 2;
  }
  if (!site.empty() && !IsSite(site)) {
    fprintf(stderr, "tessaly preview: '%s' holds no index.html of the web reader\n", site.c_str());
    return 2;
  }
#if defined(TSY_PREVIEW)
  PreviewOptions options;
  options.folder = folder;
  options.site = site.empty() ? FindSite() : site;
  options.port = port;
  options.poll = poll;
  return RunPreviewServer(options);
#else
  (void)FindSite;
  fprintf(stderr,
          "tessaly preview: this tessaly was built without cpp-httplib; install it (Debian: libcpp-httplib-dev) "
          "and build again with -DTSY_PREVIEW=ON\n");
  return 2;
#endif
}
