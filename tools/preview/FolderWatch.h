// Watching a book folder for saves: inotify on Linux, and a polling of every
// file's size and time where inotify is not there or is not wanted.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class FolderWatch {
 public:
  // `poll`: compare the folder's files every few hundred milliseconds instead.
  FolderWatch(std::string folder, bool poll);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Blocks until something under the folder changed and then stayed quiet a
  // moment (a save often writes, renames and touches), or until `stop` is
  // set. True when it changed.
  bool WaitForChange(const std::atomic<bool>& stop);
  const char* Mode() const { return fd_ >= 0 ? "inotify" : "polling"; }

 private:
  struct Stamp {
    uintmax_t size = 0;
    int64_t time = 0;
    bool operator==(const Stamp& other) const { return size == other.size && time == other.time; }
  };
  using Signature = std::map<std::string, Stamp>;

  void WatchTree(const std::string& folder);
  bool ReadEvents();  // true when an event came; falls back to polling when the folder went away
  bool WaitInotify(const std::atomic<bool>& stop);
  bool WaitPolling(const std::atomic<bool>& stop);
  Signature Scan() const;

  std::string folder_;
  int fd_ = -1;
  Signature last_;
};
