// Anti-aliased coverage masks and their compositing onto an RGB image.
#include "tools/assets/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Turns polygons into per-pixel coverage and blends colour through that coverage onto an image.
// FillPoly writes a shape into a Mask and widens the mask's touched box. PaintFlat then passes the
// mask to PaintWith, which visits only that box, so shapes have to be filled in before the mask is
// painted. The colour helpers work on plain float channels and never clamp, so a sum or a scaled
// colour can go above 1.
Color Rgb(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f}; }
Color Mix(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Color Scale(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k}; }
Color Add(Color a, Color b) { return Color{a.r + b.r, a.g + b.g, a.b + b.b}; }
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The touched box starts inside out (x0 = width, x1 = 0), so the first Union can set it with plain
// min and max, and painting an unfilled mask loops zero times.
Mask::Mask(int width, int height)
    : w(width), h(height), a(static_cast<size_t>(width) * height, 0.0f), x0(width), y0(height), x1(0), y1(0) {}

float Mask::Sample(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
  return At(x, y);
}

namespace {

struct Crossing {
  float x;
  int dir;
};

// Adds the coverage of [xa, xb) at weight wgt into row[], clipped to the row.
void AddSpan(std::vector<float>& row, int w, float xa, float xb, float wgt) {
  xa = std::max(xa, 0.0f);
  xb = std::min(xb, static_cast<float>(w));
  if (xb <= xa) return;
  int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
  if (ia == ib) {
    row[ia] += (xb - xa) * wgt;
    return;
  }
  // A span [2.25, 4.5) at weight 0.25 gives pixel 2 0.1875, pixel 3 the full 0.25 and pixel 4
  // 0.125.
  row[ia] += (ia + 1 - xa) * wgt;
  for (int i = ia + 1; i < ib; ++i) row[i] += wgt;
  if (ib < w) row[ib] += (xb - ib) * wgt;
}

}  // namespace

void FillPoly(Mask& m, const Poly& p, MaskOp op, float opacity) {
  if (p.size() < 3) return;
  float minY = p[0].y, maxY = p[0].y, minX = p[0].x, maxX = p[0].x;
  for (const Vec2& v : p) {
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  int ry0 = std::max(0, static_cast<int>(std::floor(minY)));
  int ry1 = std::min(m.h, static_cast<int>(std::ceil(maxY)) + 1);
  int rx0 = std::max(0, static_cast<int>(std::floor(minX)));
  int rx1 = std::min(m.w, static_cast<int>(std::ceil(maxX)) + 1);
  if (ry0 >= ry1 || rx0 >= rx1) return;
  std::vector<float> row(static_cast<size_t>(m.w) + 1, 0.0f);
  std::vector<Crossing> xs;
  const size_t n = p.size();
  for (int y = ry0; y < ry1; ++y) {
    std::fill(row.begin() + rx0, row.begin() + rx1, 0.0f);
    for (int sub = 0; sub < 4; ++sub) {
      float sy = y + 0.125f + 0.25f * sub;
      xs.clear();
      for (size_t i = 0; i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        // Comparing both ends with <= counts a vertex lying exactly on the scanline once, not
        // twice. It also skips horizontal edges, so the division below never has a zero divisor.
        if ((a.y <= sy) == (b.y <= sy)) continue;
        float t = (sy - a.y) / (b.y - a.y);
        xs.push_back(Crossing{a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        winding += xs[i].dir;
        if (winding != 0) AddSpan(row, m.w, xs[i].x, xs[i + 1].x, 0.25f);
      }
    }
    float* dst = &m.a[static_cast<size_t>(y) * m.w];
    for (int x = rx0; x < rx1; ++x) {
      float c = std::min(1.0f, row[x]) * opacity;
      if (op == MaskOp::Union)
        dst[x] = std::max(dst[x], c);
      else
        dst[x] *= 1.0f - c;
    }
  }
  // A cut can only lower coverage, so the box needs to grow for Union alone.
  if (op == MaskOp::Union) {
    m.x0 = std::min(m.x0, rx0);
    m.x1 = std::max(m.x1, rx1);
    m.y0 = std::min(m.y0, ry0);
    m.y1 = std::max(m.y1, ry1);
  }
}

void PaintFlat(Image& img, const Mask& m, Color c, float alpha) {
  PaintWith(
      img, m, [c](int, int) { return c; }, alpha);
}

}  // namespace assetgen
