// Test fixture for the engine: a fresh reader state, the test book and the
// recording platform, plus a readable dump of the display list.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/FakePlatform.h"
#include "tests/fakes/TestBook.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds a page from `markup` exactly as written: the previous page's
  // controls and display list go, then the tokenizer runs.
  void Tokenize(const std::string& markup);
  // The display list as `Kind "text"` / `Kind value` entries joined by " | ".
  static std::string Dump();
  static void SetNumber(int item, int value);
  static void SetState(int item, int carried, int state);

  FakePlatform fake;
  TestBook book;
};
