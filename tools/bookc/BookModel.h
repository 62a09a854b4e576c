// The compiler's model of a book between reading and output: the tables with
// their texts already in Windows-1252, and the pages cut into words. Lines
// are kept so that later checks can name the source of a fault.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/BookData.h"
#include "book/Limits.h"

struct ItemSource {
  int line = 0;       // row in items.tsv
  bool valid = true;  // false when the row itself has faults; its rules are not checked then
  std::string name;
  ItemKind kind = StateList;
  int32_t count = 0;
  int32_t minimum = 0;
  int32_t detail = 0;
  std::vector<std::string> states;  // StateList
  std::vector<int32_t> pictures;    // PictureList
};

struct RestartSource {
  int line = 0;
  bool valid = true;
  std::string name;
  int32_t paragraph = 0;
};

// The names of BookInfo's last six fields, as book.ini gives them or as they
// are made from the title.
struct BookNames {
  std::string windowClass, stateFile, programName, packageName, webStorageKey, webLockKey;
};
constexpr int BookNameKeyCount = 6;

struct InfoSource {
  std::string title, copyright, language, author, extraCredits, webSite, contact, support;
  int32_t openingPicture = 0, bookPicture = 0;
  int openingLine = 0, bookLine = 0;  // where the picture indexes stand; 0 when unread
  BookNames names;
  int nameLines[BookNameKeyCount] = {};  // where each name stands in book.ini; 0 when made from the title
};

struct PageSource {
  bool written = false;
  bool special = false;
  std::string file;  // where its header stands
  int line = 0;
  std::vector<std::string> words;
  std::vector<int> wordLines;  // source line of each word
};

struct BookModel {
  InfoSource info;
  std::vector<ItemSource> items;
  std::vector<PictureEntry> pictures;
  std::vector<std::string> pictureSubjects;  // one per picture
  std::vector<std::string> sounds;
  std::vector<RestartSource> restarts;
  std::vector<PageSource> pages = std::vector<PageSource>(Limits::ParagraphCount);
};
