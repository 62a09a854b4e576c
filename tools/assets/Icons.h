// The reader's own pictures: the nine icon-bar buttons (40 x 22, 24-bit) and
// the program icon (32 x 32 and 16 x 16 in one icon file).
#pragma once
#include "platform/ResourceIds.h"
#include "tools/assets/AssetRules.h"
#include "tools/assets/ImageFiles.h"

namespace assetgen {

const int kIconBarFirstId = BitmapId::FirstIconBar;
const int kIconBarLastId = BitmapId::LastIconBar;
const int kProgramIconId = IconId::Program;

// id in kIconBarFirstId..kIconBarLastId; top-down pixels of 40 x 22.
std::vector<Rgb8> DrawIconBarButton(int id);
Bytes EncodeProgramIcon();

}  // namespace assetgen
