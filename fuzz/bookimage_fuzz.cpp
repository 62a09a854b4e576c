// Fuzzes the book image loader. Each input is loaded as it is, which mostly
// meets the checksum, and again with its checksum written anew, so that the
// checks behind it are reached. A book that loads must have a sound
// paragraph store, must write as an image that loads again, and every page
// of it must build in the reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "book/BookImage.h"
#include "book/BookImageWrite.h"
#include "headless/HeadlessReader.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckLoaded(const Book& book) {
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    if (row.chunk == SpecialChunk) continue;
    Check(row.chunk >= 0 && row.chunk < Limits::ChunkCount);
    const WordChunk& chunk = book.chunks[row.chunk];
    Check(row.first >= 0 && row.first <= row.end && row.end <= chunk.offsetCount);
    for (int32_t i = row.first; i < row.end; ++i) Check(chunk.offsets[i] < chunk.poolSize);
  }
  std::vector<unsigned char> again = BookImageBytes(book);
  static ImageBook reloaded;
  char reason[BookImageReasonSize];
  Check(LoadBookImage(again.data(), again.size(), reloaded, reason));

  static HeadlessPlatform platform;
  platform.Reset();
  platform.recording = false;
  StartHeadlessReader(platform, &book);
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    if (row.chunk != SpecialChunk && row.first < row.end) OpenPage(static_cast<int16_t>(p + 1));
  }
}

void Load(const unsigned char* data, size_t size) {
  static ImageBook book;
  char reason[BookImageReasonSize];
  if (LoadBookImage(data, size, book, reason)) {
    CheckLoaded(book.book);
  } else {
    Check(reason[0] != '\0' && strlen(reason) < sizeof reason);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Load(data, size);
  std::vector<unsigned char> sealed(data, data + size);
  SealBookImage(sealed);
  Load(sealed.data(), sealed.size());
  return 0;
}
