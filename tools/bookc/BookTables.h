// A compiled book held in memory: the storage behind a `Book`. It is built
// once on the heap and never copied or moved, so the pointers inside `book`
// stay valid for its lifetime.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "book/BookData.h"
#include "tools/bookc/BookModel.h"
#include "tools/bookc/Chunks.h"

struct BookTables {
  Book book{};

  BookModel model;  // the texts that the pointers below point into
  ChunkTables chunkTables;
  WordChunk chunks[Limits::ChunkCount]{};
  std::vector<ItemRecord> items;
  std::vector<std::vector<const char*>> stateNames;
  std::vector<std::vector<uint16_t>> itemPictures;
  std::vector<const char*> sounds;
  std::vector<const char*> restartNames;
  std::vector<int16_t> restartParagraphs;

  BookTables() = default;
  BookTables(const BookTables&) = delete;
  BookTables& operator=(const BookTables&) = delete;
};

// Takes a checked model and its chunks and links the Book to them.
std::unique_ptr<BookTables> MakeBookTables(BookModel model, const ChunkTables& chunks);
