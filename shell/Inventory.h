// The built-in Information page of books whose page 6 is special: the
// reader's character and every carried item, each leading to its detail page.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "script/Resolve.h"

// Per item: the command id of its button on the inventory screen, or -1.
struct InventoryButtonTable {
  int16_t ids[Limits::ItemCount];
};
constexpr InventoryButtonTable NoInventoryButtons() {
  InventoryButtonTable table{};
  for (int16_t& id : table.ids) id = -1;
  return table;
}

struct InventoryState {
  InventoryButtonTable buttons = NoInventoryButtons();
};
extern InventoryState Inventory;

inline int16_t (&InventoryButtonIds)[Limits::ItemCount] = Inventory.buttons.ids;

void ResetInventory();  // the values at program start: no buttons

void BuildInventoryScreen();
// Shows the clicked item's detail page as a side page; says where it led.
ChoiceOutcome OnInventoryClick(int32_t commandId);
