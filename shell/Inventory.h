// The built-in Information page of books whose page 6 is special: the
// reader's character and every carried item, each leading to its detail page.
#pragma once
#include <cstdint>
#include "book/Limits.h"

// Per item: the command id of its button on the inventory screen, or -1.
extern int16_t InventoryButtonIds[Limits::ItemCount];

void BuildInventoryScreen();
void OnInventoryClick(int32_t commandId);
