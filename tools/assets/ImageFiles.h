// Byte encoders for the image files the reader embeds: 8-bit palettized and
// 24-bit Windows bitmaps, and an icon file of 32-bit images.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/assets/Quantize.h"

namespace assetgen {

using Bytes = std::vector<uint8_t>;

Bytes EncodeBmp8(const IndexedImage& img);
// rgb: top-down rows of w * h pixels.
Bytes EncodeBmp24(int w, int h, const std::vector<Rgb8>& rgb);

struct IconImage {
  int size = 0;                // square, at most 256
  std::vector<Rgb8> rgb;       // top-down
  std::vector<uint8_t> alpha;  // top-down, 0..255
};
Bytes EncodeIco(const std::vector<IconImage>& images);

}  // namespace assetgen
