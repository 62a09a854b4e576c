// The one pass over a page's marked-up text: words go to the display list,
// commands are gathered and run, blocks are shown or passed over.
#pragma once
#include <cstdint>
#include "book/Limits.h"

enum TokenizerState : int32_t {
  InWord = 0, InCommand = 1, SkipBlock = 2, BetweenWords = 3, BeforeBlock = 4,
};

extern TokenizerState TokenState;
extern char WordBuffer[Limits::WordBufferChars + 1];
extern int16_t WordLength;
extern char CommandBuffer[Limits::CommandBufferChars + 1];
extern int16_t CommandLength;
extern int16_t CommandCursor;
extern uint8_t HeadingMode;
extern int16_t SkipCount;
extern uint8_t LastResult;

void ResetTokenizer();  // the values at program start
void TokenizeParagraph(const char* text);
void FlushWordBuffer();
void FlushLongWordBuffer();
void FlushHeading();
// Appends text to the WordBuffer as far as it fits; with `report`, a run of
// 300 characters or more is reported (printed items, restart choices).
void AppendToWordBuffer(const char* text, bool report);

// Command readers over the CommandBuffer at CommandCursor.
int16_t ReadNumber();
void SkipPast(char c);
void SkipSpace();
inline char CursorChar() {
  return CommandCursor >= 0 && CommandCursor < CommandLength ? CommandBuffer[CommandCursor] : '\0';
}
inline bool AtCommandEnd() { return CursorChar() == '\0'; }
