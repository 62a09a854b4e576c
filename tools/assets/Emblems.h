// Round things seen face on, filling a still life: a tide-clock with its
// bell marks, a compass, a stained-glass window and an open locket.
#pragma once
#include "tools/assets/Stage.h"

namespace assetgen {

bool IsEmblem(Thing t);
void DrawEmblem(Stage& st, Thing t, float cx, float cy, float radius);

}  // namespace assetgen
