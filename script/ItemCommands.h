// The item commands N, Q, R, r and the restart-point command s.
#pragma once

void RunCarriedCommand(char letter);  // N sets, Q clears the carried flag
void RunValueCommand(char letter);    // R assigns, r adds
void RunSaveRestartPoint();           // s
