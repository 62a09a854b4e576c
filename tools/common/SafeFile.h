// Files the author tools keep for the author: reading one only when it is a
// plain file at that very name (no link, directory, FIFO or device), and
// replacing one through a fresh temporary file beside it, so that a failed
// or interrupted write never leaves half a file, a stray temporary, or
// bytes written through a link that someone planted.
#pragma once
#include <cstddef>
#include <string>

enum class ReadOutcome {
  Read,        // `bytes` holds the file
  Absent,      // nothing at that name
  NotPlain,    // something that is not a plain file: `problem` is its kind, "a directory"
  Unreadable,  // a plain file that cannot be read: `problem` is the reason
};

// Reads at most `limit` bytes; a longer file reads as `limit + 1` bytes, so
// the caller can tell it is too long without holding all of it.
ReadOutcome ReadPlainFile(const std::string& path, size_t limit, std::string& bytes, std::string& problem);

// Writes `size` bytes to a new file in the same folder (created exclusively,
// never through a link), flushes it to the disk and renames it over `path`.
// A link at `path` itself is replaced, never followed. The file gets the
// mode of the file it replaces, or the usual mode of a new file. On failure
// the temporary file is removed and `problem` says why. SIGINT, SIGTERM and
// SIGHUP wait until the temporary file is renamed or removed.
bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string& problem);

enum class LockOutcome {
  Taken,
  Held,    // another process holds it
  Failed,  // it cannot be made: `problem` says why
};
// A lock that one process at a time holds, on the file `path` (made when
// missing, never through a link). ReleaseLock lets it go and removes its
// file; so does a SIGINT, SIGTERM or SIGHUP, which then ends the program as
// it would have.
LockOutcome TakeLock(const std::string& path, std::string& problem);
void ReleaseLock();
