// The one pass over a page's marked-up text: words go to the display list,
// commands are gathered and run, blocks are shown or passed over.
#pragma once
#include <cstdint>
#include "book/Limits.h"

enum TokenizerState : int32_t {
  InWord = 0,
  InCommand = 1,
  SkipBlock = 2,
  BetweenWords = 3,
  BeforeBlock = 4,
};

struct TokenPassState {
  TokenizerState tokenState = BetweenWords;
  char wordBuffer[Limits::WordBufferChars + 1];
  int16_t wordLength = 0;
  char commandBuffer[Limits::CommandBufferChars + 1];
  // The command being run, when it stands whole in the page text (one run
  // from '<' to '>', short enough for the buffer): read there, not copied.
  // nullptr: it is in the command buffer.
  const char* commandInText = nullptr;
  int16_t commandLength = 0;
  int16_t commandCursor = 0;
  uint8_t headingMode = 0;
  int16_t skipCount = 0;
  uint8_t lastResult = 0;
  int16_t markup[Limits::PageTextSize + 1] = {};  // where a text given alone has its markup
};
extern TokenPassState TokenPass;

inline TokenizerState& TokenState = TokenPass.tokenState;
inline char (&WordBuffer)[Limits::WordBufferChars + 1] = TokenPass.wordBuffer;
inline int16_t& WordLength = TokenPass.wordLength;
inline char (&CommandBuffer)[Limits::CommandBufferChars + 1] = TokenPass.commandBuffer;
inline int16_t& CommandLength = TokenPass.commandLength;
// The text of the command being run: CommandLength characters, its letter first.
inline const char* CommandText() { return TokenPass.commandInText ? TokenPass.commandInText : TokenPass.commandBuffer; }
inline int16_t& CommandCursor = TokenPass.commandCursor;
inline uint8_t& HeadingMode = TokenPass.headingMode;
inline int16_t& SkipCount = TokenPass.skipCount;
inline uint8_t& LastResult = TokenPass.lastResult;

void ResetTokenizer();  // the values at program start
void TokenizeParagraph(const char* text);
// `length` is strlen(text), at most Limits::PageTextSize - 1 (a longer text
// is read that far).
void TokenizeParagraph(const char* text, int32_t length);
// The same with `markup` listing where the text's markup characters stand,
// as TextScan::ListMarkup lists them.
void TokenizeParagraph(const char* text, int32_t length, const int16_t* markup);
void FlushWordBuffer();
void FlushLongWordBuffer();
void FlushHeading();
// Appends text to the WordBuffer as far as it fits; with `report`, a run of
// 300 characters or more is reported (printed items, restart choices).
void AppendToWordBuffer(const char* text, bool report);
