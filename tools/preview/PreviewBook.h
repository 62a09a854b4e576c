// The book that tessaly preview serves: the folder compiled again on every
// change, as a book image when it is sound and as its fault list when not,
// and a generation number that moves on each time the result or the site
// it goes with differs.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/bookc/BookSource.h"

struct PreviewFault {
  std::string file;  // relative to the book folder; "" when the folder could not be read
  int line = 0;
  std::string message;
  int paragraph = -1;  // the paragraph whose text holds the line, or -1
};

// One compile of the folder. Never changed once made.
struct PreviewBuild {
  uint64_t generation = 0;
  bool good = false;
  std::vector<unsigned char> image;  // when good
  std::vector<PreviewFault> faults;  // when not
  std::string title;                 // the book's title, when it was read
  uint64_t site = 0;                 // the count of the site it goes with (PreviewSite::Count)
  BookSource source;                 // what was compiled, for the paragraph pages
};

class PreviewBook {
 public:
  explicit PreviewBook(std::string folder) : folder_(std::move(folder)) {}

  // Compiles the folder.
  std::shared_ptr<PreviewBuild> Compile() const;
  // A build that differs from the last one (or goes with another site)
  // becomes the next generation and wakes every waiter. True when it did.
  bool Publish(std::shared_ptr<PreviewBuild> build);
  std::shared_ptr<const PreviewBuild> Current();
  // The current build once its generation is past `after`, or when `timeout`
  // passes or Stop is called first.
  std::shared_ptr<const PreviewBuild> WaitPast(uint64_t after, std::chrono::milliseconds timeout);
  void Stop();

 private:
  std::string folder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::shared_ptr<const PreviewBuild> current_ = std::make_shared<PreviewBuild>();
  bool stopping_ = false;
};

// N for a `:: N ...` header line, else -1.
int ParagraphHeaderNumber(const std::string& line);
// The paragraph that the line of a text file belongs to: the nearest `:: N`
// header at or above it. -1 when there is none or the file is not a text.
int ParagraphOfLine(const BookSource& source, const std::string& file, int line);
