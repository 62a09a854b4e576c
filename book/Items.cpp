// Item table operations. Indexes outside the book's table are ignored:
// reads give 0 or an empty name, writes do nothing.
#include "book/Items.h"

#include <cstring>

// Keeps two bytes per item and reads them by the kind in TheBook's row, so a book must be in use
// before an item is looked up. A Number spreads its value over both bytes; other kinds hold a flag
// in the first and an index in the second. Storing does not clamp; ClampItemValue is a separate
// step.
ItemsState ItemTable;

bool IsItem(int32_t item) { return item >= 0 && item < TheBook->itemCount && item < Limits::ItemCount; }

int32_t ItemValue(int16_t item) {
  if (!IsItem(item)) return 0;
  if (TheBook->items[item].kind == Number) {
    // The cast restores the sign: bytes 0xFF 0xFF read as -1, not 65535.
    return static_cast<int16_t>(ItemStates[item][0] | (ItemStates[item][1] << 8));
  }
  return ItemStates[item][1];
}

int32_t ClampItemValue(int16_t item, int32_t value) {
  if (!IsItem(item)) return value;
  const ItemRecord& record = TheBook->items[item];
  if (value > record.count - 1) value = record.count - 1;
  // Applied last, so the minimum wins: with count 0 and minimum 0, a value of 5 becomes -1, then
  // 0.
  if (value < record.minimum) value = record.minimum;
  return value;
}

void StoreItemValue(int16_t item, int32_t value) {
  if (!IsItem(item)) return;
  if (TheBook->items[item].kind == Number) {
    ItemStates[item][0] = static_cast<uint8_t>(value & 0xFF);
    ItemStates[item][1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  } else {
    ItemStates[item][1] = static_cast<uint8_t>(value & 0xFF);
  }
}

void SetCarried(int16_t item, uint8_t flag) {
  // For a Number this is the low byte: 300 (0x012C) with flag 1 becomes 257.
  if (IsItem(item)) ItemStates[item][0] = flag;
}

uint8_t ItemCarried(int16_t item) { return IsItem(item) ? ItemStates[item][0] : 0; }

const char* StateName(int16_t item) {
  if (!IsItem(item)) return "";
  const ItemRecord& record = TheBook->items[item];
  const uint8_t state = ItemStates[item][1];
  // A state byte from a state file may lie past the list; show nothing then.
  if (record.kind != StateList || record.states == nullptr || state >= record.count) return "";
  return record.states[state];
}

int32_t StatePicture(int16_t item) {
  if (!IsItem(item)) return -1;
  const ItemRecord& record = TheBook->items[item];
  const uint8_t state = ItemStates[item][1];
  if (record.kind != PictureList || record.pictures == nullptr || state >= record.count) return -1;
  return record.pictures[state];
}

void ResetItems() { ItemTable = ItemsState{}; }

void ReadItemState(uint8_t* buffer) { memcpy(buffer, ItemStates, sizeof ItemStates); }

void WriteItemState(const uint8_t* buffer) { memcpy(ItemStates, buffer, sizeof ItemStates); }
