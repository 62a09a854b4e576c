// Item commands: at once when the command ends after its value, otherwise
// as a choice whose change waits until the reader takes it.
#include "script/ItemCommands.h"

#include "book/BookData.h"
#include "book/Items.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"

void RunCarriedCommand(const CommandReading& reading) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = reading.letter;
  record.item = reading.item;
  if (!reading.choice) {
    SetCarried(reading.item, reading.letter == 'N' ? 1 : 0);
    return;
  }
  RunItemChoice(reading);
}

// The value an R or r stores: computed now, also when it waits for a choice.
static int32_t ItemChangeValue(const CommandReading& reading) {
  const int16_t item = reading.item;
  int32_t value = 0;
  switch (reading.valueForm) {
    case ValueForm::Random: {
      value = RandomNumber();
      const int16_t count = IsItem(item) ? TheBook->items[item].count : 0;
      if (count > 0) value %= count;
      return value;
    }
    case ValueForm::Item:
    case ValueForm::NegatedItem: value = ItemValue(reading.value); break;
    case ValueForm::Number: value = reading.value; break;
  }
  if (reading.letter != 'r') return value;  // R copies an item's value as it is
  return (reading.valueForm == ValueForm::NegatedItem ? -value : value) + ItemValue(item);
}

void RunValueCommand(const CommandReading& reading) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = 'R';
  record.item = reading.item;
  const int32_t value = ClampItemValue(reading.item, ItemChangeValue(reading));
  record.value = value;
  if (!reading.choice) {
    StoreItemValue(reading.item, value);
    return;
  }
  RunItemChoice(reading);
}
