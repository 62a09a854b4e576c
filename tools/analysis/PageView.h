// The choices a page shows for the item table's current states, found from
// its static reading alone: the conditions are evaluated from their tests,
// the blocks shown or passed over, and the page's changes made at once are
// made in order on the item table, as a build of the page makes them.
#pragma once
#include <vector>

#include "script/Choices.h"
#include "tools/analysis/MarkupScan.h"

struct ExpectedChoice {
  ChoiceRecord record;  // the fields the record's kind uses
  int groups = 1;       // L d S: the chance or answer groups
};

// Changes the item table and the restart points as the page's commands do,
// and draws a random value for each R z; a page with a skip count before a
// block is read as if it had none.
std::vector<ExpectedChoice> ShownChoices(const ScannedPage& page);
