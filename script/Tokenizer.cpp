// The tokenizer: one pass over a page's text, character by character.
#include "script/Tokenizer.h"

#include <cstring>

#include "page/DisplayList.h"
#include "script/Choices.h"
#include "script/Commands.h"
#include "script/Conditions.h"

TokenizerState TokenState = BetweenWords;
char WordBuffer[Limits::WordBufferChars + 1];
int16_t WordLength = 0;
char CommandBuffer[Limits::CommandBufferChars + 1];
int16_t CommandLength = 0;
int16_t CommandCursor = 0;
uint8_t HeadingMode = 0;
int16_t SkipCount = 0;
uint8_t LastResult = 0;

void ResetTokenizer() {
  TokenState = BetweenWords;
  WordBuffer[0] = '\0';
  WordLength = 0;
  CommandBuffer[0] = '\0';
  CommandLength = 0;
  CommandCursor = 0;
  HeadingMode = 0;
  SkipCount = 0;
  LastResult = 0;
}

static void EmptyWordBuffer() {
  WordLength = 0;
  WordBuffer[0] = '\0';
}

// A run that reaches the buffer's size keeps its first 300 characters; every
// further character is dropped and reported.
static void StoreWordCharacter(char c) {
  if (WordLength < Limits::WordBufferChars) {
    WordBuffer[WordLength++] = c;
    WordBuffer[WordLength] = '\0';
  }
  if (WordLength >= Limits::WordBufferChars) {
    ShowEngineMessageNumber("%d is Too many letters in word", WordLength);
  }
}

static void StoreCommandCharacter(char c) {
  if (CommandLength < Limits::CommandBufferChars) {
    CommandBuffer[CommandLength++] = c;
    CommandBuffer[CommandLength] = '\0';
  }
  if (CommandLength >= Limits::CommandBufferChars) {
    ShowEngineMessageNumber("%d is Too many letters in command", CommandLength);
  }
}

void FlushWordBuffer() {
  if (WordLength > 0) AppendWordBuffer(WordBuffer);
  EmptyWordBuffer();
}

void FlushLongWordBuffer() {
  if (strlen(WordBuffer) > 150) {
    WordLength = static_cast<int16_t>(WordLength - AppendWordBuffer(WordBuffer));
  }
}

void FlushHeading() {
  AppendHeading(WordBuffer);
  EmptyWordBuffer();
}

void AppendToWordBuffer(const char* text, bool report) {
  size_t length = strlen(WordBuffer);
  for (; *text != '\0' && length < static_cast<size_t>(Limits::WordBufferChars); ++text) {
    WordBuffer[length++] = *text;
  }
  WordBuffer[length] = '\0';
  WordLength = static_cast<int16_t>(length);
  if (report && (length >= static_cast<size_t>(Limits::WordBufferChars) || *text != '\0')) {
    // Text beyond the buffer's end is dropped; the report names the length reached.
    ShowEngineMessageNumber("%d is Too many letters in word", static_cast<int>(length + strlen(text)));
  }
}

void TokenizeParagraph(const char* text) {
  ChoiceCount = 0;
  EmptyWordBuffer();
  int32_t position = 0;
  BranchTaken = 1;
  TokenState = BetweenWords;
  const int32_t length = static_cast<int32_t>(strlen(text));
  while (position < length) {
    const char c = text[position++];
    switch (c) {
      case '<':
        if (TokenState == SkipBlock) break;
        if (!HeadingMode) FlushWordBuffer();
        CommandLength = 0;
        CommandBuffer[0] = '\0';
        TokenState = InCommand;
        break;
      case '>':
        if (TokenState != InCommand) break;
        LastResult = ExecuteCommand();
        TokenState = IsConditional ? BeforeBlock : BetweenWords;
        break;
      case '{':
        if (TokenState == BeforeBlock) {
          if (LastResult) {
            TokenState = BetweenWords;
          } else {
            // A count that jumps past the end, or backwards, ends the pass.
            if (SkipCount < 0 || position + SkipCount > length) return;
            position += SkipCount;
            TokenState = SkipBlock;
          }
        }
        SkipCount = 0;
        break;
      case '}':
        TokenState = BetweenWords;
        break;
      default:
        switch (TokenState) {
          case InWord:
            StoreWordCharacter(c);
            if (c == ' ' && !HeadingMode) FlushLongWordBuffer();
            break;
          case InCommand:
            StoreCommandCharacter(c);
            break;
          case SkipBlock:
            break;
          case BetweenWords:
            if (c == ' ') break;
            StoreWordCharacter(c);
            TokenState = InWord;
            break;
          case BeforeBlock:
            if (c >= '0' && c <= '9') SkipCount = static_cast<int16_t>(SkipCount * 10 + (c - '0'));
            break;
        }
        break;
    }
  }
}

char CursorChar() {
  return CommandCursor >= 0 && CommandCursor < CommandLength ? CommandBuffer[CommandCursor] : '\0';
}

bool AtCommandEnd() { return CursorChar() == '\0'; }

int16_t ReadNumber() {
  int32_t value = 0;
  bool negative = false;
  for (;;) {
    const char c = CursorChar();
    if (c >= '0' && c <= '9') {
      value = (value * 10 + (c - '0')) & 0xFFFF;  // 16-bit arithmetic; wraps like the counters
    } else if (c == '-') {
      negative = true;
    } else if (c != '+') {
      break;
    }
    ++CommandCursor;
  }
  const int16_t result = static_cast<int16_t>(value);
  return negative ? static_cast<int16_t>(-result) : result;
}

void SkipPast(char c) {
  while (!AtCommandEnd()) {
    if (CommandBuffer[CommandCursor++] == c) return;
  }
}

void SkipSpace() {
  if (CursorChar() == ' ') ++CommandCursor;
}
