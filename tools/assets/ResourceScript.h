// Writes the resource script fragment that lists every generated file.
#pragma once
#include <string>
#include <vector>

#include "tools/assets/Tables.h"

namespace assetgen {

// Paths in the script are relative to the output folder, which the resource
// compiler gets as an include directory.
std::string ResourceScript(const std::vector<PictureRow>& pictures, const std::vector<SoundRow>& sounds);

}  // namespace assetgen
