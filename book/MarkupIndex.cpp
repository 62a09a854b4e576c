// The lists of where each paragraph's markup stands (see MarkupIndex.h).
#include "book/MarkupIndex.h"

#include "book/BookData.h"
#include "book/Media.h"
#include "platform/TextScan.h"

namespace {

// Room for the lists of every paragraph of a book several times the size of
// the shipped one; a paragraph that finds no room is listed at every build.
constexpr int32_t PlaceLimit = 65536;

// All zero until listed, so the table costs the program file nothing.
struct ListEntry {
  bool kept = false;
  int32_t start = 0;
  int32_t length = 0;  // the text's length it was listed for, and the row it came from
  int32_t chunk = 0;
  int32_t first = 0;
  int32_t end = 0;
};

struct MarkupIndexState {
  ListEntry lists[Limits::ParagraphCount] = {};
  int32_t used = 0;
};
MarkupIndexState Index;

int16_t Places[PlaceLimit];
int16_t Unkept[Limits::PageTextSize + 1];

}  // namespace

void ResetMarkupIndex() { Index = MarkupIndexState{}; }

const int16_t* ParagraphMarkup(int16_t page, const char* text, int32_t length) {
  if (page < 1 || page > Limits::ParagraphCount || length < 0 || length >= Limits::PageTextSize) {
    TextScan::ListMarkup(text, length < Limits::PageTextSize ? length : Limits::PageTextSize - 1, Unkept);
    return Unkept;
  }
  ListEntry& entry = Index.lists[page - 1];
  const ParagraphEntry& row = TheBook->paragraphs[page - 1];
  // A list is kept only for the text it was made from.
  if (entry.kept && entry.length == length && entry.chunk == row.chunk && entry.first == row.first &&
      entry.end == row.end) {
    return Places + entry.start;
  }
  if (Index.used + length + 1 > PlaceLimit) {
    TextScan::ListMarkup(text, length, Unkept);
    return Unkept;
  }
  int16_t* const list = Places + Index.used;
  const int32_t count = TextScan::ListMarkup(text, length, list);
  entry = ListEntry{true, Index.used, length, row.chunk, row.first, row.end};
  Index.used += count + 1;
  return list;
}
