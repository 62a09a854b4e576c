// Command dispatch and the formatting and media commands.
#include "script/Commands.h"

#include <cstdio>

#include "book/Items.h"
#include "book/Media.h"
#include "page/DisplayList.h"
#include "platform/Platform.h"
#include "script/Choices.h"
#include "script/Conditions.h"
#include "script/ItemCommands.h"
#include "script/Tokenizer.h"
#include "script/Position.h"

// Carries out one command of the book's text. ExecuteCommand picks the handler by the first
// character of CommandBuffer, and handlers with arguments read them through CommandCursor. Printed
// text goes to the word buffer while HeadingMode is set, between H and J, and to the display list
// otherwise. The result is 1 for most letters, while E, O and o return their branch decision and u
// returns 0 for an unsaved point. A sound starts only when SoundEnabled is nonzero and its number
// has a name.
void PlaySoundEffect(int16_t sound) {
  if (SoundEnabled() == 0) return;
  if (const char* name = SoundName(sound)) Host().StartSound(name);
}

void StopSoundEffect() { Host().StopSound(); }

// Commands whose number follows the letter allow one space before it.
static int16_t ReadLeadingNumber() {
  // Both "V12" and "V 12" leave the cursor on the 1.
  if (CommandBuffer[1] == ' ') CommandCursor = 2;
  return ReadNumber();
}

static void AppendPageText(const char* text) {
  if (HeadingMode) {
    AppendToWordBuffer(text, true);
  } else {
    AppendText(text);
  }
}

static void PrintItem() {
  SkipPast('%');
  const int16_t item = ReadNumber();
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
      // A negative picture adds nothing to the page.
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

uint8_t ExecuteCommand() {
  // Cleared for each command, since a choice without a usable label never sets controlId and must
  // end up with 0, none.
  ChoiceRecord& next = NextChoiceRecord();
  next.controlId = 0;
  next.target = 0;
  IsConditional = 0;
  CommandCursor = 1;
  const char letter = CommandBuffer[0];
  switch (letter) {
    case 'A': PlaySoundEffect(ReadLeadingNumber()); break;
    case 'B': AppendBoldOn(); break;
    case 'C': StopSoundEffect(); break;
    case 'D': AppendBoldOff(); break;
    // The branch commands E, O and o return directly, past the full-table check below.
    case 'E': return RunElse();
    case 'H': HeadingMode = 1; break;
    case 'J':
      HeadingMode = 0;
      FlushHeading();
      break;
    case 'L':
    case 'd': RunChanceChoice(letter); break;
    case 'M':
    case 'g':
    case 'm': RunPlainChoice(letter); break;
    case 'N':
    case 'Q': RunCarriedCommand(letter); break;
    case 'O': return RunIf();
    case 'P': AppendParagraphBreak(); break;
    case 'R':
    case 'r': RunValueCommand(letter); break;
    case 'S': RunAnswerChoice(); break;
    case 'T': AppendTab(); break;
    case 'U': AppendLineBreak(); break;
    case 'V': AppendPicture(ReadLeadingNumber(), 0); break;
    case 'W': AppendAlignment(ReadLeadingNumber()); break;
    case 'a': AppendSpace(); break;
    case 'l': PrintItem(); break;
    case 'n': SetNextParagraph(ReadLeadingNumber()); break;
    case 'o': return RunElseIf();
    case 'p': SetPrevParagraph(ReadLeadingNumber()); break;
    case 's': RunSaveRestartPoint(); break;
    case 'u':
      // No record was counted here, so the full-table check is passed over as well.
      if (!RunRestartChoice()) return 0;
      break;
    case 'v': AppendPicture(ReadLeadingNumber(), 1); break;
    default: break;  // F, G, I, K, Y and every other letter: no effect
  }
  // The count has already moved on, so the message first comes with the choice that fills the last
  // slot, not with one that finds no room.
  if (ChoiceTableFull()) ShowEngineMessage("Hotwords structure array overflow");
  return 1;
}
