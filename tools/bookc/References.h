// References into the book's tables (items, pictures, sounds, restart points,
// paragraphs), checked against the rows the book fills, with their faults.
#pragma once
#include <cstdint>
#include <string>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

struct Where {
  const std::string& file;
  int line;
  std::string prefix = "";  // put before the message, such as the command "<M>: "
};

// Each returns true when the reference is sound and reports it otherwise.
bool CheckItemIndex(const BookModel& model, int64_t item, const Where& where, FaultList& faults);
bool CheckPictureIndex(const BookModel& model, int64_t picture, const Where& where, FaultList& faults);
bool CheckSoundIndex(const BookModel& model, int64_t sound, const Where& where, FaultList& faults);
bool CheckRestartIndex(const BookModel& model, int64_t point, const Where& where, FaultList& faults);
// A paragraph that the reader may go to: 0 to 712 and not a special page.
bool CheckTarget(const BookModel& model, int64_t paragraph, const Where& where, FaultList& faults);

// Paragraph 1, where the story begins, and the menu's pages 2 to 6 must be
// written; a fault names `file` (the first text file), line 1.
void CheckFixedPages(const BookModel& model, const std::string& file, FaultList& faults);

// The references of the tables themselves: item rows, restart points and
// the picture indexes of book.ini.
void CheckTableReferences(const BookModel& model, FaultList& faults);
