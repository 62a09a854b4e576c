// Plain-file reads, replace-by-rename writes and the one-session lock of
// the author tools (POSIX).
#include "tools/common/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

constexpr size_t LockPathSize = 4096;

// What a signal handler needs: plain buffers, set before the handler can run.
struct SafeFileState {
  char lockPath[LockPathSize] = {};
  volatile sig_atomic_t lockFd = -1;
  bool handlersInstalled = false;
};

SafeFileState State;

const int CleanUpSignals[] = {SIGINT, SIGTERM, SIGHUP};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return nullptr;
}

void OnSignal(int signal) {
  // Only async-signal-safe calls here.
  if (State.lockFd >= 0) {
    unlink(State.lockPath);
    close(State.lockFd);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallHandlers() {
  if (State.handlersInstalled) return;
  State.handlersInstalled = true;
  for (int s : CleanUpSignals) {
    // A signal the program was started to ignore stays ignored.
    struct sigaction before = {};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int other : CleanUpSignals) sigaddset(&action.sa_mask, other);
    sigaction(s, &action, nullptr);
  }
}

// Holds the clean-up signals back while a temporary file exists.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : CleanUpSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

std::string Reason() { return strerror(errno); }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = ENOSPC;
      return false;
    }
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t ModeFor(const std::string& path) {
  struct stat old;
  if (lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes, checks and flushes the open temporary file; closes it either way.
bool FillTemporary(int fd, const void* data, size_t size, mode_t mode, std::string& problem) {
  struct stat written;
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  if (ok && (fstat(fd, &written) != 0 || static_cast<size_t>(written.st_size) != size)) {
    errno = EIO;
    ok = false;
  }
  ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  if (!ok) problem = Reason();
  if (close(fd) != 0 && ok) {
    problem = Reason();
    ok = false;
  }
  return ok;
}

}  // namespace

ReadOutcome ReadPlainFile(const std::string& path, size_t limit, std::string& bytes, std::string& problem) {
  bytes.clear();
  struct stat named;
  if (lstat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return ReadOutcome::Absent;
    problem = Reason();
    return ReadOutcome::Unreadable;
  }
  if (const char* kind = KindOf(named.st_mode)) {
    problem = kind;
    return ReadOutcome::NotPlain;
  }
  // No link, no wait on a FIFO swapped in after the look above.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    problem = errno == ELOOP ? "a symbolic link" : Reason();
    return errno == ELOOP ? ReadOutcome::NotPlain : ReadOutcome::Unreadable;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino ||
      opened.st_dev != named.st_dev) {
    close(fd);
    problem = "it changed while it was opened";
    return ReadOutcome::Unreadable;
  }
  std::vector<char> buffer(limit + 1);
  size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = Reason();
      close(fd);
      return ReadOutcome::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.assign(buffer.data(), got);
  return ReadOutcome::Read;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string& problem) {
  SignalsHeld held;
  const mode_t mode = ModeFor(path);
  std::string name = path + ".XXXXXX";
  std::vector<char> temporary(name.begin(), name.end());
  temporary.push_back('\0');
  // mkostemp opens with O_CREAT | O_EXCL under a name no one else has.
  const int fd = mkostemp(temporary.data(), O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot make a temporary file in " + FolderOf(path) + ": " + Reason();
    return false;
  }
  if (!FillTemporary(fd, data, size, mode, problem)) {
    unlink(temporary.data());
    return false;
  }
  if (rename(temporary.data(), path.c_str()) != 0) {
    problem = Reason();
    unlink(temporary.data());
    return false;
  }
  // The rename itself reaches the disk with its folder.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

LockOutcome TakeLock(const std::string& path, std::string& problem) {
  if (path.size() >= LockPathSize) {
    problem = "the path is too long";
    return LockOutcome::Failed;
  }
  InstallHandlers();
  // A lock file removed by the session that held it, after this one opened
  // it, no longer guards anything: take the lock again on the new file.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // From the moment the lock file may be made until the handler knows of
    // it, a signal waits: otherwise it could end the session in between and
    // leave the file behind.
    SignalsHeld waiting;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      problem = errno == ELOOP ? "it is a symbolic link" : Reason();
      return LockOutcome::Failed;
    }
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      problem = "it is not a plain file";
      return LockOutcome::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      problem = Reason();
      close(fd);
      return held ? LockOutcome::Held : LockOutcome::Failed;
    }
    if (lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      memcpy(State.lockPath, path.c_str(), path.size() + 1);
      State.lockFd = fd;
      return LockOutcome::Taken;
    }
    close(fd);
  }
  problem = "it keeps changing";
  return LockOutcome::Failed;
}

void ReleaseLock() {
  SignalsHeld held;
  if (State.lockFd < 0) return;
  unlink(State.lockPath);
  close(State.lockFd);
  State.lockFd = -1;
}
