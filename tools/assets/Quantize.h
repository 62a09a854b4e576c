// Reduces an RGB image to a 256-colour palette of its own (median cut over a
// colour histogram, refined by k-means) with light error-diffusion dither.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/assets/Canvas.h"

namespace assetgen {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};

struct IndexedImage {
  int w = 0, h = 0;
  std::array<Rgb8, 256> palette{};
  std::vector<uint8_t> index;  // top-down rows, w * h
};

IndexedImage Quantize(const Image& img);
Rgb8 ToRgb8(Color c);

}  // namespace assetgen
