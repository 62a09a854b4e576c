// The display list a page is built into and its text pool.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "platform/EngineMessage.h"

enum DisplayKind : int32_t {
  Text = 1,
  AlignLeft = 2,
  AlignCenter = 3,
  AlignRight = 4,
  BoldOn = 5,
  BoldOff = 6,
  ParagraphBreak = 8,
  LineBreak = 9,
  Tab = 10,
  Heading = 12,
  Picture = 13,
  AnswerBox = 14,
  Button = 15,
};

struct DisplayItem {
  DisplayKind kind;
  uint16_t value;    // Picture: bitmap resource id; AnswerBox, Button: control index
  uint8_t flag;      // Picture: 1 = inline, the line goes on after it
  const char* text;  // Text, Heading: NUL-terminated, inside the page text pool
};

// How far the list and its pool are filled: emptied for every page.
struct DisplayFill {
  int16_t count = 0;
  int16_t poolUsed = 0;
  bool poolOverflowed = false;        // set once the pool has overflowed on this page
  bool listOverflowReported = false;  // set once the full list was reported on this page
};

struct DisplayListState {
  DisplayItem items[Limits::DisplayListSize];
  char pool[Limits::PagePoolSize];
  DisplayFill fill;
  int32_t composeBold = 0;  // bold state that buttons are created with
};
extern DisplayListState PageDisplay;

inline DisplayItem (&DisplayList)[Limits::DisplayListSize] = PageDisplay.items;
inline int16_t& DisplayCount = PageDisplay.fill.count;
inline char (&PageTextPool)[Limits::PagePoolSize] = PageDisplay.pool;
inline int16_t& PagePoolUsed = PageDisplay.fill.poolUsed;
inline int32_t& ComposeBold = PageDisplay.composeBold;

const char* DisplayKindName(DisplayKind kind);

void ResetDisplayListState();  // the values at program start
void ResetDisplayList();       // empties the list and the pool for a new page
void AppendText(const char* text);
// `length` characters of `text`, none of them NUL, as AppendText appends them.
void AppendTextRun(const char* text, int32_t length);
// Whether a text of `length` characters would find room in the page's pool.
bool TextRunFits(int32_t length);
int32_t AppendWordBuffer(char* buffer);  // appends and empties; returns the length it had
void AppendHeading(const char* text);
void AppendLineBreak();
void AppendParagraphBreak();
void AppendBoldOn();
void AppendBoldOff();
void AppendTab();
// The markup's codes 0 left, 1 centre, 2 right: the entries' order from AlignLeft.
void AppendAlignment(int16_t alignment);
void AppendPicture(int16_t picture, uint8_t inlineFlag);
void AppendBitmap(uint16_t resourceId);
void AppendControl(DisplayKind kind, int16_t index);  // AnswerBox or Button entries of new controls
// True when no entry is left; says so once per page. A control is created
// only with room for its entry, or the layout could never place it.
bool DisplayListFull();
