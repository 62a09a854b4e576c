// `tessaly preview`: reads the arguments, finds the reader kit that the
// book's own site is made from (or takes the site given) and runs the
// preview server. Exit 0 when stopped, 2 for bad arguments, a folder that is
// not there, no reader kit, or a port that can't be had.
#include "tools/tessaly/PreviewCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/tessaly/Arguments.h"

#if defined(TSY_PREVIEW)
#include "tools/preview/PreviewServer.h"
#include "tools/ship/BookSite.h"
#endif

namespace {

// Checks the arguments of the preview command and, in a build with TSY_PREVIEW, hands them to the
// web server that shows the book. RunPreview goes from cheap checks to dearer ones: the argument
// syntax, the two options that exclude each other, the folders, and last the search for a reader
// kit. Each failed check prints its reason and ends the command with a status, so the server
// starts with a folder that exists and with either a site or a kit.
const char kUsage[] = "usage: tessaly preview BOOK_DIR [--port N] [--kit DIR | --site DIR] [--poll]";
const char kHelp[] =
    "usage: tessaly preview BOOK_DIR [--port N] [--kit DIR | --site DIR] [--poll]\n"
    "Serves the web reader with the book in BOOK_DIR on http://127.0.0.1:N/ (8080;\n"
    "0 picks a free port) and compiles the book again on every save; a book with\n"
    "faults shows its fault list. The page is the book's own site, with its\n"
    "pictures, sounds and names, made from the reader kit as tessaly ship makes\n"
    "it (--kit DIR, else TSY_READER_KIT, else the web build's reader-kit beside\n"
    "this tessaly or build/web/reader-kit here) and kept in the cache folder\n"
    "$XDG_CACHE_HOME/tessaly/preview (~/.cache/tessaly/preview); it is made\n"
    "again when pictures.tsv, sounds.tsv, vocabulary.tsv or the names in book.ini\n"
    "change. --site DIR serves a ready web site as it is instead; --poll watches\n"
    "the folder by polling instead of inotify. Ctrl+C stops it.";

// The error_code overload makes a missing or unreadable path count as "no site" instead of
// throwing out of the command.
bool IsSite(const std::filesystem::path& folder) {
  std::error_code code;
  return std::filesystem::is_regular_file(folder / "index.html", code);
}

}  // namespace

int RunPreview(int argc, char** argv) {
  std::string folder, site, kit;
  // Stays 8080 unless --port replaces it; 0 is within the accepted range and asks for a free port.
  long port = 8080;
  bool poll = false;
  const std::string problem = Arguments()
                                  .Folder(&folder)
                                  .Number("--port", 0, 65535, &port)
                                  .Text("--kit", "the reader kit's folder", &kit)
                                  .Text("--site", "the web reader's folder", &site)
                                  .Flag("--poll", &poll)
                                  .Read(argc, argv);
  if (!problem.empty()) return ArgumentsRefused("preview", problem, kUsage, kHelp);
  // options.kit is filled below just when no site is given, so a kit named beside a site would be
  // dropped without a word; the pair is refused instead.
  if (!site.empty() && !kit.empty()) {
    return ArgumentsRefused("preview", "--kit and --site together (a given site is served as it is)", kUsage, kHelp);
  }
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    fprintf(stderr, "tessaly preview: '%s' is not a book folder\n", folder.c_str());
    return 2;
  }
  // Tested before the TSY_PREVIEW branch, like the book folder, so a wrong path gets the same
  // message in both kinds of build.
  if (!site.empty() && !IsSite(site)) {
    fprintf(stderr, "tessaly preview: '%s' holds no index.html of the web reader\n", site.c_str());
    return 2;
  }
#if defined(TSY_PREVIEW)
  PreviewOptions options;
  options.folder = folder;
  options.site = site;
  // A given site needs no kit, so the search and its failure message are skipped and options.kit
  // keeps its default.
  if (site.empty()) {
    options.kit = FindReaderKit(kit);
    if (options.kit.empty()) {
      // The two %s add the place searched if one was named: --kit web gives "no reader kit found
      // in web.", no --kit gives "no reader kit found."
      fprintf(stderr,
              "tessaly preview: no reader kit found%s%s. Build the web reader once (README, \"Web build\", or bash "
              "tools/start-web), which leaves build/web/reader-kit, or give --kit DIR (or a ready site with "
              "--site DIR)\n",
              kit.empty() ? "" : " in ", kit.c_str());
      return 2;
    }
  }
  options.version = TSY_VERSION;
  options.port = port;
  options.poll = poll;
  return RunPreviewServer(options);
#else
  fprintf(stderr,
          "tessaly preview: this tessaly was built without cpp-httplib; install it (Debian: libcpp-httplib-dev) "
          "and build again with -DTSY_PREVIEW=ON\n");
  return 2;
#endif
}
