// Creatures, people and things as sets of filled shapes in a unit frame:
// feet at y = 0, about one unit tall (up is negative y), facing +x. Each part
// has its own material; parts are drawn in order, back to front.
#pragma once
#include <vector>

#include "tools/assets/Stage.h"

namespace assetgen {

struct Part {
  Material mat;
  std::vector<Poly> polys;
  std::vector<Poly> cuts;  // holes, e.g. the bow of a key
};

struct Figure {
  std::vector<Part> parts;
  std::vector<Vec2> glows;  // unit-frame points that shine (flames, lamps)
  Color glowColor;
  float width = 1.0f;  // rough extent in x, for placing
  bool flies = false;
};

Figure MakeFigure(Thing t, const SceneSpec& spec, Rng& rng);

struct Placement {
  float x, ground, scale;  // scale: pixels per unit
  bool faceLeft = false;
  float angle = 0.0f;  // rotation about the feet, radians
  float fog = 0.0f;
};
void DrawFigure(Stage& st, const Figure& fig, const Placement& at);
// A soft dark ellipse on the ground under a figure.
void DrawShadow(Stage& st, float x, float ground, float halfWidth, float strength);

}  // namespace assetgen
