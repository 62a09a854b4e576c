// The paragraph store: turns a page number into the page's marked-up text.
#pragma once
#include <cstdint>
#include "book/Limits.h"

struct ParagraphsState {
  char pageText[Limits::PageTextSize];
};
extern ParagraphsState Paragraphs;

// The page text buffer, owned by the page build; it keeps its text between pages.
inline char (&PageText)[Limits::PageTextSize] = Paragraphs.pageText;

void ResetParagraphs();  // an empty page text, as at program start

bool IsSpecialPage(int16_t page);
// Fills `buffer` (Limits::PageTextSize bytes) with page `page`'s words, each
// followed by one space. Pages outside 1..713 and special pages are refused
// with an engine message and leave the buffer as it was. Returns the length
// of the text written, or -1 when none was.
int32_t AssembleParagraphText(int16_t page, char* buffer);
