// Carrying out a chosen control's record, the one random generator and the
// comparison of typed answers.
#pragma once
#include <cstdint>
#include "script/Position.h"

struct ChoiceOutcome {
  bool found;         // a record of the page had this control id
  int16_t paragraph;  // where the reader goes next
  NavigationMode mode;
};

// Applies the record's effect and says where it leads; navigates nowhere.
ChoiceOutcome ResolveChoice(int16_t controlId, const char* typedText);
bool AnswersMatch(const char* a, const char* b);

int32_t RandomNumber();           // 0..32767, seeded from the tick count on first use
void SeedRandom(uint32_t state);  // sets the state directly (tools and tests)
void ResetRandom();               // unseeded, as at program start
