// The shape of a compiled book: constant tables that the book compiler writes
// as C++ source (the reader) or fills in memory (the tessaly tool).
#pragma once
#include <cstdint>

struct ParagraphEntry {
  int16_t chunk;  // word chunk 0..7; SpecialChunk marks a special page
  int32_t first;  // index of the page's first word in the chunk's offsets
  int32_t end;    // one past the last word
};
constexpr int16_t SpecialChunk = -1;

struct WordChunk {
  const uint16_t* offsets;  // one per word occurrence: byte offset into pool
  int32_t offsetCount;
  const char* pool;  // distinct words, each NUL-terminated
  int32_t poolSize;
};

enum ItemKind : uint8_t { StateList = 0, Number = 1, PictureList = 2 };

// The constant part of an item; its two mutable bytes live in ItemStates.
struct ItemRecord {
  const char* name;
  ItemKind kind;
  int16_t count;  // StateList: states (0 = plain flag); PictureList: pictures; Number: largest + 1
  int16_t minimum;
  int16_t detail;             // paragraph of the item's detail page
  const char* const* states;  // StateList with states: count names
  const uint16_t* pictures;   // PictureList: count picture indexes
};

struct BookInfo {
  const char* title;
  const char* copyright;
  const char* language;
  const char* author;
  int16_t openingPicture;
  const char* extraCredits;
  int16_t bookPicture;
  const char* webSite;
  const char* contact;
  const char* support;
  // The names the readers and their packages go by (book.ini, or made from
  // the title by the book compiler): ASCII, at most Limits::BookNameChars.
  const char* windowClass;    // the Windows reader's window class, which also finds a running copy
  const char* stateFile;      // the state file's name in the reader's folder
  const char* programName;    // the Windows program, without ".exe"
  const char* packageName;    // the release zips: <packageName>-<version>-<kind>.zip
  const char* webStorageKey;  // the web reader's storage key, also a saved reading's file name
  const char* webLockKey;     // the web reader's one-tab lock
};

// width and height are nominal: half the bitmap's real size (the opening
// picture has a fixed size of its own). The reader lays a picture out from
// the loaded bitmap; the asset generator draws the bitmap at twice these, and
// the tessaly tool, which has no bitmaps, lays pictures out from them.
struct PictureEntry {
  uint16_t resourceId;
  uint16_t width;
  uint16_t height;
  const char* subject;  // what the picture shows, in words: its name for screen readers
};

// A whole book. The paragraph table always has Limits::ParagraphCount rows;
// the other tables may hold fewer rows than their fixed size in a test book,
// and every index from markup, items or a state file is checked against
// these counts before it is used.
struct Book {
  const ParagraphEntry* paragraphs;  // Limits::ParagraphCount rows, row i is page i + 1
  const WordChunk* chunks;           // Limits::ChunkCount
  const ItemRecord* items;
  int16_t itemCount;
  const PictureEntry* pictures;
  int16_t pictureCount;
  const char* const* sounds;  // WAVE resource names
  int16_t soundCount;
  const char* const* restartNames;   // text after a restart choice's button
  const int16_t* restartParagraphs;  // initial paragraph of each restart point
  int16_t restartCount;
  BookInfo info;
};

// The book every part of the reader reads. The program points it at the
// compiled-in book at start-up; tools and tests point it at their own.
extern const Book* TheBook;
void UseBook(const Book* book);
