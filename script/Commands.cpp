// Command dispatch and the formatting and media commands.
#include "script/Commands.h"

#include <cstdio>

#include "book/Items.h"
#include "book/Media.h"
#include "page/DisplayList.h"
#include "platform/Platform.h"
#include "script/Choices.h"
#include "script/Conditions.h"
#include "script/Grammar.h"
#include "script/ItemCommands.h"
#include "script/Tokenizer.h"
#include "script/Position.h"
#include "script/Restart.h"

// Runs one command of the page text by its letter. ExecuteCommand readies the next choice record
// and the shared command state, then switches on the letter; commands with arguments get a fresh
// reading, while the conditionals evaluate the command text themselves. Text goes to the page or,
// while HeadingMode is set, to the word buffer, which is flushed when the heading ends.
void PlaySoundEffect(int16_t sound) {
  if (SoundEnabled() == 0) return;
  if (const char* name = SoundName(sound)) Host().StartSound(name);
}

void StopSoundEffect() { Host().StopSound(); }

static void AppendPageText(const char* text) {
  if (HeadingMode) {
    AppendToWordBuffer(text, true);
  } else {
    AppendText(text);
  }
}

// An index that is not an item prints nothing, and neither does a kind without a case here.
static void PrintItem(int16_t item) {
  if (!IsItem(item)) return;
  switch (TheBook->items[item].kind) {
    case StateList: AppendPageText(StateName(item)); break;
    case Number: {
      char number[16];
      // The leading space is part of the output, so 12 prints as " 12"; sixteen bytes hold the
      // space, a sign, ten digits and the NUL.
      snprintf(number, sizeof number, " %d", static_cast<int>(ItemValue(item)));
      AppendPageText(number);
      break;
    }
    case PictureList: {
      if (HeadingMode) {
        ShowEngineMessage("Images not allowed in title");
        return;
      }
      const int32_t picture = StatePicture(item);
      // A negative picture means there is none to show.
      if (picture >= 0) AppendPicture(static_cast<int16_t>(picture), 1);
      break;
    }
  }
}

static void AppendSpace() {
  if (HeadingMode) {
    AppendToWordBuffer(" ", false);
  } else {
    AppendText(" ");
  }
}

// The reading of the command being run, for the commands that take arguments.
static CommandReading Read() { return ReadCommand(CommandText(), CommandLength); }

// Returns 0 when a condition fails or `u` has no saved point, otherwise 1.
uint8_t ExecuteCommand() {
  ChoiceRecord& next = NextChoiceRecord();
  // Cleared before dispatch because the record, above all the spare, may still hold an earlier
  // command's fields.
  next.controlId = 0;
  next.target = 0;
  // O, o and E set this again in their handlers.
  IsConditional = 0;
  CommandCursor = 1;
  switch (CommandText()[0]) {
    // Faults in a reading are not checked here: `A` without digits asks for sound 0.
    case 'A': PlaySoundEffect(Read().number); break;
    case 'B': AppendBoldOn(); break;
    case 'C': StopSoundEffect(); break;
    case 'D': AppendBoldOff(); break;
    case 'E': return RunElse();
    case 'H': HeadingMode = 1; break;
    case 'J':
      HeadingMode = 0;
      FlushHeading();
      break;
    case 'L':
    case 'd': RunChanceChoice(Read()); break;
    case 'M':
    case 'g':
    case 'm': RunPlainChoice(Read()); break;
    case 'N':
    case 'Q': RunCarriedCommand(Read()); break;
    case 'O': return RunIf();
    case 'P': AppendParagraphBreak(); break;
    case 'R':
    case 'r': RunValueCommand(Read()); break;
    case 'S': RunAnswerChoice(Read()); break;
    case 'T': AppendTab(); break;
    case 'U': AppendLineBreak(); break;
    case 'V': AppendPicture(Read().number, 0); break;
    case 'W': AppendAlignment(Read().number); break;
    case 'a': AppendSpace(); break;
    case 'l': PrintItem(Read().item); break;
    case 'n': SetNextParagraph(Read().number); break;
    case 'o': return RunElseIf();
    case 'p': SetPrevParagraph(Read().number); break;
    case 's': SaveRestartPoint(Read().item); break;
    case 'u':
      if (!RunRestartChoice(Read())) return 0;
      break;
    case 'v': AppendPicture(Read().number, 1); break;
    default: break;  // F, G, I, K, Y and every other letter: no effect
  }
  // Conditionals return before this check.
  if (ChoiceTableFull()) ShowEngineMessage("Hotwords structure array overflow");
  return 1;
}
