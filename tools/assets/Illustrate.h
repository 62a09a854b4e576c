// Draws the picture for one row of the picture table: a procedural
// illustration of its subject at the row's real size.
#pragma once
#include "tools/assets/Canvas.h"
#include "tools/assets/Tables.h"

namespace assetgen {

Image Illustrate(const PictureRow& row);

}  // namespace assetgen
