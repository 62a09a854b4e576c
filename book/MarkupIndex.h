// Where the markup characters stand in each paragraph's assembled text,
// listed the first time the paragraph is built and kept for every later
// build, so that the tokenizer goes from one to the next without scanning.
#pragma once
#include <cstdint>

#include "book/Limits.h"

// Forgets every list; UseBook calls it when the book changes.
void ResetMarkupIndex();

// For page `page`, whose assembled text is `text` (`length` characters): the
// places of its markup characters, ascending, then `length`, as
// TextScan::ListMarkup lists them. Valid until the next call.
const int16_t* ParagraphMarkup(int16_t page, const char* text, int32_t length);
