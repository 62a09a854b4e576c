// The tokenizer reads plain text in runs for speed. This checks it against a
// plain character-at-a-time reading of the same rules over random markup.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "script/Restart.h"
#include "script/Choices.h"
#include "script/Commands.h"
#include "script/Conditions.h"
#include "script/Tokenizer.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Holds a slow, plain reading of the markup rules and compares it with Tokenize on random pages.
// ReferenceTokenize walks the text one character at a time and stores words and commands through
// StoreCharacter, but shares the globals, ExecuteCommand and the flush functions with the real
// tokenizer. The two readings must therefore run one after the other, with carried state put back
// in between, and any change to the markup rules has to be made in both.
void StoreCharacter(char c, char* buffer, int16_t& length, int16_t limit, const char* message) {
  if (length < limit) {
    buffer[length++] = c;
    buffer[length] = '\0';
  }
  // Reported when the buffer becomes full and again for each character dropped after that.
  if (length >= limit) ShowEngineMessageNumber(message, length);
}

void ReferenceTokenize(const char* text) {
  ChoiceCount = 0;
  WordLength = 0;
  WordBuffer[0] = '\0';
  // Starting at 1 makes an else or else-if without an if before it skip its block.
  BranchTaken = 1;
  TokenState = BetweenWords;
  const int32_t length = static_cast<int32_t>(strlen(text));
  int32_t position = 0;
  while (position < length) {
    const char c = text[position++];
    if (c == '<') {
      // Commands inside a skipped block are not run; only a closing brace ends the block.
      if (TokenState == SkipBlock) continue;
      // Words must reach the display before the command that follows them. A heading stays in the
      // buffer until it is complete.
      if (!HeadingMode) FlushWordBuffer();
      CommandLength = 0;
      CommandBuffer[0] = '\0';
      TokenState = InCommand;
    } else if (c == '>') {
      if (TokenState != InCommand) continue;
      LastResult = ExecuteCommand();
      TokenState = IsConditional ? BeforeBlock : BetweenWords;
    } else if (c == '{') {
      if (TokenState == BeforeBlock) {
        if (LastResult) {
          TokenState = BetweenWords;
        } else {
          // A long digit run can wrap the 16-bit count below zero, so both signs are checked
          // before the position moves.
          if (SkipCount < 0 || position + SkipCount > length) {
            SkipCount = 0;  // the count is used up, also when it ends the pass
            return;
          }
          // The count jumps over inner braces: in 4{abc}de}fg the four characters "abc}" are
          // passed, the block ends at the second brace, and "fg" is shown.
          position += SkipCount;
          TokenState = SkipBlock;
        }
      }
      SkipCount = 0;
    } else if (c == '}') {
      // Closes any state, even an unfinished command, which is then dropped without being run.
      TokenState = BetweenWords;
    } else if (TokenState == InWord || (TokenState == BetweenWords && c != ' ')) {
      TokenState = InWord;
      StoreCharacter(c, WordBuffer, WordLength, Limits::WordBufferChars, "%d is Too many letters in word");
      if (c == ' ' && !HeadingMode) FlushLongWordBuffer();
    } else if (TokenState == InCommand) {
      StoreCharacter(c, CommandBuffer, CommandLength, Limits::CommandBufferChars, "%d is Too many letters in command");
    } else if (TokenState == BeforeBlock && c >= '0' && c <= '9') {
      SkipCount = static_cast<int16_t>(SkipCount * 10 + (c - '0'));
    }
  }
}

class TokenizerRunsTest : public EngineTest {};

TEST_F(TokenizerRunsTest, RunsReadLikeSingleCharacters) {
  const char* pieces[] = {
      "a",          "word ", " ", "  ", "<H>", "<J>", "<B>",          "<D>", "<P>",    "<O (%3 = 1) >", "<O (%3 = 0) >",
      "<E>",        "{",     "}", "3",  ">",   "<",   "<M \"go\" 5>", "<a>", "<l %4>", "<u *0 \"r\">",  "<G> ",
      "<S (x) 1 2>"};
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int parts = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < parts; ++i) {
      if (random() % 6 == 0) {
        // Runs of up to 170 letters can join up when no space follows, which pushes words past the
        // 300-character limit.
        text += std::string(1 + random() % 170, static_cast<char>('a' + random() % 3)) + (random() % 2 ? " " : "");
      } else {
        text += pieces[random() % (sizeof pieces / sizeof *pieces)];
      }
    }
    if (text.size() >= 6000) continue;
    SetState(3, 0, round % 2);
    SetNumber(4, round);
    RestartPoints[0].saved = round % 3 == 0;
    // State that carries over from the previous page must start both readings alike.
    const uint8_t heading = HeadingMode, lastResult = LastResult;
    const int16_t skipCount = SkipCount;
    Tokenize(text);
    // Copied before the second reading, which writes to the same display list, messages and choice
    // count.
    const std::string fast = Dump();
    const std::vector<std::string> fastMessages = fake.messages;
    const int16_t fastChoices = ChoiceCount;
    fake.messages.clear();
    HeadingMode = heading;
    LastResult = lastResult;
    SkipCount = skipCount;
    ResetDisplayList();
    DestroyPageControls();
    ReferenceTokenize(text.c_str());
    ASSERT_EQ(Dump(), fast) << text;
    ASSERT_EQ(fake.messages, fastMessages) << text;
    ASSERT_EQ(ChoiceCount, fastChoices) << text;
    fake.messages.clear();
  }
}

// A long run of prose goes to the display list in one piece where the page's
// pool holds it; near a full pool it must fill and overflow the pool piece by
// piece as the character reading does.
TEST_F(TokenizerRunsTest, LongRunsNearAFullPoolReadLikeSingleCharacters) {
  std::string prose;
  for (int i = 0; i < 120; ++i) prose += i % 7 ? "word " : "longerwords ";
  const std::string text = "<P>" + prose + "<P>" + prose + "tail<G> ";
  for (int room = 40; room <= 1600; room += 37) {
    const auto run = [&](void (*tokenize)(const char*)) {
      ResetDisplayList();
      DestroyPageControls();
      AppendText("x");  // the pool filled up to `room` characters from its end
      PagePoolUsed = static_cast<int16_t>(Limits::PagePoolSize - room);
      tokenize(text.c_str());
      std::string out = Dump();
      for (const std::string& message : fake.messages) out += " / " + message;
      fake.messages.clear();
      return out;
    };
    const std::string fast = run([](const char* t) { TokenizeParagraph(t); });
    ASSERT_EQ(run(ReferenceTokenize), fast) << "room " << room;
  }
}

}  // namespace
