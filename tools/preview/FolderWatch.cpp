// The folder watch. inotify watches the folder and each folder inside it
// (text/ and any other), adding folders made later; polling keeps the last
// signature of the tree and compares a new one.
#include "tools/preview/FolderWatch.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int QuietMilliseconds = 80;  // a save's burst of events is over after this
constexpr int PollMilliseconds = 250;  // how often polling compares
constexpr int StopCheckMilliseconds = 200;

}  // namespace

FolderWatch::FolderWatch(std::string folder, bool poll) : folder_(std::move(folder)) {
#if defined(__linux__)
  if (!poll) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) WatchTree(folder_);
  }
#else
  (void)poll;
#endif
  if (fd_ < 0) last_ = Scan();
}

FolderWatch::~FolderWatch() {
#if defined(__linux__)
  if (fd_ >= 0) close(fd_);
#endif
}

void FolderWatch::WatchTree(const std::string& folder) {
#if defined(__linux__)
  const uint32_t events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                          IN_MOVE_SELF | IN_MODIFY | IN_ATTRIB;
  inotify_add_watch(fd_, folder.c_str(), events);
  std::error_code code;
  for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    if (it->is_directory(code)) inotify_add_watch(fd_, it->path().c_str(), events);
  }
#else
  (void)folder;
#endif
}

bool FolderWatch::ReadEvents() {
#if defined(__linux__)
  alignas(inotify_event) char buffer[16384];
  bool any = false;
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      any = true;
      // A folder made or moved in is watched too; the book folder itself
      // moved or deleted (some editors save that way) is watched by polling.
      if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO))) WatchTree(folder_);
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) WatchTree(folder_);
    }
  }
  return any;
#else
  return false;
#endif
}

bool FolderWatch::WaitInotify(const std::atomic<bool>& stop) {
#if defined(__linux__)
  pollfd ready{fd_, POLLIN, 0};
  while (!stop) {
    if (poll(&ready, 1, StopCheckMilliseconds) > 0 && ReadEvents()) {
      while (poll(&ready, 1, QuietMilliseconds) > 0) ReadEvents();
      return true;
    }
  }
#else
  (void)stop;
#endif
  return false;
}

FolderWatch::Signature FolderWatch::Scan() const {
  Signature signature;
  std::error_code code;
  for (fs::recursive_directory_iterator it(folder_, code), end; !code && it != end; it.increment(code)) {
    std::error_code entry;
    if (!it->is_regular_file(entry)) continue;
    Stamp stamp;
    stamp.size = it->file_size(entry);
    stamp.time = static_cast<int64_t>(it->last_write_time(entry).time_since_epoch().count());
    signature[it->path().string()] = stamp;
  }
  return signature;
}

bool FolderWatch::WaitPolling(const std::atomic<bool>& stop) {
  while (!stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
    Signature now = Scan();
    if (now.size() == last_.size() && now == last_) continue;
    // Changed: wait until two scans agree, so a save still being written is not read half way.
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(QuietMilliseconds));
      Signature again = Scan();
      if (again == now) break;
      now = std::move(again);
    }
    last_ = std::move(now);
    return true;
  }
  return false;
}

bool FolderWatch::WaitForChange(const std::atomic<bool>& stop) {
  return fd_ >= 0 ? WaitInotify(stop) : WaitPolling(stop);
}
