// Making a book's site: the book image and names written into the work
// folder, the pictures and sounds generated there, and the kit's
// make_site.py run on them (by RunProgram: no shell reads the paths).
#include "tools/ship/BookSite.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/assets/Generate.h"
#include "tools/assets/Tables.h"
#include "tools/bookc/Windows1252.h"
#include "tools/ship/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Builds a book's site in a work folder and finds the kit and the names that go into it.
// MakeBookSite writes the image and names first, has the asset generator fill a folder beside
// them, then runs the kit's Python script over all three. The first step that fails ends the run
// with a status and a text for the user, and the work folder is left as it stands.
bool WriteBytes(const fs::path& path, const char* bytes, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(size));
  // Flushing here brings a late write error, such as a full disk, into the result; the stream's
  // destructor would drop it.
  return static_cast<bool>(out.flush());
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

fs::path FindReaderKit(const std::string& given) {
  std::vector<fs::path> candidates;
  // Only the first source that is set counts: a given folder without make_site.py yields an empty
  // path, and neither the environment nor the build folders are tried after it.
  if (!given.empty()) {
    candidates = {given};
  } else if (const char* kit = getenv("TSY_READER_KIT")) {
    candidates = {kit};
  } else {
    candidates = {ProgramFolder() / "../../../web/reader-kit", "build/web/reader-kit"};
  }
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(candidate / "make_site.py", ec)) return fs::weakly_canonical(candidate, ec);
  }
  return {};
}

std::string BookNamesText(const InfoSource& info) {
  const BookNames& n = info.names;
  // Only the title is converted to UTF-8; the other names go in as they are. The preview also
  // hashes this text into its stamp, so changing a line here makes its cached sites be built
  // again.
  return "title = " + Windows1252ToUtf8(info.title) + "\nwindow_class = " + n.windowClass +
         "\nstate_file = " + n.stateFile + "\nprogram_name = " + n.programName + "\npackage_name = " + n.packageName +
         "\nweb_storage_key = " + n.webStorageKey + "\nweb_lock_key = " + n.webLockKey + "\n";
}

BookSiteResult MakeBookSite(const BookSiteInput& input) {
  const fs::path image = input.work / "book.tsyimage", assets = input.work / "assets", names = input.work / "names.txt",
                 log = input.work / "site.log";
  if (!WriteBytes(image, reinterpret_cast<const char*>(input.image.data()), input.image.size()) ||
      !WriteBytes(names, input.names.data(), input.names.size())) {
    return {2, "cannot write in " + input.work.string()};
  }
  try {
    assetgen::GenerateOptions options;
    options.bookDir = input.bookDir;
    options.outDir = assets.string();
    assetgen::GenerateAssets(options);
  } catch (const assetgen::AssetError& e) { return {1, std::string("the book's pictures and sounds: ") + e.what()}; }
  const std::string python = FindOnPath("python3");
  if (python.empty()) {
    return {2, "the site is put together by python3, which is not on PATH (Debian: apt-get install python3)"};
  }
  // The script runs in the current folder, so relative kit and work paths still hold. Its output
  // goes to the log and is shown only when it fails.
  const int built =
      RunProgram({python, (input.kit / "make_site.py").string(), "--kit", input.kit.string(), "--book",
                  fs::absolute(input.bookDir).string(), "--image", image.string(), "--assets", assets.string(),
                  "--names", names.string(), "--version", input.version, "--site", input.site.string()},
                 "", log.string());
  if (built != 0) return {1, "the site could not be put together:\n" + ReadAll(log)};
  return {};
}
