// Picture and sound lookups, and the book the reader reads.
#include "book/Media.h"

#include "book/BookData.h"
#include "book/Limits.h"
#include "book/MarkupIndex.h"
#include "book/WordIndex.h"

// Picture and sound lookups check their index first, and the checks read TheBook without a null
// test, so UseBook must come before them.
const Book* TheBook = nullptr;

void UseBook(const Book* book) {
  TheBook = book;
  IndexBookWords(book);
  // Markup lists are kept by page number, so the old book's would otherwise answer for the new
  // one's pages.
  ResetMarkupIndex();
}

bool IsPicture(int32_t picture) {
  return picture >= 0 && picture < TheBook->pictureCount && picture < Limits::PictureCount;
}

bool IsSound(int32_t sound) { return sound >= 0 && sound < TheBook->soundCount && sound < Limits::SoundCount; }

uint16_t PictureResourceId(int32_t picture) { return IsPicture(picture) ? TheBook->pictures[picture].resourceId : 0; }

const char* PictureSubject(uint16_t resourceId) {
  for (int32_t picture = 0; IsPicture(picture); ++picture) {
    const PictureEntry& entry = TheBook->pictures[picture];
    // The first matching row wins; id 0 matches none.
    if (entry.resourceId == resourceId && resourceId != 0) return entry.subject;
  }
  return nullptr;
}

const char* SoundName(int32_t sound) { return IsSound(sound) ? TheBook->sounds[sound] : nullptr; }
