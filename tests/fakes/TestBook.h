// A small book built in memory for engine tests: a fixed item, picture,
// sound and restart table, and pages set by the test.
#pragma once
#include <string>
#include <vector>

#include "book/BookData.h"

struct TestItem {
  std::string name;
  ItemKind kind;
  int16_t count, minimum, detail;
  std::vector<std::string> states;
  std::vector<uint16_t> pictures;
};

class TestBook {
 public:
  TestBook();
  // Words are cut at spaces, except that a quoted string inside <...> stays one word.
  void SetPage(int page, const std::string& text);
  void SetSpecial(int page);
  // Builds the tables and makes this the book the reader reads.
  void Use();

  std::vector<TestItem> items;
  std::vector<PictureEntry> pictures;
  std::vector<std::string> sounds;
  std::vector<std::string> restartNames;
  std::vector<int16_t> restartParagraphs;

 private:
  std::vector<std::vector<std::string>> pages_;  // index = page - 1
  std::vector<bool> special_;
  // Storage behind the Book's pointers.
  std::vector<ParagraphEntry> rows_;
  std::vector<uint16_t> offsets_;
  std::string pool_;
  std::vector<WordChunk> chunks_;
  std::vector<ItemRecord> records_;
  std::vector<std::vector<const char*>> stateNames_;
  std::vector<const char*> soundNames_, restartNamePointers_;
  Book book_;
};

std::vector<std::string> SplitPageWords(const std::string& text);
