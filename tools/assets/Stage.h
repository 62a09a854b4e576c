// The state of one picture being drawn: the image, the parsed subject, its
// random stream, the light of the scene, and the shading of filled shapes.
#pragma once
#include "tools/assets/Canvas.h"
#include "tools/assets/Random.h"
#include "tools/assets/Scene.h"

namespace assetgen {

struct Mood {
  Color skyTop, skyMid, skyLow;  // sky from the zenith to the horizon
  Color light;                   // the key light
  Color ambient;                 // the fill light in the shadows
  Color fog;                     // colour of the air at a distance
  Color ground;
  Vec2 sun;          // where the light comes from, in pixels
  float lx, ly, lz;  // direction towards the light, for shading
  float darkness;    // 0 by day to 1 at night
};

struct Material {
  Color base;
  float specular = 0.1f, shininess = 10.0f;
  float texture = 0.0f, textureScale = 0.15f;  // noise in the base colour
  float rim = 0.5f;                            // light on edges facing the light
  float emissive = 0.0f;                       // glows by itself
  float relief = 1.0f;                         // how round the shading makes it
};

struct Stage {
  Image img;
  int w, h;
  Rng rng;
  SceneSpec spec;
  Mood mood;
  float horizon = 0;  // y of the horizon in pixels
  uint32_t seed = 0;
  Stage(int width, int height, const SceneSpec& s);
  float Unit() const { return static_cast<float>(w < h ? w : h); }
};

Mood MakeMood(const SceneSpec& spec, int w, int h, float horizon, Rng& rng);
// Shades the mask's shape as a rounded solid lit by the stage's light, then
// mixes in the air colour by fog (0 near, 1 lost in the distance).
void ShadeMask(Stage& st, const Mask& m, const Material& mat, float fog = 0.0f);
// Adds light around a point, falling off over radius.
void Glow(Image& img, float cx, float cy, float radius, Color c, float strength);
void Vignette(Image& img, float strength);

}  // namespace assetgen
