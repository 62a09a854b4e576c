// The drawing surface of the illustrator: a floating-point RGB image, coverage
// masks with anti-aliased polygon fill, and compositing of a mask onto the
// image with a flat colour or a per-pixel shader.
#pragma once
#include <cstddef>
#include <vector>

namespace assetgen {

struct Color {
  float r = 0, g = 0, b = 0;
};
Color Rgb(int r, int g, int b);
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);
Color Add(Color a, Color b);
float Luma(Color c);

struct Vec2 {
  float x = 0, y = 0;
};
using Poly = std::vector<Vec2>;

struct Image {
  int w = 0, h = 0;
  std::vector<Color> px;
  Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}
  Color& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  const Color& At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

// Coverage 0..1 per pixel, with the box that has been touched so far.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  int x0, y0, x1, y1;  // touched box, x1/y1 exclusive; empty when x0 >= x1
  Mask(int width, int height);
  float At(int x, int y) const { return a[static_cast<std::size_t>(y) * w + x]; }
  float Sample(int x, int y) const;  // 0 outside
};

// Nonzero-winding fill with 4 sub-scanlines and exact horizontal coverage.
// Union keeps the larger coverage; Cut removes the polygon from the mask.
enum class MaskOp { Union, Cut };
void FillPoly(Mask& m, const Poly& p, MaskOp op = MaskOp::Union, float opacity = 1.0f);

void PaintFlat(Image& img, const Mask& m, Color c, float alpha = 1.0f);

// Shader: Color(int x, int y); composited with the mask's coverage.
template <class Shader>
void PaintWith(Image& img, const Mask& m, Shader shade, float alpha = 1.0f) {
  for (int y = m.y0; y < m.y1; ++y)
    for (int x = m.x0; x < m.x1; ++x) {
      float cov = m.At(x, y) * alpha;
      if (cov <= 0.0f) continue;
      img.At(x, y) = Mix(img.At(x, y), shade(x, y), cov > 1.0f ? 1.0f : cov);
    }
}

}  // namespace assetgen
