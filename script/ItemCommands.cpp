// Item commands: at once when the command ends after its value, otherwise
// as a choice whose change waits until the reader takes it.
#include "script/ItemCommands.h"

#include "book/BookData.h"
#include "book/Items.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"

// Parses the item commands from the CommandBuffer into the record that NextChoiceRecord hands out,
// then looks at what follows the value. If the command ends there, the item changes at once;
// otherwise RunItemChoice takes over, and ResolveChoice applies the record when its control is
// used.
void RunCarriedCommand(char letter) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = letter;
  SkipPast('%');
  const int16_t item = ReadNumber();
  record.item = item;
  SkipSpace();
  if (AtCommandEnd()) {
    SetCarried(item, letter == 'N' ? 1 : 0);
    return;
  }
  RunItemChoice();
}

void RunValueCommand(char letter) {
  ChoiceRecord& record = NextChoiceRecord();
  // Both letters store R, because the sum for r is worked out here: a later choice stores this
  // finished value instead of adding again.
  record.kind = 'R';
  SkipPast('%');
  const int16_t item = ReadNumber();
  record.item = item;
  SkipSpace();
  bool negated = false;
  if (CursorChar() == '-' && CommandCursor + 1 < CommandLength && CommandBuffer[CommandCursor + 1] == '%') {
    ++CommandCursor;
    negated = true;
  }
  int32_t value;
  if (CursorChar() == '%') {
    ++CommandCursor;
    value = ItemValue(ReadNumber());
    if (letter == 'r') value = (negated ? -value : value) + ItemValue(item);
  } else if (CursorChar() == 'z' && letter == 'R') {
    ++CommandCursor;
    value = RandomNumber();
    const int16_t count = IsItem(item) ? TheBook->items[item].count : 0;
    // Keeps the draw in 0..count-1: with a count of 6, a draw of 20 becomes 2.
    if (count > 0) value %= count;
  } else {
    value = ReadNumber();
    if (letter == 'r') value = (negated ? -value : value) + ItemValue(item);
  }
  value = ClampItemValue(item, value);
  record.value = value;
  SkipSpace();
  if (AtCommandEnd()) {
    StoreItemValue(item, value);
    return;
  }
  RunItemChoice();
}

void RunSaveRestartPoint() {
  SkipPast('*');
  SaveRestartPoint(ReadNumber());
}
