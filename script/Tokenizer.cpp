// The tokenizer: one pass over a page's text, character by character.
#include "script/Tokenizer.h"

#include <cstring>

#include "page/DisplayList.h"
#include "platform/TextScan.h"
#include "script/Choices.h"
#include "script/Commands.h"
#include "script/Conditions.h"

TokenPassState TokenPass;

void ResetTokenizer() { TokenPass = TokenPassState{}; }

static void EmptyWordBuffer() {
  WordLength = 0;
  WordBuffer[0] = '\0';
}

void FlushWordBuffer() {
  // WordLength is the buffer's length: every store into it keeps it so.
  if (WordLength > 0) AppendTextRun(WordBuffer, WordLength);
  EmptyWordBuffer();
}

void FlushLongWordBuffer() {
  if (WordLength > Limits::WordFlushChars) {  // WordLength is the text's length here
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

// Stores a run of characters into a buffer of `limit` characters as if one
// by one: what does not fit is dropped, and every character stored at or past
// the limit brings the report.
static void StoreRun(char* buffer, int16_t& length, int32_t limit, const char* report, const char* run, int32_t count) {
  const int32_t room = limit - length;
  const int32_t fit = count < room ? count : room;
  memcpy(buffer + length, run, static_cast<size_t>(fit));
  const int32_t before = length;
  length = static_cast<int16_t>(length + fit);
  buffer[length] = '\0';
  // Characters after which the length is at the limit or more: from the one that reaches it.
  const int32_t reaching = limit - before - 1;
  for (int32_t i = reaching > 0 ? reaching : 0; i < count; ++i) ShowEngineMessageNumber(report, length);
}

static void StoreWordRun(const char* run, int32_t count) {
  StoreRun(WordBuffer, WordLength, Limits::WordBufferChars, "%d is Too many letters in word", run, count);
}

static void StoreCommandRun(const char* run, int32_t count) {
  StoreRun(CommandBuffer, CommandLength, Limits::CommandBufferChars, "%d is Too many letters in command", run, count);
}

// A run longer than the flush length into an empty buffer: the pieces that
// the flushes would emit one by one go to the display list at once, and what
// is left after the last flush to the buffer. That is the same only while no
// piece would overflow the buffer and the page's pool holds them all; false,
// with nothing done, when it is not.
static bool GatherLongRun(const char* text, int32_t position, int32_t end) {
  int32_t piece = position;  // where the text after the last flush begins
  while (end - piece > Limits::WordFlushChars) {
    const int32_t from = piece + Limits::WordFlushChars;
    const void* space = memchr(text + from, ' ', static_cast<size_t>(end - from));
    if (space == nullptr) break;
    const int32_t through = static_cast<int32_t>(static_cast<const char*>(space) - text) + 1;
    if (through - piece >= Limits::WordBufferChars) return false;
    piece = through;
  }
  if (end - piece >= Limits::WordBufferChars) return false;
  if (piece > position) {
    if (!TextRunFits(piece - position)) return false;
    AppendTextRun(text + position, piece - position);
  }
  if (end > piece) StoreWordRun(text + piece, end - piece);
  return true;
}

// Reads the plain text from `position` up to the next markup character in
// InWord or BetweenWords, in runs rather than character by character: the
// same rules as storing one character at a time and FlushLongWordBuffer.
static int32_t GatherText(const char* text, int32_t position, int32_t end) {
  if (TokenState == BetweenWords) {
    while (position < end && text[position] == ' ') ++position;
    if (position == end) return end;
    TokenState = InWord;
  }
  if (!HeadingMode && WordLength == 0 && end - position > Limits::WordFlushChars &&
      GatherLongRun(text, position, end)) {
    return end;
  }
  while (position < end) {
    const int32_t count = end - position;
    if (HeadingMode || WordLength + count <= Limits::WordFlushChars) {
      // No space in this run can push the text past the flush length.
      StoreWordRun(text + position, count);
      return end;
    }
    if (WordLength < Limits::WordFlushChars) {
      const int32_t upToFlush = Limits::WordFlushChars - WordLength;
      StoreWordRun(text + position, upToFlush);
      position += upToFlush;
      continue;
    }
    // Past the flush length, the next space emits the text gathered so far.
    const void* space = memchr(text + position, ' ', static_cast<size_t>(count));
    if (space == nullptr) {
      StoreWordRun(text + position, count);
      return end;
    }
    const int32_t through = static_cast<int32_t>(static_cast<const char*>(space) - text) + 1;
    StoreWordRun(text + position, through - position);
    position = through;
    FlushLongWordBuffer();
  }
  return end;
}

// The command gathered so far, at its '>'.
static void RunCommand() {
  LastResult = ExecuteCommand();
  TokenPass.commandInText = nullptr;
  TokenState = IsConditional ? BeforeBlock : BetweenWords;
}

void TokenizeParagraph(const char* text) { TokenizeParagraph(text, static_cast<int32_t>(strlen(text))); }

void TokenizeParagraph(const char* text, int32_t length) {
  // The page buffer's length is the most a page text can have.
  if (length > Limits::PageTextSize - 1) length = Limits::PageTextSize - 1;
  TextScan::ListMarkup(text, length, TokenPass.markup);
  TokenizeParagraph(text, length, TokenPass.markup);
}

void TokenizeParagraph(const char* text, int32_t length, const int16_t* markup) {
  // The first markup character at or after `from`, or `length`: the list
  // ends in the length, and every place asked for is at most the length.
  const auto nextMarkup = [&markup](int32_t from) {
    while (*markup < from) ++markup;
    return static_cast<int32_t>(*markup);
  };
  ChoiceCount = 0;
  EmptyWordBuffer();
  int32_t position = 0;
  BranchTaken = 1;
  TokenState = BetweenWords;
  while (position < length) {
    const char c = text[position];
    if (!TextScan::IsMarkup(c) && TokenState != BeforeBlock) {
      // A run of ordinary characters: text, command text, or a skipped block.
      const int32_t end = nextMarkup(position);
      if (TokenState == InCommand) {
        // A command that is one run up to its '>' and fits the buffer is
        // read where it stands; any other is gathered into the buffer.
        if (CommandLength == 0 && text[end] == '>' && end - position < Limits::CommandBufferChars) {
          TokenPass.commandInText = text + position;
          CommandLength = static_cast<int16_t>(end - position);
        } else {
          TokenPass.commandInText = nullptr;
          StoreCommandRun(text + position, end - position);
        }
      } else if (TokenState != SkipBlock) {
        GatherText(text, position, end);
      }
      position = end;
      continue;
    }
    ++position;
    switch (c) {
      case '<':
        if (TokenState == SkipBlock) break;
        if (!HeadingMode) FlushWordBuffer();
        CommandLength = 0;
        CommandBuffer[0] = '\0';
        TokenPass.commandInText = nullptr;
        TokenState = InCommand;
        {
          // Nearly every command is one run up to its '>': read and run it
          // where it stands, the steps the two turns below would take.
          const int32_t end = nextMarkup(position);
          if (end > position && text[end] == '>' && end - position < Limits::CommandBufferChars) {
            TokenPass.commandInText = text + position;
            CommandLength = static_cast<int16_t>(end - position);
            position = end + 1;
            RunCommand();
          }
        }
        break;
      case '>':
        if (TokenState == InCommand) RunCommand();
        break;
      case '{':
        if (TokenState == BeforeBlock) {
          if (LastResult) {
            TokenState = BetweenWords;
          } else {
            // A count that jumps past the end, or backwards, ends the pass.
            if (SkipCount < 0 || position + SkipCount > length) {
              SkipCount = 0;  // the count is used up, also when it ends the pass
              return;
            }
            position += SkipCount;
            TokenState = SkipBlock;
          }
        }
        SkipCount = 0;
        break;
      case '}': TokenState = BetweenWords; break;
      default:  // BeforeBlock: digits count the characters a passed-over block skips
        if (c >= '0' && c <= '9') SkipCount = static_cast<int16_t>(SkipCount * 10 + (c - '0'));
        break;
    }
  }
}
