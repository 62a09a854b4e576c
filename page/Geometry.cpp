// Layout geometry and its values before the first rebuild.
#include "page/Geometry.h"

GeometryState Geometry;

void ResetGeometry() { Geometry = GeometryState{}; }
