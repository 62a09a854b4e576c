// The C++ that tessaly writes for the tiny fixture book, compiled into this
// program, holds the same tables as the same folder loaded in memory.
#include <gtest/gtest.h>

#include "book/CompiledInBook.h"
#include "tests/bookc/BookChecks.h"
#include "tools/bookc/BookCompiler.h"

TEST(BookcGenerated, MatchesTheBookLoadedInMemory) {
  const BookLoad load = LoadBookFolder(std::string(TSY_TEST_BOOKS) + "/tiny");
  ASSERT_EQ(load.status, LoadStatus::Loaded);
  EXPECT_EQ(BookDifference(CompiledInBook, load.tables->book), "");
  EXPECT_EQ(ChunkPropertyProblems(CompiledInBook), "");
}
