// The book's site for the preview: where its cache folder lies, when the site
// is made again (a stamp of everything that defines it), and putting a new
// site in place whole, so that no request ever sees half of one.
#include "tools/preview/PreviewSite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/bookc/BookCompiler.h"
#include "tools/ship/BookSite.h"

namespace fs = std::filesystem;

namespace {

// The files of the book that the site is made from, besides its names.
const char* const SiteTables[] = {"pictures.tsv", "sounds.tsv", "vocabulary.tsv"};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits: a stable name for a text across runs (std::hash promises none).
std::string Digest(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// A folder of this user's alone: made when it is not there; refused when it
// is a link or someone else's.
bool OwnFolder(const fs::path& folder) {
  std::error_code code;
  fs::create_directories(folder, code);
  struct stat info;
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

fs::path TempFolder() {
  std::error_code code;
  const fs::path temp = fs::temp_directory_path(code);
  return code ? fs::path("/tmp") : temp;
}

// Where the book's sites are kept: $XDG_CACHE_HOME/tessaly/preview, or
// ~/.cache/tessaly/preview, or a folder of this user's in the temp folder.
fs::path CacheRoot() {
  const char* xdg = getenv("XDG_CACHE_HOME");
  const char* home = getenv("HOME");
  if (xdg && xdg[0] == '/') {
    if (OwnFolder(fs::path(xdg) / "tessaly/preview")) return fs::path(xdg) / "tessaly/preview";
  } else if (home && home[0] == '/') {
    if (OwnFolder(fs::path(home) / ".cache/tessaly/preview")) return fs::path(home) / ".cache/tessaly/preview";
  }
  const fs::path temp = TempFolder() / ("tessaly-preview-" + std::to_string(getuid()));
  return OwnFolder(temp) && chmod(temp.c_str(), 0700) == 0 ? temp : fs::path();
}

// One folder for each book folder: its name, to be recognised, and its path's digest.
std::string BookKey(const std::string& book) {
  std::error_code code;
  const fs::path path = fs::weakly_canonical(fs::absolute(book), code);
  std::string name;
  for (char c : path.filename().string()) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (name.size() < 40) name += plain ? c : '_';
  }
  return (name.empty() ? "book" : name) + "-" + Digest(path.string());
}

// Puts `next` in place of `site` in one step where the file system can
// (renameat2's exchange), else by two renames; the old site ends in `next`.
bool PutInPlace(const fs::path& next, const fs::path& site) {
  std::error_code code;
  if (!fs::exists(site, code)) return rename(next.c_str(), site.c_str()) == 0;
  if (renameat2(AT_FDCWD, next.c_str(), AT_FDCWD, site.c_str(), RENAME_EXCHANGE) == 0) return true;
  const fs::path old = next.string() + ".old";
  fs::remove_all(old, code);
  if (rename(site.c_str(), old.c_str()) != 0) return false;
  if (rename(next.c_str(), site.c_str()) != 0) return false;
  return rename(old.c_str(), next.c_str()) == 0;
}

}  // namespace

PreviewSite::~PreviewSite() {
  std::error_code code;
  if (temporary_) fs::remove_all(folder_, code);
  if (lock_ >= 0) close(lock_);
}

std::string PreviewSite::Root() const { return options_.fixed.empty() ? (folder_ / "site").string() : options_.fixed; }

std::string PreviewSite::Open() {
  if (!options_.fixed.empty()) return "";
  const fs::path root = CacheRoot();
  if (root.empty() || !OwnFolder(root / BookKey(options_.book))) {
    return "no cache folder could be made for the book's site (set XDG_CACHE_HOME to a folder of yours)";
  }
  folder_ = root / BookKey(options_.book);
  lock_ = open((folder_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_ < 0 || flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    // Another preview of the same book holds the folder: this one makes its own, for its run only.
    std::string pattern = (TempFolder() / "tessaly-preview.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return "no folder could be made in " + TempFolder().string();
    printf("tessaly preview: another preview of this book uses %s; this one makes its site in %s\n", folder_.c_str(),
           pattern.c_str());
    folder_ = pattern;
    temporary_ = true;
    return "";
  }
  // What a preview that was stopped half way left.
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, code)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("work.", 0) == 0 || name.rfind("next", 0) == 0) fs::remove_all(entry.path(), code);
  }
  if (fs::is_regular_file(folder_ / "site/index.html", code)) builtStamp_ = ReadAll(folder_ / "site.stamp");
  return "";
}

std::string PreviewSite::Stamp(const std::string& names) const {
  std::string all = options_.version + "\n" + options_.kit.string() + "\n" + names;
  std::error_code code;
  for (fs::recursive_directory_iterator it(options_.kit, code), end; !code && it != end; it.increment(code)) {
    std::error_code entry;
    if (!it->is_regular_file(entry)) continue;
    all += it->path().string() + " " + std::to_string(it->file_size(entry)) + " " +
           std::to_string(it->last_write_time(entry).time_since_epoch().count()) + "\n";
  }
  for (const char* table : SiteTables) all += std::string(table) + "\n" + ReadAll(fs::path(options_.book) / table);
  return Digest(all);
}

std::string PreviewSite::Refresh(const BookSource& source, const std::vector<unsigned char>& image) {
  if (!options_.fixed.empty() || folder_.empty()) return "";
  InfoSource info;
  if (!ReadBookInformation(source, info).empty()) return "";  // book.ini's faults are in the fault list
  const std::string names = BookNamesText(info);
  const std::string stamp = Stamp(names);
  if (stamp == builtStamp_) return "";
  if (stamp == failedStamp_) return failure_;
  const std::string problem = Make(names, image);
  if (problem.empty()) {
    builtStamp_ = stamp;
    failedStamp_.clear();
    ++count_;
    std::ofstream(folder_ / "site.stamp", std::ios::binary | std::ios::trunc) << stamp;
  } else {
    failedStamp_ = stamp;
    failure_ = problem;
  }
  return problem;
}

std::string PreviewSite::Make(const std::string& names, const std::vector<unsigned char>& image) {
  printf("tessaly preview: making the book's site (its pictures, sounds and names) in %s\n", folder_.c_str());
  fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  std::string work = (folder_ / "work.XXXXXX").string();
  if (mkdtemp(work.data()) == nullptr) return "cannot make a folder in " + folder_.string();
  BookSiteInput input;
  input.kit = options_.kit;
  input.bookDir = options_.book;
  input.image = image;
  input.names = names;
  input.version = options_.version;
  input.work = work;
  input.site = folder_ / "next";
  const BookSiteResult made = MakeBookSite(input);
  std::string problem = made.problem;
  if (made.status == 0 && !PutInPlace(input.site, folder_ / "site")) problem = "cannot put the new site in place";
  std::error_code code;
  fs::remove_all(work, code);
  fs::remove_all(input.site, code);
  if (!problem.empty()) return problem;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("tessaly preview: the book's site is made (%.1f s)\n", seconds);
  fflush(stdout);
  return "";
}
