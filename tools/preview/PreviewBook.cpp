// Compiling the previewed folder and handing the result to the server's
// threads: builds are shared read-only, the generation moves under a lock.
#include "tools/preview/PreviewBook.h"

#include <cctype>
#include <cstdlib>

#include "book/BookImageWrite.h"
#include "tools/bookc/BookCompiler.h"
#include "tools/bookc/Windows1252.h"

namespace {

// Gives one build in every case. A folder that cannot be read becomes a single fault with no file
// and paragraph -1, and `good` stays false unless the compiler reports the book as loaded.
std::shared_ptr<PreviewBuild> CompileFolder(const std::string& folder) {
  auto build = std::make_shared<PreviewBuild>();
  std::string error;
  if (!ReadBookFolder(folder, build->source, error)) {
    build->faults.push_back({"", 0, error, -1});
    return build;
  }
  const BookLoad load = CompileBookSource(build->source);
  if (load.status == LoadStatus::Loaded) {
    build->good = true;
    build->image = BookImageBytes(load.tables->book);
    build->title = Windows1252ToUtf8(std::string(load.tables->book.info.title));
    return build;
  }
  if (load.status == LoadStatus::Unreadable) build->faults.push_back({"", 0, load.error, -1});
  for (const BookFault& fault : load.faults) {
    build->faults.push_back(
        {fault.file, fault.line, fault.message, ParagraphOfLine(build->source, fault.file, fault.line)});
  }
  return build;
}

// The generation is left out: a fresh build still has 0 there when Publish compares it.
bool SameResult(const PreviewBuild& a, const PreviewBuild& b) {
  if (a.good != b.good || a.site != b.site || a.image != b.image || a.faults.size() != b.faults.size()) return false;
  for (size_t i = 0; i < a.faults.size(); ++i) {
    const PreviewFault &x = a.faults[i], &y = b.faults[i];
    if (x.file != y.file || x.line != y.line || x.message != y.message || x.paragraph != y.paragraph) return false;
  }
  return true;
}

}  // namespace

// ":: 12 Gate" and "::12" both give 12, ":: Gate" gives -1. A line shorter than two characters
// fails the comparison, so nothing is read past its end.
int ParagraphHeaderNumber(const std::string& line) {
  if (line.compare(0, 2, "::") != 0) return -1;
  size_t at = 2;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  // The cast matters: isdigit is undefined for a negative char, which a byte above 0x7F can be.
  if (at >= line.size() || !isdigit(static_cast<unsigned char>(line[at]))) return -1;
  return atoi(line.c_str() + at);
}

int ParagraphOfLine(const BookSource& source, const std::string& file, int line) {
  for (const SourceFile& text : source.texts) {
    if (text.name != file) continue;
    const std::vector<std::string> lines = SplitLines(text.text);
    for (int i = line < static_cast<int>(lines.size()) ? line : static_cast<int>(lines.size()); i >= 1; --i) {
      const int number = ParagraphHeaderNumber(lines[static_cast<size_t>(i - 1)]);
      if (number >= 0) return number;
    }
  }
  return -1;
}

std::shared_ptr<PreviewBuild> PreviewBook::Compile() const { return CompileFolder(folder_); }

bool PreviewBook::Publish(std::shared_ptr<PreviewBuild> build) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Generation 0 is the empty build that stands in before the first compile, so the first real
  // build is published whatever it holds.
  if (current_->generation > 0 && SameResult(*build, *current_)) return false;
  // Numbered before it becomes current, since readers use a published build without the lock.
  build->generation = current_->generation + 1;
  current_ = std::move(build);
  changed_.notify_all();
  return true;
}

std::shared_ptr<const PreviewBuild> PreviewBook::Current() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

std::shared_ptr<const PreviewBuild> PreviewBook::WaitPast(uint64_t after, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A waiter with `after` 4 returns at once when generation 5 is already current. After a timeout
  // the generation may be unchanged, so the caller has to compare it.
  changed_.wait_for(lock, timeout, [&] { return stopping_ || current_->generation > after; });
  return current_;
}

void PreviewBook::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Set under the mutex, so that a waiter between its test and its sleep cannot miss the wake-up.
  // It stays set, and later waits return at once.
  stopping_ = true;
  changed_.notify_all();
}
