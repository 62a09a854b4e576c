// The reader's own screens: the opening sequence, credits, instructions,
// About, Sounds and the introduction. Each fills the emptied display list.
#pragma once
#include <cstdint>

extern int16_t SoundsCheckBoxIndex;  // the Sounds check box in the button table; -1 when none

void BuildPresentsScreen();
void BuildTitleScreen();
void BuildCreditsScreen();
void BuildInstructionsScreen();
void BuildAboutScreen();
void BuildSoundsScreen();
void BuildIntroductionScreen();
