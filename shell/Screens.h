// The reader's own screens: the opening sequence, credits, instructions,
// About, Sounds and the introduction. Each fills the emptied display list.
#pragma once
#include <cstdint>

struct ScreensState {
  int16_t soundsCheckBoxIndex = -1;  // the Sounds check box in the button table; -1 when none
};
extern ScreensState Screens;

inline int16_t& SoundsCheckBoxIndex = Screens.soundsCheckBoxIndex;

void ResetScreens();  // the values at program start

void BuildPresentsScreen();
void BuildTitleScreen();
void BuildCreditsScreen();
void BuildInstructionsScreen();
void BuildAboutScreen();
void BuildSoundsScreen();
void BuildIntroductionScreen();
