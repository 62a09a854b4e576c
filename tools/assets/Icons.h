// The reader's own pictures: the nine icon-bar buttons (40 x 22, 24-bit) and
// the program icon (32 x 32 and 16 x 16 in one icon file).
#pragma once
#include "tools/assets/ImageFiles.h"

namespace assetgen {

const int kIconBarFirstId = 1107;
const int kIconBarLastId = 1115;
const int kProgramIconId = 420;

// id in 1107..1115; top-down pixels of 40 x 22. The unavailable forms
// (1113..1115) are a dark sign on pure white, for the system's disabled look.
std::vector<Rgb8> DrawIconBarButton(int id);
Bytes EncodeProgramIcon();

}  // namespace assetgen
