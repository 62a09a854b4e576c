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
  DisplayKind kind;  // Text, BoldOn, BoldOff, Tab, Picture, AnswerBox or Button
  int32_t value;     // Text: characters; Picture: resource id; controls: table index
  int32_t width;     // pixels on the line (0 for BoldOn and BoldOff)
  const char* text;  // Text: its characters in LineTextPool
};

// How far the pending line and its text pool are filled.
struct PendingFill {
  int16_t count = 0;
  int16_t poolUsed = 0;
};

struct LayoutState {
  int32_t lineBold = 0;      // bold state while the pending line is drawn
  int32_t repaintAgain = 0;  // one more full paint is wanted after this one
  PendingEntry pendingLine[Limits::PendingLineSize];
  char lineTextPool[Limits::LineTextPoolSize];
  PendingFill pending;
  char lineBuffer[Limits::LineBufferSize];
};
extern LayoutState PageLayout;

inline int32_t& LineBold = PageLayout.lineBold;
inline int32_t& RepaintAgain = PageLayout.repaintAgain;
inline PendingEntry (&PendingLine)[Limits::PendingLineSize] = PageLayout.pendingLine;
inline int16_t& PendingCount = PageLayout.pending.count;
inline char (&LineTextPool)[Limits::LineTextPoolSize] = PageLayout.lineTextPool;
inline int16_t& LineTextPoolUsed = PageLayout.pending.poolUsed;
inline char (&LineBuffer)[Limits::LineBufferSize] = PageLayout.lineBuffer;

// The layout state at program start (tools and tests that start afresh).
void ResetLayout();
// Drops the pending line and its text (after it is drawn, or for a new page).
void EmptyPendingLine();
// Lays out the whole display list on `surface`, starting at DrawingOffset.
void LayOutPage(Surface& surface, const PixelRect& client);
// Draws the pending line at LineTop and empties it; LineTop and LineHeight stay.
void FlushLine(Surface& surface);
