// Chooses and runs the synthesis recipe for a sound-table row.
#pragma once
#include <string>
#include <vector>

#include "tools/assets/Tables.h"

namespace assetgen {

// The recipe's name: the row's recipe column when it has one, else one
// chosen from the words of the name and then the description, else "gust".
std::string RecipeName(const SoundRow& row);
bool IsRecipe(const std::string& name);
// The message for a recipe name that does not exist, listing those that do.
std::string UnknownRecipe(const std::string& name);
// Mono samples in [-1, 1], 0.4 to 3 seconds long.
std::vector<float> SynthesizeSound(const SoundRow& row, int sampleRate);

}  // namespace assetgen
