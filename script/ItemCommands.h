// The item commands N, Q, R, r and the restart-point command s.
#pragma once
#include "script/Grammar.h"

void RunCarriedCommand(const CommandReading& reading);  // N sets, Q clears the carried flag
void RunValueCommand(const CommandReading& reading);    // R assigns, r adds
