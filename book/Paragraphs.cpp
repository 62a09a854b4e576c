// Paragraph store: assembling a page's text from its word chunk.
#include "book/Paragraphs.h"

#include <cstring>

#include "book/BookData.h"
#include "page/DisplayList.h"

char PageText[Limits::PageTextSize];

static bool PageInRange(int16_t page) { return page >= 1 && page <= Limits::ParagraphCount; }

bool IsSpecialPage(int16_t page) {
  return PageInRange(page) && TheBook->paragraphs[page - 1].chunk == SpecialChunk;
}

void AssembleParagraphText(int16_t page, char* buffer) {
  if (!PageInRange(page) || IsSpecialPage(page)) {
    ShowEngineMessageNumber("Paragraph %d does not exist", page);
    return;
  }
  const ParagraphEntry& row = TheBook->paragraphs[page - 1];
  buffer[0] = '\0';
  if (row.first >= row.end) return;
  if (row.chunk < 0 || row.chunk >= Limits::ChunkCount) return;
  const WordChunk& chunk = TheBook->chunks[row.chunk];
  const int32_t words = row.end - row.first;
  int32_t length = 0;
  bool full = false;
  for (int32_t i = row.first; i < row.end; ++i) {
    if (i < 0 || i >= chunk.offsetCount || chunk.offsets[i] >= chunk.poolSize) break;
    const char* word = chunk.pool + chunk.offsets[i];
    const size_t room = static_cast<size_t>(chunk.poolSize - chunk.offsets[i]);
    const int32_t wordLength = static_cast<int32_t>(strnlen(word, room));
    // The text keeps every word up to the first that does not fit; that word
    // and every later one are reported with the page's word count.
    if (full || length + wordLength + 1 >= Limits::PageTextSize) {
      full = true;
      ShowEngineMessageNumber("%d is Too many words", static_cast<int>(words));
      continue;
    }
    memcpy(buffer + length, word, static_cast<size_t>(wordLength));
    length += wordLength;
    buffer[length++] = ' ';
    buffer[length] = '\0';
  }
}
