// The inventory screen and its clicks.
#include "shell/Inventory.h"

#include <cstring>

#include "book/BookData.h"
#include "book/Items.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "shell/Navigation.h"

InventoryState Inventory;

void ResetInventory() { Inventory = InventoryState{}; }

// AddChoiceButton gives 0 when the button table is full: no button, no entry.
static int16_t ButtonIdOrNone(int16_t id) { return id == 0 ? -1 : id; }

static bool HasStateNames(int16_t item) {
  const ItemRecord& record = TheBook->items[item];
  return record.kind == StateList && record.states != nullptr && record.count > 0;
}

void BuildInventoryScreen() {
  ResetInventory();
  int16_t character = -1;
  for (int16_t i = 0; i < Limits::ItemCount; ++i) {
    if (!IsItem(i) || strcmp(TheBook->items[i].name, "Character") != 0) continue;
    AppendText("You are : ");
    // A character without a state name to show is labelled with its own name,
    // so the line still leads to its detail page.
    const char* label = StateName(i);
    if (label[0] == '\0') label = TheBook->items[i].name;
    InventoryButtonIds[i] = ButtonIdOrNone(AddChoiceButton(label));
    AppendLineBreak();
    character = i;
  }
  AppendText("You have the following items");
  for (int16_t i = 0; i < Limits::ItemCount; ++i) {
    if (!IsItem(i) || i == character || ItemCarried(i) != 1) continue;
    AppendLineBreak();
    InventoryButtonIds[i] = ButtonIdOrNone(AddChoiceButton(TheBook->items[i].name));
    // Picture lists show their name only. A state index past the list (from a
    // state file) has no name, and then the suffix is left off too.
    if (HasStateNames(i) && StateName(i)[0] != '\0') {
      AppendText(" : ");
      AppendText(StateName(i));
    }
  }
}

ChoiceOutcome OnInventoryClick(int32_t commandId) {
  // Compared as unsigned 16-bit ids, so no click can match the -1 of "no button".
  const int32_t id = commandId & 0xFFFF;
  for (int16_t i = 0; i < Limits::ItemCount; ++i) {
    if (InventoryButtonIds[i] != id) continue;
    if (!IsItem(i)) break;
    const int16_t detail = TheBook->items[i].detail;
    ShowSidePage(detail);
    return {true, detail, Side};
  }
  return {false, 0, Follow};
}
