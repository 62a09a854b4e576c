// Everything behind the figures: sky, light source, weather, and the
// setting's land, water, trees and buildings.
#pragma once
#include "tools/assets/Stage.h"

namespace assetgen {

void DrawSky(Stage& st);
// Returns the y of the ground line where the main figures stand.
float DrawSetting(Stage& st);
void DrawWeather(Stage& st);

// Pieces that the composition also places by itself.
void DrawPine(Stage& st, float x, float base, float height, Color c, float fog);
void DrawBirch(Stage& st, float x, float base, float height, float fog);
void DrawStoneWall(Stage& st, float x0, float y0, float x1, float y1, Color stone, float block);
void DrawGlassTowers(Stage& st, float base, float height, float fog);

}  // namespace assetgen
