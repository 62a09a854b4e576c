// tessaly preview's server: the web reader's files, the book compiled fresh
// from its folder, and the endpoints the page waits on, on 127.0.0.1 only.
#pragma once
#include <string>

struct PreviewOptions {
  std::string folder;  // the book
  std::string site;    // the web reader's files; "" when none was found
  long port = 8080;    // 0: any free port
  bool poll = false;   // watch by polling instead of inotify
};

// Serves until SIGINT or SIGTERM. 0 after a normal stop, 2 when the port
// can't be had.
int RunPreviewServer(const PreviewOptions& options);
