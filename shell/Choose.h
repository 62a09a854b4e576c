// A choice taken on the page: resolve the control's record, then go where it leads.
#pragma once
#include <cstdint>

#include "script/Resolve.h"

ChoiceOutcome ChooseControl(int16_t controlId, const char* typedText);
