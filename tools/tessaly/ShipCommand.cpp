// `tessaly ship BOOK_DIR -o OUT_DIR`: the book's release packages. The book
// is checked first and a book with faults is not shipped. The web package is
// always made: the reader kit that a web build left (the one reader for
// every book, which needs no Emscripten here) filled with this book's image,
// pictures, sounds and names. The Windows package is made when the mingw-w64
// cross compiler is there, by the documented cross build with -DTSY_BOOK.
#include "tools/tessaly/ShipCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "book/BookImageWrite.h"
#include "tools/analysis/BookCheck.h"
#include "tools/bookc/Windows1252.h"
#include "tools/ship/BookSite.h"
#include "tools/ship/RunProgram.h"
#include "tools/ship/ZipFolder.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/BookFolder.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] = "usage: tessaly ship BOOK_DIR -o OUT_DIR [--kit DIR] [--source DIR]";
// The version is compiled in as TSY_VERSION; both package names carry it, and so does the reader
// site's input.
const char kVersion[] = TSY_VERSION;

// A null field of the book's information becomes empty text here, because a std::string must not
// be built from a null pointer.
std::string Utf8(const char* windows1252) { return Windows1252ToUtf8(windows1252 ? windows1252 : ""); }

// The web package's ReadMe, from the book's information (CR LF, for Notepad).
std::string WebReadMe(const BookInfo& info) {
  const std::string title = Utf8(info.title);
  std::string text = title + "\n" + std::string(title.size(), '=') + "\n\n" + "An interactive book by " +
                     Utf8(info.author) + ", to read in a web browser.\n\n" +
                     "To read it: put the files of this package on any web server as they are (a\n"
                     "static site: no program runs on the server) and open its index.html there.\n"
                     "A browser does not run the reader from a file on disk.\n\n" +
                     "Where it keeps your place: in the browser's local storage for that site, under\n"
                     "the name " + info.webStorageKey + ". The menu's \"Save reading...\" downloads it as\n"
                     "the file " + info.webStorageKey + "; put that file beside " + info.programName +
                     ".exe to read on in\nthe Windows reader, or open it with \"Open reading...\".\n\n" +
                     "Copyright " + Utf8(info.copyright) + ". Questions: " + Utf8(info.support) + "\n";
  // Each line feed gets a carriage return before it, so the text above must use bare line feeds: a
  // CR LF written there would come out as CR CR LF.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// The options of one run. kitGiven and source stay empty when their option is left out, and the
// functions below then look for a default. RunShip sets work only after the book has loaded
// without faults.
struct Ship {
  std::string bookDir, outDir, kitGiven, source;
  fs::path work;  // a fresh temporary folder
};

int ShipWeb(const Ship& ship, const LoadedFolder& folder) {
  // An empty result means that no kit was found, either at the given folder or by the search.
  // Nothing has been written to the output folder at this point.
  const fs::path kit = FindReaderKit(ship.kitGiven);
  if (kit.empty()) {
    fprintf(stderr,
            "tessaly ship: no reader kit found. Build the web reader once (README, \"Web build\", or bash "
            "tools/start-web), which leaves build/web/reader-kit, or give --kit DIR\n");
    return 2;
  }
  // This refers into the tables that folder owns, so folder must outlive the whole call.
  const Book& book = folder.load.tables->book;
  BookSiteInput input;
  input.kit = kit;
  input.bookDir = ship.bookDir;
  input.image = BookImageBytes(book);
  input.names = BookNamesText(folder.load.tables->model.info);
  input.version = kVersion;
  input.work = ship.work;
  // The site is put together in the working folder and zipped from there, so a failure in
  // MakeBookSite leaves no half-made package in the output folder.
  input.site = ship.work / "site";
  const BookSiteResult made = MakeBookSite(input);
  if (made.status != 0) {
    fprintf(stderr, "tessaly ship: %s\n", made.problem.c_str());
    return made.status;
  }
  // For a packageName of tale and a version of 1.2 this gives tale-1.2-web.zip in the output
  // folder.
  const fs::path zip = fs::path(ship.outDir) / (std::string(book.info.packageName) + "-" + kVersion + "-web.zip");
  std::string problem;
  if (!ZipFolder(input.site.string(), zip.string(), "ReadMe.txt", WebReadMe(book.info), problem)) {
    fprintf(stderr, "tessaly ship: %s\n", problem.c_str());
    return 2;
  }
  printf("%s\n", zip.c_str());
  return 0;
}

// The documented cross build (README, "Build"), with this book and the host
// tools this tessaly belongs to.
int ShipWindows(const Ship& ship, const Book& book) {
  const std::string compiler = FindOnPath("i686-w64-mingw32-g++"), cmake = FindOnPath("cmake");
  if (compiler.empty() || cmake.empty()) {
    printf("no Windows package: %s is not on PATH (Debian: apt-get install cmake g++-mingw-w64-i686 "
           "binutils-mingw-w64-i686); the web package is made all the same\n",
           compiler.empty() ? "the mingw-w64 cross compiler i686-w64-mingw32-g++" : "cmake");
    return 0;
  }
  const fs::path source = ship.source.empty() ? fs::path(TSY_SOURCE_TREE) : fs::path(ship.source);
  std::error_code ec;
  // The toolchain file stands for the whole source tree: the configure step below needs it, and
  // testing it first gives a clear message instead of a CMake error. Passing ec keeps the test
  // from throwing.
  if (!fs::is_regular_file(source / "cmake/toolchain-i686-mingw.cmake", ec)) {
    fprintf(stderr, "tessaly ship: no reader sources at %s (give --source DIR, a clone of the reader's repository)\n",
            source.c_str());
    return 2;
  }
  const fs::path build = ship.work / "win-i686", log = ship.work / "windows.log";
  // The parent of the folder this program runs from: /b/tools/tessaly becomes /b/tools/. The path
  // is shortened as text only, so symbolic links are not followed.
  const std::string hostTools = (ProgramFolder() / "..").lexically_normal().string();
  printf("building the Windows reader for %s (a few minutes; log in %s)\n", Utf8(book.info.title).c_str(),
         log.c_str());
  // When stdout is a pipe or a file it is buffered, and without the flush this line would not
  // appear until after the long build.
  fflush(stdout);
  // sysconf gives -1 when it cannot tell, so the job count is held to at least 1.
  const std::string jobs = std::to_string(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  // The configure step must succeed before the build step starts; the || stops at the first
  // failure. The book's folder is made absolute because CMake runs with other source and build
  // folders, against which a relative path could be resolved.
  if (RunProgram({cmake, "-S", source.string(), "-B", build.string(),
                  "-DCMAKE_TOOLCHAIN_FILE=" + (source / "cmake/toolchain-i686-mingw.cmake").string(),
                  "-DTSY_HOST_TOOLS=" + hostTools, "-DTSY_BOOK=" + fs::absolute(ship.bookDir).string()},
                 "", log.string()) != 0 ||
      RunProgram({cmake, "--build", build.string(), "--target", "package", "-j", jobs}, "", log.string()) != 0) {
    fprintf(stderr, "tessaly ship: the Windows build failed; see %s\n", log.c_str());
    return 1;
  }
  // This must be the very name that the package target gives its zip under build/package,
  // otherwise the copy below finds no file.
  const std::string name = std::string(book.info.packageName) + "-" + kVersion + "-win32.zip";
  // A package of the same name from an earlier run is replaced. copy_file also resets ec, so
  // nothing is left over from the toolchain test above.
  fs::copy_file(build / "package" / name, fs::path(ship.outDir) / name, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    fprintf(stderr, "tessaly ship: the Windows build made no %s: %s\n", name.c_str(), ec.message().c_str());
    return 1;
  }
  printf("%s\n", (fs::path(ship.outDir) / name).c_str());
  return 0;
}

}  // namespace

int RunShip(int argc, char** argv) {
  Ship ship;
  // Read gives back an empty string when the arguments are good, otherwise the text of what is
  // wrong with them.
  const std::string refused = Arguments()
                                  .Folder(&ship.bookDir)
                                  .Text("-o", "an output folder", &ship.outDir)
                                  .Text("--kit", "the reader kit's folder", &ship.kitGiven)
                                  .Text("--source", "the reader's source folder", &ship.source)
                                  .Read(argc, argv);
  if (!refused.empty()) return ArgumentsRefused("ship", refused, kUsage, kUsage);
  if (ship.outDir.empty()) return ArgumentsRefused("ship", "no output folder (-o OUT_DIR)", kUsage, kUsage);

  // The check comes first: a book with faults is not shipped.
  LoadedFolder folder;
  // Status 1 means faults in the book and adds a line saying that nothing is shipped. Any other
  // status that is not 0 is passed on as it is.
  const int loaded = LoadFolder("ship", ship.bookDir, folder, stderr);
  if (loaded != 0) {
    if (loaded == 1) fprintf(stderr, "tessaly ship: %s has faults; nothing is shipped\n", ship.bookDir.c_str());
    return loaded;
  }
  const CheckResult check = CheckBook(folder.load.tables->model, folder.source, folder.intended);
  // Warnings are printed to stderr but do not stop the shipping.
  for (const BookWarning& w : check.warnings) fprintf(stderr, "%s\n", Windows1252ToUtf8(FormatWarning(w)).c_str());

  std::error_code ec;
  fs::create_directories(ship.outDir, ec);
  // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
  // array and not a pointer to a literal.
  char pattern[] = "/tmp/tessaly-ship.XXXXXX";
  // An output folder that already exists is no error. If it cannot be made, the || skips mkdtemp
  // and no temporary folder is left behind.
  if (ec || mkdtemp(pattern) == nullptr) {
    fprintf(stderr, "tessaly ship: cannot make the output folder %s or a working folder\n", ship.outDir.c_str());
    return 2;
  }
  ship.work = pattern;
  int status = ShipWeb(ship, folder);
  if (status == 0) status = ShipWindows(ship, folder.load.tables->book);
  // The working folder is removed only after success. After a failed Windows build it stays,
  // because the error message sends the user to the log inside it.
  if (status == 0) fs::remove_all(ship.work, ec);
  return status;
}
