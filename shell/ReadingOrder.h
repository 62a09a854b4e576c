// The page in the order a screen reader reads it: the display list walked
// into lines of text, headings, pictures and controls, and each of them in
// words. The Windows reader's accessibility tree wraps it.
#pragma once
#include <cstdint>

#include "book/Limits.h"

enum class ReadingKind : uint8_t { Text, Heading, Picture, AnswerBox, Button };

struct ReadingItem {
  ReadingKind kind;
  int16_t first;  // the display-list entries first .. end - 1 hold the item
  int16_t end;
  uint16_t value;  // Picture: bitmap resource id; AnswerBox, Button: index in its table
};

struct ReadingOrder {
  ReadingItem items[Limits::DisplayListSize];
  int16_t count = 0;
};

// Walks the page's display list. Body text becomes one item per line as the
// markup breaks it (a line or paragraph break, a heading, a picture or a
// control ends it; bold and alignment changes do not), and lines of blanks
// only are left out. Headings, pictures, answer boxes and buttons are one
// item each, where the list has them.
void CollectReadingOrder(ReadingOrder& order);

// An item in words, NUL-terminated and cut to `size`; returns the length.
// Text and headings: the text with runs of blanks as one and none at the
// ends. A picture: its subject from the picture table (an icon-bar bitmap:
// that button's words). A button: its label, or the subject of a picture
// button's picture. An answer box and the check box: "" (the control itself
// says what it holds).
int32_t ReadingItemWords(const ReadingItem& item, char* out, int32_t size);

// The page's first heading in words ("" when it has none).
int32_t PageHeadingWords(char* out, int32_t size);

// The icon-bar button with this command id in words ("Help" for "?");
// nullptr for any other id.
const char* IconBarWords(uint16_t commandId);
