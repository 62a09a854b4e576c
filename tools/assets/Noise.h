// Seeded value noise and fractal sums, for clouds, water, rock and grain.
#pragma once
#include <cstdint>

namespace assetgen {

// Smooth noise in [0, 1] at (x, y), lattice spacing 1.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves, normalised to [0, 1].
float Fbm(float x, float y, uint32_t seed, int octaves = 4);
// A per-pixel hash in [0, 1), for grain and scatter.
float Hash01(int x, int y, uint32_t seed);

}  // namespace assetgen
