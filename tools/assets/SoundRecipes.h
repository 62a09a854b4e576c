// Chooses and runs the synthesis recipe for a sound-table row.
#pragma once
#include <string>
#include <vector>

#include "tools/assets/Tables.h"

namespace assetgen {

// The recipe's name: the row's own name when a recipe has it, else one
// chosen from the words of the name and the description.
std::string RecipeName(const SoundRow& row);
// Mono samples in [-1, 1], 0.4 to 3 seconds long.
std::vector<float> SynthesizeSound(const SoundRow& row, int sampleRate);

}  // namespace assetgen
