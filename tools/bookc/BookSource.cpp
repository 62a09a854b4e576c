// Reading a book folder from disk into a BookSource.
#include "tools/bookc/BookSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

// Loads a book folder into memory, with file names relative to that folder. ReadBookFolder starts
// from EmptyBookSource, reads the five fixed files through ReadIfPresent, then lists text/ and
// sorts its .txt entries into files to read and refused ones. A missing file is no failure here:
// its present flag stays false. Only something that exists but can't be read or listed, or a
// folder that is not one, ends the read with an error.
BookSource EmptyBookSource() {
  BookSource source;
  source.ini.name = "book.ini";
  source.items.name = "items.tsv";
  source.pictures.name = "pictures.tsv";
  source.sounds.name = "sounds.tsv";
  source.restarts.name = "restart.tsv";
  return source;
}

// Binary mode keeps the bytes as they are on disk. text is assigned only after a full read, so a
// failure leaves it untouched.
static bool ReadWholeFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  text = content.str();
  return true;
}

// Compares whole path components, not characters, so /books/ab is not inside /books/a. Both paths
// must be canonical already, as ".." and links are not resolved here.
static bool IsInside(const fs::path& folder, const fs::path& path) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Why a text/*.txt entry is not read as one of the book's files, or "" when
// it is (a file, or a link to a file inside the book folder). Anything else
// that is not a file, such as a folder, is passed over as before.
static std::string RefusalOf(const fs::directory_entry& entry, const fs::path& root, bool& passOver) {
  std::error_code code;
  passOver = false;
  // symlink_status describes the link itself; status would follow it and hide that the entry is a
  // link.
  fs::file_status status = entry.symlink_status(code);
  if (fs::is_symlink(status)) {
    // canonical needs an existing target, so a dangling link shows up as an error code.
    const fs::path target = fs::canonical(entry.path(), code);
    if (code) return "a symbolic link to nothing (" + fs::read_symlink(entry.path(), code).string() + ")";
    const fs::path book = fs::canonical(root, code);
    if (code || !IsInside(book, target)) {
      return "a symbolic link to " + target.string() + ", outside the book folder: copy the file into text/";
    }
    // Now the target's type is wanted, so that a link to a FIFO or device inside the book is still
    // refused below.
    status = fs::status(entry.path(), code);
  }
  if (fs::is_regular_file(status)) return "";
  if (fs::is_fifo(status)) return "a FIFO, not a text file";
  if (fs::is_character_file(status)) return "a character device, not a text file";
  if (fs::is_block_file(status)) return "a block device, not a text file";
  if (fs::is_socket(status)) return "a socket, not a text file";
  passOver = true;
  return "";
}

static bool ReadIfPresent(const fs::path& folder, SourceFile& file, std::string& error) {
  std::error_code code;
  const fs::path path = folder / file.name;
  if (!fs::exists(path, code)) return true;
  // A folder that bears the file's name exists but is not a regular file, so it is an error and
  // not a missing file.
  if (!fs::is_regular_file(path, code) || !ReadWholeFile(path, file.text)) {
    error = "cannot read " + path.string();
    return false;
  }
  file.present = true;
  return true;
}

bool ReadBookFolder(const std::string& folder, BookSource& source, std::string& error) {
  source = EmptyBookSource();
  std::error_code code;
  const fs::path root(folder);
  if (!fs::is_directory(root, code)) {
    error = fs::exists(root, code)
                ? "'" + folder + "' is a file, not a book folder: give the folder that holds book.ini"
                : "'" + folder + "' is not a book folder (no such directory)";
    return false;
  }
  for (SourceFile* file : {&source.ini, &source.items, &source.pictures, &source.sounds, &source.restarts}) {
    if (!ReadIfPresent(root, *file, error)) return false;
  }
  const fs::path textFolder = root / "text";
  source.hasTextFolder = fs::is_directory(textFolder, code);
  source.textIsFile = !source.hasTextFolder && fs::exists(textFolder, code);
  // The two flags set above already tell a missing folder from a file named text, so this is no
  // error.
  if (!source.hasTextFolder) return true;
  std::vector<std::string> names;
  fs::directory_iterator entries(textFolder, code);
  if (code) {
    error = "cannot list " + textFolder.string();
    return false;
  }
  for (const fs::directory_entry& entry : entries) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().filename().string();
    bool passOver = false;
    const std::string refusal = RefusalOf(entry, root, passOver);
    if (!refusal.empty()) {
      // A refused entry is noted and the listing goes on, so one bad link does not keep the rest
      // of the book from being read.
      source.refusedTexts.push_back({"text/" + name, refusal});
    } else if (!passOver) {
      names.push_back(name);
    }
  }
  // Directory order is unspecified; sorting makes the result the same on every run. The order is
  // by character, so 10.txt comes before 9.txt.
  std::sort(names.begin(), names.end());
  std::sort(source.refusedTexts.begin(), source.refusedTexts.end(),
            [](const RefusedFile& a, const RefusedFile& b) { return a.name < b.name; });
  for (const std::string& name : names) {
    SourceFile file;
    file.name = "text/" + name;
    // The name already carries "text/", so it is joined to the root and not to the text folder.
    if (!ReadIfPresent(root, file, error)) return false;
    source.texts.push_back(file);
  }
  return true;
}
