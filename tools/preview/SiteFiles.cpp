// Resolving a request path in the site folder. A ".." segment is refused
// before the file system is asked, and what the path resolves to (links
// followed) must still lie inside the folder.
#include "tools/preview/SiteFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Turns a decoded request path into a regular file below the site folder, with a status and a
// content type. FindSiteFile checks the text first, builds a relative path segment by segment,
// resolves it on disk and has Inside compare the result with the resolved root. The type table is
// consulted last, for a found file only. No state is kept between calls.
struct Type {
  const char* extension;
  const char* type;
};
const Type Types[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".bmp", "image/bmp"},
    {".wav", "audio/wav"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
    {".webmanifest", "application/manifest+json"},
    {".tsyimage", "application/octet-stream"},
};

bool Inside(const fs::path& root, const fs::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    // Whole components are compared, so /srv/site2/a is not inside /srv/site, though its text
    // begins the same way.
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}

}  // namespace

SiteFile FindSiteFile(const std::string& root, const std::string& urlPath) {
  SiteFile file;
  if (root.empty()) return file;
  if (urlPath.empty() || urlPath[0] != '/' || urlPath.find('\0') != std::string::npos ||
      urlPath.find('\\') != std::string::npos) {
    file.status = 403;
    return file;
  }
  fs::path relative;
  size_t at = 1;
  while (at <= urlPath.size()) {
    size_t end = urlPath.find('/', at);
    if (end == std::string::npos) end = urlPath.size();
    const std::string segment = urlPath.substr(at, end - at);
    if (segment == "..") {
      file.status = 403;
      return file;
    }
    if (!segment.empty() && segment != ".") relative /= segment;
    at = end + 1;
  }
  // "/" becomes index.html and "/a//b/" becomes a/b/index.html. A folder asked for without its
  // last slash gets no index and ends as 404.
  if (urlPath.back() == '/' || relative.empty()) relative /= "index.html";
  std::error_code code;
  const fs::path base = fs::canonical(root, code);
  if (code) return file;
  // canonical fails on a path that does not exist, which leaves the 404. A link that leads out of
  // the folder does resolve, and gets 403 below.
  const fs::path resolved = fs::canonical(base / relative, code);
  if (code) return file;
  if (!Inside(base, resolved)) {
    file.status = 403;
    return file;
  }
  if (!fs::is_regular_file(resolved, code)) return file;
  file.status = 200;
  file.path = resolved.string();
  const std::string extension = resolved.extension().string();
  for (const Type& type : Types) {
    if (extension == type.extension) file.type = type.type;
  }
  return file;
}
