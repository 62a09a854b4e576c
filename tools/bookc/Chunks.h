// Grouping the pages into the word chunks of the paragraph store: each
// chunk's pages share its offset array, and its pool holds each distinct
// word once, in the order of first use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

struct ChunkTables {
  ParagraphEntry rows[Limits::ParagraphCount];
  std::vector<uint16_t> offsets[Limits::ChunkCount];
  std::string pools[Limits::ChunkCount];  // words, each with its NUL
};

// Spreads the pages over the chunks, keeping every pool below `poolLimit`
// bytes; reports a fault and returns false when the words do not fit.
bool BuildChunks(const std::vector<PageSource>& pages, ChunkTables& chunks, FaultList& faults,
                 size_t poolLimit = Limits::PoolLimit);
