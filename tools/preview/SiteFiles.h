// The site folder's files for the server: a URL path to a file inside the
// folder, never one outside it.
#pragma once
#include <string>

struct SiteFile {
  int status = 404;  // 200 found, 403 outside the folder, 404 not there
  std::string path;  // the file, when found
  const char* type = "application/octet-stream";
};

// `root` is the site folder; `urlPath` the request's decoded path.
SiteFile FindSiteFile(const std::string& root, const std::string& urlPath);
