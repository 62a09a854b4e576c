// A folder into a zip through libzip: files in name order, so the same
// folder gives the same list of entries.
#include "tools/ship/ZipFolder.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

// Lists the folder, sorts the list, adds each file to a new archive and then the optional extra
// text. Adding only registers a source: libzip reads the contents in zip_close, so the files must
// stay in place until then. Any failure while adding or closing discards the archive and removes
// the output.
bool ZipFolder(const std::string& folder, const std::string& zipPath, const std::string& extraName,
               const std::string& extraText, std::string& problem) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so links need their own test to be left out.
    if (it->is_regular_file() && !it->is_symlink()) files.push_back(it->path());
  }
  if (ec) {
    problem = "cannot read " + folder + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  // ZIP_EXCL refuses an existing file, so the earlier zip has to go first.
  fs::remove(zipPath, ec);
  int error = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (archive == nullptr) {
    problem = "cannot make " + zipPath;
    return false;
  }
  bool good = true;
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, folder).generic_string();
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // A successful zip_file_add takes over the source; after a failed one it is still ours to
      // free.
      if (source != nullptr) zip_source_free(source);
      problem = "cannot add " + name + " to " + zipPath;
      good = false;
      break;
    }
  }
  if (good && !extraName.empty()) {
    // The last 0 leaves the buffer with the caller: extraText is not copied and must live until
    // zip_close.
    zip_source_t* source = zip_source_buffer(archive, extraText.data(), extraText.size(), 0);
    if (source == nullptr || zip_file_add(archive, extraName.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source != nullptr) zip_source_free(source);
      problem = "cannot add " + extraName + " to " + zipPath;
      good = false;
    }
  }
  if (!good) {
    zip_discard(archive);
    fs::remove(zipPath, ec);
    return false;
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so its message is read before zip_discard frees
    // it.
    problem = "cannot write " + zipPath + ": " + zip_strerror(archive);
    zip_discard(archive);
    fs::remove(zipPath, ec);
    return false;
  }
  return true;
}
