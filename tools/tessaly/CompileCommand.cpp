// `tessaly compile`: exit 0 when written (or unchanged), 1 when the book has
// faults (each printed as file:line: message), 2 for bad arguments or a
// folder that can't be read or written.
#include "tools/tessaly/CompileCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "book/BookImageWrite.h"
#include "tools/bookc/BookCompiler.h"
#include "tools/tessaly/Arguments.h"

namespace {

// Compiles a book folder once and writes the result in one or both of two forms, C++ tables and a
// binary image. RunCompile returns early on bad arguments, an unreadable folder or faults, so
// nothing is written unless the load succeeded. The tables are written first and the image second,
// both from the same load.
const char kUsage[] = "usage: tessaly compile BOOK_DIR [-o OUT_DIR] [--image FILE]";

// A whole new file beside the old one, renamed into place, so a reader of
// FILE never sees half an image.
bool WriteImage(const std::vector<unsigned char>& image, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  // Passing this to the filesystem calls makes them report failure through it instead of throwing.
  std::error_code code;
  if (fs::is_directory(path, code)) {
    error = "'" + path + "' is a folder, not a file for the book image";
    return false;
  }
  // A bare name such as "book.img" has an empty parent, and there is no folder to make. A failure
  // to make one is not tested here; it shows when the temporary file can't be opened.
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, code);
  // "out/book.img" is first written as "out/book.img.tmp"; in the same folder, the rename need not
  // cross file systems.
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream, handing over its buffered bytes, before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  // The call sets the code afresh, so an error left by an earlier step is not mistaken for this
  // one's.
  fs::rename(temporary, path, code);
  if (code) {
    error = "cannot write " + path + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace

int RunCompile(int argc, char** argv) {
  std::string bookDir, outDir, imagePath;
  std::string problem = Arguments()
                            .Folder(&bookDir)
                            .Text("-o", "an output folder", &outDir)
                            .Text("--image", "a file for the book image", &imagePath)
                            .Read(argc, argv);
  // Tested only when Read found nothing, since --help also leaves both outputs empty and its
  // "help" must not be overwritten.
  if (problem.empty() && outDir.empty() && imagePath.empty()) problem = "no output folder or image file";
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
  if (!outDir.empty() && !WriteCompiledBook(load.tables->book, outDir, error)) {
    fprintf(stderr, "tessaly compile: %s\n", error.c_str());
    return 2;
  }
  // The image bytes are built only when --image was given. If this step fails, tables already
  // written by -o stay in place and the status is still 2.
  if (!imagePath.empty() && !WriteImage(BookImageBytes(load.tables->book), imagePath, error)) {
    fprintf(stderr, "tessaly compile: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
