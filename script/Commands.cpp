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

static void PrintItem(int16_t item) {
  if (!IsItem(item)) return;
  switch (TheBook->items[item].kind) {
    case StateList: AppendPageText(StateName(item)); break;
    case Number: {
      char number[16];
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

// The commands with arguments, run from their reading.
static void RunReadCommand(const CommandReading& reading) {
  switch (reading.letter) {
    case 'A': PlaySoundEffect(reading.number); break;
    case 'L':
    case 'd': RunChanceChoice(reading); break;
    case 'M':
    case 'g':
    case 'm': RunPlainChoice(reading); break;
    case 'N':
    case 'Q': RunCarriedCommand(reading); break;
    case 'R':
    case 'r': RunValueCommand(reading); break;
    case 'S': RunAnswerChoice(reading); break;
    case 'V': AppendPicture(reading.number, 0); break;
    case 'W': AppendAlignment(reading.number); break;
    case 'l': PrintItem(reading.item); break;
    case 'n': SetNextParagraph(reading.number); break;
    case 'p': SetPrevParagraph(reading.number); break;
    case 's': SaveRestartPoint(reading.item); break;
    case 'v': AppendPicture(reading.number, 1); break;
    default: break;
  }
}

uint8_t ExecuteCommand() {
  ChoiceRecord& next = NextChoiceRecord();
  next.controlId = 0;
  next.target = 0;
  IsConditional = 0;
  CommandCursor = 1;
  const char letter = CommandBuffer[0];
  switch (letter) {
    case 'B': AppendBoldOn(); break;
    case 'C': StopSoundEffect(); break;
    case 'D': AppendBoldOff(); break;
    case 'E': return RunElse();
    case 'H': HeadingMode = 1; break;
    case 'J':
      HeadingMode = 0;
      FlushHeading();
      break;
    case 'O': return RunIf();
    case 'P': AppendParagraphBreak(); break;
    case 'T': AppendTab(); break;
    case 'U': AppendLineBreak(); break;
    case 'a': AppendSpace(); break;
    case 'o': return RunElseIf();
    case 'u':
      if (!RunRestartChoice(ReadCommand(CommandBuffer, CommandLength))) return 0;
      break;
    default: {
      // Commands without arguments need no reading: F, G, I, K, Y and every other letter have no effect.
      const CommandShape* shape = FindCommandShape(letter);
      if (shape != nullptr && shape->argCount > 0) RunReadCommand(ReadCommand(CommandBuffer, CommandLength));
      break;
    }
  }
  if (ChoiceTableFull()) ShowEngineMessage("Hotwords structure array overflow");
  return 1;
}
