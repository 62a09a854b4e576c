// The item table's mutable part and the operations on it. Every item has two
// state bytes: carried flag and state index, or a little-endian 16-bit number.
#pragma once
#include <cstdint>
#include "book/BookData.h"
#include "book/Limits.h"

struct ItemsState {
  uint8_t states[Limits::ItemCount][2];
};
extern ItemsState ItemTable;

inline uint8_t (&ItemStates)[Limits::ItemCount][2] = ItemTable.states;

bool IsItem(int32_t item);  // a row of the book's item table
int32_t ItemValue(int16_t item);
int32_t ClampItemValue(int16_t item, int32_t value);
void StoreItemValue(int16_t item, int32_t value);
void SetCarried(int16_t item, uint8_t flag);
uint8_t ItemCarried(int16_t item);
// The current state's name; "" for an item without a state list.
const char* StateName(int16_t item);
// The current state's picture index; -1 when the item has none.
int32_t StatePicture(int16_t item);
void ResetItems();
void ReadItemState(uint8_t* buffer);         // Limits::ItemStateSize bytes out of the table
void WriteItemState(const uint8_t* buffer);  // and back in
