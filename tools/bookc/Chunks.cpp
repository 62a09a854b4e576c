// Chunk grouping: pages go to chunks in paragraph order, about an eighth of
// the book's words to each; if that overfills a pool, the pages are packed
// as tightly as the pools allow instead.
#include "tools/bookc/Chunks.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// The chunk of each page with words, or false with the page that did not fit.
bool AssignChunks(const std::vector<PageSource>& pages, const std::vector<size_t>& order, size_t wordsPerChunk,
                  size_t poolLimit, std::vector<int>& chunkOf, size_t& failedPage, size_t& failedPool) {
  // Pages missing from `order` keep chunk 0 here, but the caller only looks up pages that are in
  // it.
  chunkOf.assign(pages.size(), 0);
  int chunk = 0;
  size_t words = 0, pool = 0;
  std::unordered_set<std::string> known;
  for (size_t number : order) {
    const PageSource& page = pages[number];
    // Pool bytes this page would add to the current chunk: each new word once, plus its NUL. With
    // "the" already known, a page "the cat the cat" adds 4 bytes.
    auto added = [&]() {
      size_t bytes = 0;
      std::unordered_set<std::string> fresh;
      for (const std::string& word : page.words) {
        if (known.count(word) == 0 && fresh.insert(word).second) bytes += word.size() + 1;
      }
      return bytes;
    };
    size_t bytes = added();
    const bool full = words + page.words.size() > wordsPerChunk || pool + bytes >= poolLimit;
    // A chunk must hold words before it is closed, so none is left empty by an oversized page. The
    // last chunk is never closed and takes all that remains, even past its share.
    if (words > 0 && full && chunk + 1 < Limits::ChunkCount) {
      ++chunk;
      words = 0;
      pool = 0;
      known.clear();
      // Counted again because the new chunk knows no words yet, so the page may cost more here.
      bytes = added();
    }
    if (pool + bytes >= poolLimit) {
      failedPage = number;
      failedPool = pool + bytes;
      return false;
    }
    for (const std::string& word : page.words) known.insert(word);
    words += page.words.size();
    pool += bytes;
    chunkOf[number] = chunk;
  }
  return true;
}

}  // namespace

bool BuildChunks(const std::vector<PageSource>& pages, ChunkTables& chunks, FaultList& faults, size_t poolLimit) {
  if (poolLimit > static_cast<size_t>(Limits::PoolLimit)) poolLimit = Limits::PoolLimit;  // 16-bit offsets
  std::vector<size_t> order;
  size_t total = 0;
  for (size_t i = 0; i < pages.size() && i < static_cast<size_t>(Limits::ParagraphCount); ++i) {
    chunks.rows[i] = ParagraphEntry{0, 0, 0};
    if (pages[i].special) chunks.rows[i].chunk = SpecialChunk;
    if (pages[i].special || pages[i].words.empty()) continue;
    order.push_back(i);
    total += pages[i].words.size();
  }
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    chunks.offsets[c].clear();
    chunks.pools[c].clear();
  }
  std::vector<int> chunkOf;
  size_t failedPage = 0, failedPool = 0;
  // Rounded up, so the shares together cover the whole book: 20 words over 8 chunks give 3 each.
  const size_t share = (total + Limits::ChunkCount - 1) / Limits::ChunkCount;
  // The second try uses the whole total as the share, which no chunk can exceed, so only a full
  // pool starts a new chunk.
  if (!AssignChunks(pages, order, share, poolLimit, chunkOf, failedPage, failedPool) &&
      !AssignChunks(pages, order, total, poolLimit, chunkOf, failedPage, failedPool)) {
    AddFault(faults, pages[failedPage].file, pages[failedPage].line,
             "the book's words overflow the word chunks: a pool would reach " + std::to_string(failedPool) +
                 " bytes at paragraph " + std::to_string(failedPage) + " (a pool stays below " +
                 std::to_string(poolLimit) + ")");
    return false;
  }
  // One map per chunk, since an offset counts from the start of that chunk's own pool.
  std::unordered_map<std::string, uint16_t> offsetOf[Limits::ChunkCount];
  for (size_t number : order) {
    const int c = chunkOf[number];
    std::vector<uint16_t>& offsets = chunks.offsets[c];
    std::string& pool = chunks.pools[c];
    ParagraphEntry& row = chunks.rows[number];
    row.chunk = static_cast<int16_t>(c);
    row.first = static_cast<int32_t>(offsets.size());
    for (const std::string& word : pages[number].words) {
      auto found = offsetOf[c].find(word);
      if (found == offsetOf[c].end()) {
        // The pool's size before the word is appended is where the word starts. A chunk of "the
        // cat the" gets offsets 0, 4, 0 and the pool the, NUL, cat, NUL.
        found = offsetOf[c].emplace(word, static_cast<uint16_t>(pool.size())).first;
        pool += word;
        pool += '\0';
      }
      offsets.push_back(found->second);
    }
    // One past the page's last offset, so a page's word count is `end` minus `first`.
    row.end = static_cast<int32_t>(offsets.size());
  }
  return true;
}
