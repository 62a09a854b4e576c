// tessaly preview's server: the book's web site, the book compiled fresh
// from its folder, and the endpoints the page waits on, on 127.0.0.1 only.
#pragma once
#include <filesystem>
#include <string>

struct PreviewOptions {
  std::string folder;         // the book
  std::string site;           // --site: a web site served as it is; "" for the book's own
  std::filesystem::path kit;  // the reader kit the book's own site is made from
  std::string version;        // the reader's version, for that site
  long port = 8080;           // 0: any free port
  bool poll = false;          // watch by polling instead of inotify
};

// Serves until SIGINT or SIGTERM. 0 after a normal stop, 2 when the port
// or a cache folder can't be had.
int RunPreviewServer(const PreviewOptions& options);
