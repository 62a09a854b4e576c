// Page layout and painting: every paint breaks the display list into lines,
// draws text and pictures, and moves the page's controls into the text flow;
// a paint with RebuildPending set first builds the page afresh.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "page/DisplayList.h"
#include "platform/Surface.h"

// One item on the current line that is not drawn yet.
struct PendingEntry {
  DisplayKind kind;   // Text, BoldOn, BoldOff, Tab, Picture, AnswerBox or Button
  int32_t value;      // Text: characters; Picture: resource id; controls: table index
  int32_t width;      // pixels on the line (0 for BoldOn and BoldOff)
  const char* text;   // Text: its characters in LineTextPool
};

extern int32_t LineBold;      // bold state while the pending line is drawn
extern int32_t RepaintAgain;  // one more full paint is wanted after this one
extern PendingEntry PendingLine[Limits::PendingLineSize];
extern int16_t PendingCount;
extern char LineTextPool[Limits::LineTextPoolSize];
extern int16_t LineTextPoolUsed;
extern char LineBuffer[Limits::LineBufferSize];

// The layout state at program start (tools and tests that start afresh).
void ResetLayout();
// Lays out the whole display list on `surface`, starting at DrawingOffset.
void LayOutPage(Surface& surface, const PixelRect& client);
// Draws the pending line at LineTop and empties it; LineTop and LineHeight stay.
void FlushLine(Surface& surface);
