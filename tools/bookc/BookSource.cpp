// Reading a book folder from disk into a BookSource.
#include "tools/bookc/BookSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

// Reads a book folder into a BookSource without judging its content. ReadBookFolder sets the fixed
// file names, reads those files and then the .txt files under text. A missing file is no error
// here; it just stays marked as not present. A file that exists but can't be read stops the
// reading with a message.
BookSource EmptyBookSource() {
  BookSource source;
  source.ini.name = "book.ini";
  source.items.name = "items.tsv";
  source.pictures.name = "pictures.tsv";
  source.sounds.name = "sounds.tsv";
  source.restarts.name = "restart.tsv";
  return source;
}

static bool ReadWholeFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  // The caller's text is replaced only after the whole file has been read.
  text = content.str();
  return true;
}

static bool ReadIfPresent(const fs::path& folder, SourceFile& file, std::string& error) {
  std::error_code code;
  const fs::path path = folder / file.name;
  if (!fs::exists(path, code)) return true;
  // A folder that bears the file's name counts as unreadable, not as missing.
  if (!fs::is_regular_file(path, code) || !ReadWholeFile(path, file.text)) {
    error = "cannot read " + path.string();
    return false;
  }
  file.present = true;
  return true;
}

bool ReadBookFolder(const std::string& folder, BookSource& source, std::string& error) {
  // Starts afresh, so nothing from an earlier read remains in source.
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
  // Tells a plain file named text apart from no text at all.
  source.textIsFile = !source.hasTextFolder && fs::exists(textFolder, code);
  if (!source.hasTextFolder) return true;
  std::vector<std::string> names;
  fs::directory_iterator entries(textFolder, code);
  if (code) {
    error = "cannot list " + textFolder.string();
    return false;
  }
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(code) && entry.path().extension() == ".txt") names.push_back(name);
  }
  // Directory order is unspecified; sorting gives the same order on each run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    SourceFile file;
    // The name is relative to the book folder, as ReadIfPresent joins it to root.
    file.name = "text/" + name;
    if (!ReadIfPresent(root, file, error)) return false;
    source.texts.push_back(file);
  }
  return true;
}
