// Sky gradients with clouds, sun, moon, stars and lightning; layered hills,
// mountains, water with reflections, glass towers, forests, stone walls,
// roads, ice and caves.
#include "tools/assets/Backdrops.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Noise.h"
#include "tools/assets/Shapes.h"

namespace assetgen {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The edges may be given in falling order, and the ramp then runs downwards: Smooth(0.2, 0, v) is
// 1 at v = 0 and 0 from v = 0.2 up. Water and Clouds rely on this. The two edges must differ,
// because their difference is the divisor.
float Smooth(float a, float b, float v) {
  float t = Clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// A ridge from the left edge to the right edge, closed down to the bottom.
Poly Ridge(Stage& st, float base, float amp, float freq, uint32_t seed, float sharp = 0.0f) {
  Poly p;
  // One point about every three pixels, but at least 16 steps so that a narrow picture still gets
  // a curved ridge. A width of 300 gives 100 steps and 101 points.
  int steps = std::max(16, st.w / 3);
  for (int i = 0; i <= steps; ++i) {
    float x = st.w * static_cast<float>(i) / steps;
    // Dividing by the width makes the noise coordinate run from 0 to 4 * freq at any picture size,
    // so the same seed keeps its skyline when the size changes.
    float n = Fbm(x * freq / st.w * 4, 0.5f, seed, 5);
    // Folds the noise around 0.5 into creased peaks. With sharp = 0.6, a noise value of 0.5
    // becomes 0.4 * 0.5 + 0.6 * 1 = 0.8, while 0 stays 0 and 1 drops to 0.4.
    if (sharp > 0) n = (1 - sharp) * n + sharp * (1 - std::fabs(n * 2 - 1));
    // y grows downwards, so subtracting lifts the ridge above base. Callers pass the foot of the
    // ridge, not its crest.
    p.push_back(Vec2{x, base - amp * n});
  }
  // The outline continues from the right end of the ridge, so the right corner has to come before
  // the left one or the polygon would cross itself. Both corners lie two pixels below the picture,
  // which keeps the closing edge out of sight.
  p.push_back(Vec2{static_cast<float>(st.w), static_cast<float>(st.h) + 2});
  p.push_back(Vec2{0, static_cast<float>(st.h) + 2});
  return p;
}

void Flat(Stage& st, const Poly& p, Color c, float alpha = 1.0f) {
  Mask m(st.w, st.h);
  FillPoly(m, p);
  PaintFlat(st.img, m, c, alpha);
}

// Ground from the horizon down, shaded darker towards the viewer with grain.
void Ground(Stage& st, float top, Color c, float grain) {
  Mask m(st.w, st.h);
  // The edge is a low ridge that rises above top. The shading below clamps those pixels to t = 0,
  // so they take the plain far colour.
  FillPoly(m, Ridge(st, top, st.h * 0.02f, 1.5f, st.seed + 3));
  Color near = Mix(c, Scale(c, 0.6f), 0.6f);
  Color far = Mix(c, st.mood.fog, 0.45f);
  uint32_t seed = st.seed;
  float h = static_cast<float>(st.h);
  PaintWith(st.img, m, [&](int x, int y) {
    float t = Clamp01((y - top) / (h - top));
    Color g = Mix(far, near, t);
    // The factor on y falls from 1.5 at the horizon to 0.25 at the bottom edge, which makes the
    // grain coarser towards the viewer. The 0.2 keeps the division finite at t = 0.
    float n = Fbm(x * 0.08f, y * 0.3f / (0.2f + t), seed + 11, 3) - 0.5f;
    return Scale(g, 1 + n * grain);
  });
}

// Replaces whole rows of the picture without a mask or blending. Whatever stands behind the water
// must be drawn before this call, and ships or a quay after it.
void Water(Stage& st, float top, float bottom) {
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  float sunX = md.sun.x;
  Color deep = Mix(Scale(md.skyTop, 0.7f), Rgb(10, 40, 60), 0.4f);
  if (st.spec.glass) deep = Mix(deep, Rgb(20, 110, 130), 0.35f);
  // The rows are cut to the picture because top and bottom come from fractions of its height and
  // may fall outside. The + 1 includes the row that bottom itself lies in.
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(st.h, static_cast<int>(bottom) + 1); ++y) {
    float t = Clamp01((y - top) / std::max(1.0f, bottom - top));
    // Near the horizon the water mirrors the low sky; nearer it darkens.
    Color base = Mix(Mix(md.skyLow, md.skyMid, 0.3f), deep, std::pow(t, 0.6f));
    for (int x = 0; x < st.w; ++x) {
      float wave = Fbm(x * 0.04f / (0.15f + t), y * 0.9f / (0.1f + t * 0.6f), seed + 21, 3);
      float streak = Smooth(0.55f, 0.8f, wave);
      // A bell-shaped column of light under the sun. Its width grows from 5% of the picture at the
      // horizon to 17% at the near edge, while its strength halves from 1 to 0.5.
      float glitter = std::exp(-std::pow((x - sunX) / (st.w * (0.05f + 0.12f * t)), 2.0f)) * (1 - 0.5f * t);
      Color c = Mix(base, Mix(md.skyLow, md.light, 0.5f), streak * (0.25f + glitter * 0.9f));
      // The edges are reversed on purpose: only noise below 0.2 darkens the water, by up to 0.6 at
      // 0, so troughs and the bright streaks from 0.55 up never fall on the same pixel.
      c = Mix(c, Scale(base, 0.7f), Smooth(0.2f, 0.0f, wave) * 0.6f);
      st.img.At(x, y) = c;
    }
  }
}

void Clouds(Stage& st, float cover, float bottom) {
  const Mood& md = st.mood;
  uint32_t seed = st.seed + 31;
  Color lit = Mix(md.skyLow, md.light, 0.5f);
  if (st.spec.light == Light::Storm) lit = Rgb(120, 126, 136);
  Color shade = Mix(md.skyTop, Rgb(20, 20, 30), st.spec.light == Light::Storm ? 0.5f : 0.2f);
  for (int y = 0; y < std::min(st.h, static_cast<int>(bottom)); ++y)
    for (int x = 0; x < st.w; ++x) {
      // Measured in st.Unit() rather than pixels, so cloud shapes scale with the picture. The
      // noise below is sampled at 3 across and 8 down, which stretches the clouds sideways.
      float u = x / static_cast<float>(st.Unit()), v = y / static_cast<float>(st.Unit());
      float n = Fbm(u * 3.0f, v * 8.0f, seed, 5);
      // cover moves the threshold: at 0.85 clouds begin at noise 0.15 and are full at 0.40, at
      // 0.35 they need 0.65 to 0.90. The second factor, with reversed edges, thins them out from
      // 60% of bottom down to nothing at bottom.
      float d = Smooth(1 - cover, 1 - cover + 0.25f, n) * Smooth(bottom, bottom * 0.6f, static_cast<float>(y));
      if (d <= 0) continue;
      float lightSide = Clamp01(0.5f + (Fbm(u * 3.0f, v * 8.0f - 0.08f, seed, 5) - n) * 6);
      Color c = Mix(shade, lit, lightSide * 0.8f + 0.1f);
      st.img.At(x, y) = Mix(st.img.At(x, y), c, d * 0.9f);
    }
}

// Walks down from the top edge in steps of 3 to 7% of the height until it passes the horizon. With
// the horizon at half height that takes 8 to 17 steps. Each step goes down, so the loop ends.
void Lightning(Stage& st) {
  float x = st.w * static_cast<float>(st.rng.Range(0.2, 0.8)), y = 0;
  Poly path{Vec2{x, y}};
  while (y < st.horizon) {
    y += st.h * static_cast<float>(st.rng.Range(0.03, 0.07));
    x += st.w * static_cast<float>(st.rng.Signed()) * 0.06f;
    path.push_back(Vec2{x, y});
  }
  Mask m(st.w, st.h);
  FillPoly(m, Tube(path, std::vector<float>(path.size(), std::max(0.7f, st.Unit() * 0.006f))));
  // Halos sit at every second point and are laid down before the bolt is painted, so that the
  // near-white line stays crisp on top of them.
  for (size_t i = 0; i + 1 < path.size(); i += 2)
    Glow(st.img, path[i].x, path[i].y, st.Unit() * 0.06f, Rgb(140, 150, 255), 0.25f);
  PaintFlat(st.img, m, Rgb(245, 245, 255));
}

}  // namespace

// Fills every pixel, so it has to run before any other drawing on the stage. Within it the order
// is gradient, stars, sun or moon, clouds, then lightning, so clouds pass in front of the discs
// and the bolt in front of the clouds.
void DrawSky(Stage& st) {
  const Mood& md = st.mood;
  for (int y = 0; y < st.h; ++y) {
    float t = Clamp01(y / std::max(1.0f, st.horizon));
    // Two gradients that meet in skyMid at t = 0.55, so there is no visible seam. Rows below the
    // horizon have t = 1 and take skyLow, which later layers cover or blend with.
    Color c = t < 0.55f ? Mix(md.skyTop, md.skyMid, t / 0.55f) : Mix(md.skyMid, md.skyLow, (t - 0.55f) / 0.45f);
    for (int x = 0; x < st.w; ++x) st.img.At(x, y) = c;
  }
  Light l = st.spec.light;
  if (l == Light::Night || l == Light::Moonlit)
    for (int y = 0; y < static_cast<int>(st.horizon); ++y)
      for (int x = 0; x < st.w; ++x) {
        float s = Hash01(x, y, st.seed + 5);
        // The same hash value selects the star and sets its brightness: just above 0.994 it is
        // barely visible, and close to 1 it reaches 0.006 * 150 = 0.9.
        if (s > 0.994f) st.img.At(x, y) = Mix(st.img.At(x, y), Rgb(255, 250, 235), (s - 0.994f) * 150);
      }
  float u = st.Unit();
  if (l == Light::Day || l == Light::Dawn || l == Light::Dusk) {
    Glow(st.img, md.sun.x, md.sun.y, u * 0.35f, md.light, 0.35f);
    Mask sun(st.w, st.h);
    FillPoly(sun, Ellipse(md.sun.x, md.sun.y, u * 0.05f, u * 0.05f));
    PaintFlat(st.img, sun, Mix(md.light, Rgb(255, 255, 240), 0.6f));
  }
  // The random draw happens only for a Night scene that does not ask for a moon, so changing the
  // order of these tests would shift all later draws from st.rng. A daytime scene with a moon gets
  // both discs at md.sun, and the moon, with radius 0.09 against 0.05, covers the sun.
  if (st.spec.moon || l == Light::Moonlit || (l == Light::Night && st.rng.Chance(0.6))) {
    float r = u * (st.spec.moon ? 0.09f : 0.05f);
    Glow(st.img, md.sun.x, md.sun.y, r * 3.5f, Rgb(120, 140, 200), 0.3f);
    Mask moon(st.w, st.h);
    FillPoly(moon, Ellipse(md.sun.x, md.sun.y, r, r));
    uint32_t seed = st.seed;
    PaintWith(st.img, moon, [&](int x, int y) {
      float n = Fbm(x * 0.2f, y * 0.2f, seed + 9, 3);
      return Mix(Rgb(250, 248, 230), Rgb(200, 200, 196), Smooth(0.45f, 0.7f, n));
    });
  }
  float cover = l == Light::Storm ? 0.85f : (l == Light::Day ? 0.35f : 0.45f);
  cover += static_cast<float>(st.rng.Signed()) * 0.1f;
  // Storm clouds reach 10% below the horizon so that no clear strip is left above the land;
  // otherwise they end at three quarters of the way down to it.
  Clouds(st, cover, st.horizon * (l == Light::Storm ? 1.1f : 0.75f));
  if (l == Light::Storm) Lightning(st);
}

// Trunk and four tiers of branches go into one mask and are shaded together as a single shape, so
// the overlaps between tiers show no seams. base is the foot of the tree and height is measured up
// from there.
void DrawPine(Stage& st, float x, float base, float height, Color c, float fog) {
  Mask m(st.w, st.h);
  float w = height * 0.32f;
  FillPoly(m, Rect(x - height * 0.025f, base - height * 0.2f, x + height * 0.025f, base));
  for (int k = 0; k < 4; ++k) {
    // Each tier starts above the lower edge of the one before it. For a height of 100, the first
    // spans 100 to 45 above the base with a half width of about 14, the last 49 to 15 with about
    // 32. The trunk reaches 20, so it always joins the lowest tier.
    float top = base - height * (1.0f - k * 0.17f);
    float bot = base - height * (0.45f - k * 0.1f);
    float hw = w * (0.45f + k * 0.18f);
    FillPoly(m, Pts({x, top, x + hw, bot, x + hw * 0.3f, bot - height * 0.03f, x - hw * 0.3f, bot - height * 0.03f,
                     x - hw, bot}));
  }
  Material mat;
  mat.base = c;
  mat.rim = 0.4f;
  mat.texture = 0.25f;
  mat.textureScale = 0.5f;
  mat.relief = 0.6f;
  ShadeMask(st, m, mat, fog);
}

// Paints trunk, bark marks and leaves in that order, so the crown hides the upper trunk. It draws
// many values from st.rng, so adding or removing a birch changes everything random that follows.
void DrawBirch(Stage& st, float x, float base, float height, float fog) {
  float w = std::max(1.2f, height * 0.03f);
  Poly path;
  // x is part of the phase, which gives neighbouring trees different bends without using the
  // random generator.
  for (int i = 0; i <= 8; ++i) path.push_back(Vec2{x + std::sin(i * 0.7f + x) * w * 0.6f, base - height * i / 8.0f});
  Mask trunk(st.w, st.h);
  std::vector<float> radii;
  // One radius for each of the nine path points, tapering from w to 0.36 w. This loop and the one
  // that builds the path must keep the same count.
  for (int i = 0; i <= 8; ++i) radii.push_back(w * (1.0f - i * 0.08f));
  FillPoly(trunk, Tube(path, radii));
  // A few thin branches.
  for (int k = 0; k < 4; ++k) {
    float t = 0.45f + 0.12f * k;
    float side = (k % 2) ? 1.0f : -1.0f;
    Vec2 a{x, base - height * t};
    Vec2 b{x + side * height * 0.18f, base - height * (t + 0.12f)};
    FillPoly(trunk, Limb(a, b, w * 0.35f, w * 0.12f));
  }
  Material bark;
  bark.base = Rgb(232, 228, 214);
  bark.rim = 0.3f;
  bark.relief = 1.2f;
  ShadeMask(st, trunk, bark, fog);
  // The dark marks of birch bark.
  Mask marks(st.w, st.h);
  for (int k = 0; k < 10; ++k) {
    float t = static_cast<float>(st.rng.Range(0.05, 0.95));
    float yy = base - height * t;
    FillPoly(marks, Rect(x - w * 0.9f, yy, x + w * static_cast<float>(st.rng.Range(-0.2, 0.9)),
                         yy + std::max(0.8f, w * 0.25f)));
  }
  // Coverage is capped at 1 and then multiplied by the trunk's coverage, so a mark can never be
  // stronger than the trunk beneath it. The marks are wider than the trunk, and without this step
  // they would stick out into the air.
  for (float& v : marks.a) v = std::min(v, 1.0f);
  for (int y = marks.y0; y < marks.y1; ++y)
    for (int xx = marks.x0; xx < marks.x1; ++xx) marks.a[static_cast<size_t>(y) * st.w + xx] *= trunk.At(xx, y);
  PaintFlat(st.img, marks, Mix(Rgb(40, 36, 34), st.mood.fog, fog), 0.85f);
  // Leaves: a loose cloud of small yellow-green blobs.
  Mask leaves(st.w, st.h);
  for (int k = 0; k < 60; ++k) {
    float a = static_cast<float>(st.rng.Range(0, 6.283));
    // The square root spreads the leaves evenly over the disc; a plain random radius would crowd
    // them in the middle. The crown is centred at 78% of the height and reaches about 3% above the
    // top of the trunk.
    float rr = static_cast<float>(std::sqrt(st.rng.Unit())) * height * 0.28f;
    float cx = x + std::cos(a) * rr, cy = base - height * 0.78f + std::sin(a) * rr * 0.9f;
    float s = height * static_cast<float>(st.rng.Range(0.02, 0.04));
    FillPoly(leaves, Ellipse(cx, cy, s, s * 0.7f, a, 10));
  }
  Material leaf;
  leaf.base = st.spec.snow ? Rgb(200, 200, 190) : Rgb(150, 176, 70);
  leaf.texture = 0.3f;
  leaf.textureScale = 0.4f;
  leaf.rim = 0.6f;
  ShadeMask(st, leaves, leaf, fog);
}

// Every pixel works out its own block from its distance to the corner x0, y0, so no list of stones
// is kept. block is the width of a stone in pixels and a divisor here, so it must be above 0; the
// height is 60% of it.
void DrawStoneWall(Stage& st, float x0, float y0, float x1, float y1, Color stone, float block) {
  Mask m(st.w, st.h);
  FillPoly(m, Rect(x0, y0, x1, y1));
  uint32_t seed = st.seed;
  float bh = block * 0.6f;
  PaintWith(st.img, m, [&](int x, int y) {
    int row = static_cast<int>((y - y0) / bh);
    // Odd rows shift by half a block. With block = 20, a pixel 5 right and 15 down from the corner
    // is in row 1, shifted by 10, and so lies 15 pixels into column 0.
    float off = (row % 2) * block * 0.5f;
    float fx = std::fmod(x - x0 + off, block), fy = std::fmod(y - y0, bh);
    // Must use the same shift as fx, or the brightness picked per stone would change in the middle
    // of a stone instead of at its joint.
    int col = static_cast<int>((x - x0 + off) / block);
    float jitter = Hash01(col, row, seed + 17);
    float mortar = (fx < 1.2f || fy < 1.2f) ? 0.55f : 1.0f;
    float n = Fbm(x * 0.3f, y * 0.3f, seed + 19, 2);
    Color c = Scale(stone, (0.8f + 0.35f * jitter) * mortar * (0.85f + 0.3f * n));
    // Light from above on each block's top edge.
    if (fy > 1.2f && fy < 2.6f) c = Scale(c, 1.2f);
    return c;
  });
}

void DrawGlassTowers(Stage& st, float base, float height, float fog) {
  int n = 4 + st.rng.Below(5);
  Mask m(st.w, st.h);
  std::vector<Poly> towers;
  for (int k = 0; k < n; ++k) {
    float cx = st.w * (k + 0.5f) / n + static_cast<float>(st.rng.Signed()) * st.w * 0.05f;
    float hw = st.w * static_cast<float>(st.rng.Range(0.02, 0.05));
    float th = height * static_cast<float>(st.rng.Range(0.4, 1.0));
    float spire = th * static_cast<float>(st.rng.Range(0.1, 0.35));
    // The order of the points matters further down: 1 is the left shoulder, 2 the tip and 3 the
    // right shoulder, and the highlights are drawn along 1 to 2 and 2 to 3.
    towers.push_back(
        Pts({cx - hw, base, cx - hw, base - th, cx, base - th - spire, cx + hw, base - th, cx + hw, base}));
  }
  // All towers share one mask, so where two overlap the glass is blended once at 0.82 and does not
  // turn denser.
  for (const Poly& p : towers) FillPoly(m, p);
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  Color glass = Mix(Rgb(150, 220, 235), md.skyLow, 0.4f);
  PaintWith(
      st.img, m,
      [&](int x, int y) {
        float stripe = std::fmod(x * 0.7f + y * 0.25f, 9.0f) / 9.0f;
        // The integer divisions give each cell of 3 by 4 pixels one hash value, which makes it a
        // window that is lit or dark as a whole. Lit cells show only when the mood's darkness is
        // above 0.4.
        float lit = Hash01(x / 3, y / 4, seed + 23);
        Color c = Mix(glass, Scale(md.skyTop, 0.8f), 0.3f + 0.4f * stripe);
        if (md.darkness > 0.4f && lit > 0.8f) c = Mix(c, Rgb(255, 220, 150), md.darkness);
        return Mix(c, md.fog, fog);
      },
      0.82f);
  // Bright edges catch the light.
  for (const Poly& p : towers) {
    Mask edge(st.w, st.h);
    FillPoly(edge, Limb(p[1], p[2], 0.6f, 0.4f));
    FillPoly(edge, Limb(p[2], p[3], 0.4f, 0.6f));
    PaintFlat(st.img, edge, Mix(md.light, Rgb(255, 255, 255), 0.5f), 0.7f);
  }
}

namespace {

// Draws the farthest range first and each nearer one over it, lower down, less tall and with less
// fog: 0.75, 0.5, 0.25. A fifth layer would get a negative fog value, so layers should stay at
// four or fewer.
void Mountains(Stage& st, float base, int layers) {
  for (int k = 0; k < layers; ++k) {
    float fog = 0.75f - 0.25f * k;
    float y = base + k * st.h * 0.04f;
    Poly p = Ridge(st, y, st.h * (0.28f - 0.05f * k), 1.2f + k * 0.5f, st.seed + 40 + k, 0.6f);
    Mask m(st.w, st.h);
    FillPoly(m, p);
    Color rock = Mix(Rgb(90, 88, 96), st.mood.ground, 0.3f);
    uint32_t seed = st.seed;
    const Mood& md = st.mood;
    // The snow line stays 17% of the picture height above each layer's foot, while the ridges
    // shrink from 28% to 18% over three layers. The far range therefore carries much more snow
    // than the near one.
    float snowLine = y - st.h * 0.17f;
    PaintWith(st.img, m, [&](int x, int yy) {
      float n = Fbm(x * 0.05f, yy * 0.05f, seed + 50 + k, 3);
      Color c = Scale(rock, 0.7f + 0.6f * n);
      if (yy < snowLine + n * st.h * 0.05f) c = Mix(Rgb(236, 240, 248), md.light, 0.2f);
      c = Mix(Scale(c, 0.5f), c, Clamp01(0.5f + (md.lx > 0 ? 1 : -1) * (n - 0.5f) * 2));
      return Mix(c, md.fog, fog);
    });
  }
}

void TreeLine(Stage& st, float base, float height, float fog, int count) {
  Color c = Mix(Rgb(30, 60, 40), st.mood.ground, 0.3f);
  for (int k = 0; k < count; ++k) {
    // Each tree keeps to its own slot of the width with a random place inside it, so the row has
    // no large bare stretch yet does not look planted.
    float x = st.w * (k + static_cast<float>(st.rng.Unit())) / count;
    float hh = height * static_cast<float>(st.rng.Range(0.6, 1.1));
    DrawPine(st, x, base + static_cast<float>(st.rng.Unit()) * height * 0.1f, hh, c, fog);
  }
}

// Builds the row from left to right, each house painted over the edge of the last. It starts 5%
// outside the picture so that the first wall can be cut off by the frame.
void Houses(Stage& st, float base, float height, float fog, bool castle) {
  const Mood& md = st.mood;
  float x = -st.w * 0.05f;
  while (x < st.w) {
    float wdt = st.w * static_cast<float>(st.rng.Range(0.1, 0.2));
    float hh = height * static_cast<float>(st.rng.Range(0.5, 1.0));
    Mask wall(st.w, st.h), roof(st.w, st.h);
    bool tower = castle ? st.rng.Chance(0.5) : st.rng.Chance(0.15);
    FillPoly(wall, Rect(x, base - hh, x + wdt, base));
    if (castle) {
      int teeth = 3 + st.rng.Below(3);
      for (int t = 0; t < teeth; ++t) {
        float tx = x + wdt * (t + 0.1f) / teeth;
        // The teeth reach one pixel down into the wall, so no thin line of background shows
        // between them and the wall top.
        FillPoly(wall, Rect(tx, base - hh - hh * 0.08f, tx + wdt / teeth * 0.55f, base - hh + 1));
      }
      if (tower)
        FillPoly(roof,
                 Pts({x - wdt * 0.1f, base - hh, x + wdt * 0.5f, base - hh - hh * 0.5f, x + wdt * 1.1f, base - hh}));
    } else {
      FillPoly(roof,
               Pts({x - wdt * 0.08f, base - hh, x + wdt * 0.5f, base - hh - wdt * 0.55f, x + wdt * 1.08f, base - hh}));
    }
    Material m;
    m.base =
        castle ? Rgb(150, 146, 138) : Mix(Rgb(190, 170, 140), Rgb(150, 150, 160), static_cast<float>(st.rng.Unit()));
    m.relief = 0.3f;
    m.texture = 0.15f;
    m.textureScale = 0.3f;
    ShadeMask(st, wall, m, fog);
    Material r;
    r.base = st.spec.snow ? Rgb(230, 235, 245) : (castle ? Rgb(70, 70, 96) : Rgb(140, 60, 48));
    r.relief = 0.4f;
    ShadeMask(st, roof, r, fog);
    // Windows, lit after dark.
    Mask win(st.w, st.h);
    // One row of windows for each 0.08 of st.Unit() in wall height, and at least one. A wall of 40
    // with a unit of 200 gives 40 / 16 = 2.5, so two rows.
    int rows = std::max(1, static_cast<int>(hh / (st.Unit() * 0.08f)));
    for (int rr = 0; rr < rows; ++rr)
      for (int cc = 0; cc < 2; ++cc) {
        float wx = x + wdt * (0.22f + 0.4f * cc), wy = base - hh + hh * (rr + 0.3f) / rows;
        FillPoly(win, Rect(wx, wy, wx + wdt * 0.16f, wy + hh * 0.3f / rows));
      }
    Color lit = md.darkness > 0.3f ? Rgb(255, 200, 110) : Rgb(50, 50, 66);
    PaintFlat(st.img, win, Mix(lit, md.fog, fog), 0.9f);
    if (md.darkness > 0.3f)
      Glow(st.img, x + wdt * 0.5f, base - hh * 0.5f, wdt * 0.5f, Rgb(255, 170, 80), 0.08f * md.darkness);
    // The advance is 85 to 105% of the house width, so neighbours overlap or leave a narrow gap.
    // It is at least 8.5% of the picture width, which guarantees that the loop ends.
    x += wdt * static_cast<float>(st.rng.Range(0.85, 1.05));
  }
}

void Ships(Stage& st, float waterline, float size, float fog, int count) {
  for (int k = 0; k < count; ++k) {
    float cx = st.w * (k + 0.3f + 0.4f * static_cast<float>(st.rng.Unit())) / count;
    float s = size * static_cast<float>(st.rng.Range(0.6, 1.0));
    Mask hull(st.w, st.h), rig(st.w, st.h), sail(st.w, st.h);
    FillPoly(hull, Pts({cx - s, waterline - s * 0.25f, cx + s * 1.1f, waterline - s * 0.3f, cx + s * 0.8f,
                        waterline + s * 0.05f, cx - s * 0.8f, waterline + s * 0.05f}));
    for (int mast = 0; mast < 2; ++mast) {
      float mx = cx - s * 0.35f + mast * s * 0.7f;
      // The mast ends at 0.2 s above the waterline, below the hull's upper edge at 0.25 to 0.3 s,
      // so it meets the hull without a gap. The sails are shaded last and cover the masts.
      FillPoly(rig, Rect(mx - s * 0.025f, waterline - s * 1.5f, mx + s * 0.025f, waterline - s * 0.2f));
      FillPoly(sail, Pts({mx - s * 0.35f, waterline - s * 1.3f, mx + s * 0.35f, waterline - s * 1.3f, mx + s * 0.3f,
                          waterline - s * 0.5f, mx - s * 0.3f, waterline - s * 0.5f}));
    }
    Material wood;
    wood.base = Rgb(80, 52, 36);
    wood.relief = 0.5f;
    ShadeMask(st, hull, wood, fog);
    ShadeMask(st, rig, wood, fog);
    Material canvas;
    canvas.base = Rgb(226, 216, 190);
    canvas.relief = 0.6f;
    ShadeMask(st, sail, canvas, fog);
  }
}

void RoadInPerspective(Stage& st, float top) {
  float vx = st.w * static_cast<float>(st.rng.Range(0.35, 0.65));
  Mask road(st.w, st.h);
  float bend = st.w * static_cast<float>(st.rng.Signed()) * 0.25f;
  // Both edges start 2 pixels from vx and share the same bend, so the road is a narrow strip at
  // the horizon that turns as one and leaves the picture 10% beyond either side.
  Poly left = Bezier(Vec2{vx - 2, top}, Vec2{vx + bend, top + (st.h - top) * 0.4f}, Vec2{st.w * 0.15f, st.h * 0.9f},
                     Vec2{-st.w * 0.1f, st.h + 2.0f});
  Poly right = Bezier(Vec2{vx + 2, top}, Vec2{vx + bend + 6, top + (st.h - top) * 0.4f},
                      Vec2{st.w * 0.85f, st.h * 0.9f}, Vec2{st.w * 1.1f, st.h + 2.0f});
  Poly p = left;
  // The right edge is appended backwards, from the bottom up, so that the outline runs once around
  // the road instead of crossing over itself. The loop condition lets the unsigned index reach 0
  // and stop there.
  for (size_t i = right.size(); i-- > 0;) p.push_back(right[i]);
  FillPoly(road, p);
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  Color c = st.spec.snow ? Rgb(200, 204, 214) : Rgb(130, 110, 84);
  PaintWith(st.img, road, [&](int x, int y) {
    float t = Clamp01((y - top) / (st.h - top));
    // Dividing by the nearness t fans the ruts out from vx: they are about 26 pixels apart at the
    // bottom edge. The 0.02 avoids a division by zero at the top, where the factor t below also
    // fades them out.
    float rut = 0.5f + 0.5f * std::sin((x - vx) / (0.02f + t) * 0.25f);
    float n = Fbm(x * 0.1f, y * 0.4f, seed + 61, 3);
    Color g = Scale(c, 0.8f + 0.3f * n - 0.12f * rut * t);
    return Mix(g, md.fog, (1 - t) * 0.5f);
  });
}

void IceSheet(Stage& st, float top) {
  Mask ice(st.w, st.h);
  FillPoly(ice, Rect(0, top, static_cast<float>(st.w), static_cast<float>(st.h)));
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  bool glassy = st.spec.glass;
  PaintWith(st.img, ice, [&](int x, int y) {
    float t = Clamp01((y - top) / (st.h - top));
    float n = Fbm(x * 0.03f, y * 0.12f, seed + 71, 4);
    Color c = Mix(Mix(md.skyLow, Rgb(220, 236, 246), 0.5f), Rgb(120, 170, 200), t * 0.6f + (n - 0.5f) * 0.5f);
    if (glassy) c = Mix(c, Rgb(40, 150, 110), 0.55f);
    return Mix(c, md.light, Smooth(0.6f, 0.8f, n) * 0.3f);
  });
  // A cracked scene always gets cracks and a glassy one without that flag never does; any other
  // scene leaves it to chance. The random draw is made only in that last case.
  if (!st.spec.cracked && (glassy || st.rng.Chance(0.5))) return;
  // Cracks branching from a point in the foreground.
  float cx = st.w * static_cast<float>(st.rng.Range(0.35, 0.65)), cy = top + (st.h - top) * 0.65f;
  Mask crack(st.w, st.h), edge(st.w, st.h);
  for (int k = 0; k < 7; ++k) {
    // Seven cracks set out 0.9 radians apart, which with the jitter covers nearly the full circle.
    // The vertical steps are squashed to 0.45 so that the star seems to lie flat on the ice.
    float a = static_cast<float>(k * 0.9f + st.rng.Signed() * 0.4f);
    Poly path{Vec2{cx, cy}};
    float x = cx, y = cy, len = st.Unit() * static_cast<float>(st.rng.Range(0.2, 0.55));
    for (int s = 0; s < 9; ++s) {
      a += static_cast<float>(st.rng.Signed()) * 0.5f;
      x += std::cos(a) * len / 9;
      y += std::sin(a) * len / 9 * 0.45f;
      path.push_back(Vec2{x, y});
      if (st.rng.Chance(0.25)) {
        Vec2 end{x + std::cos(a + 1.0f) * len * 0.2f, y + std::sin(a + 1.0f) * len * 0.08f};
        FillPoly(crack, Limb(Vec2{x, y}, end, 0.6f, 0.3f));
      }
    }
    std::vector<float> r;
    // Ten path points, so the factor falls from 1 to 0.1 at the tip, and the floor of 0.4 keeps
    // the end from vanishing.
    for (size_t i = 0; i < path.size(); ++i) r.push_back(std::max(0.4f, st.Unit() * 0.008f * (1 - i / 10.0f)));
    FillPoly(crack, Tube(path, r));
    FillPoly(edge, Translate(Tube(path, r), 0.8f, 1.0f));
  }
  // The pale copy, shifted right and down, goes first; the dark crack then covers most of it and
  // leaves a thin bright rim on one side.
  PaintFlat(st.img, edge, Rgb(245, 250, 255), 0.7f);
  PaintFlat(st.img, crack, Rgb(30, 60, 90), 0.9f);
}

void Interior(Stage& st, bool vault) {
  // Has to stay a reference: the hearth below moves st.mood.sun, and the lighting pass at the end
  // reads the new place through md. A copy would leave the light where it was.
  const Mood& md = st.mood;
  float floorTop = st.h * 0.66f;
  Color stone = vault ? Rgb(92, 92, 100) : Rgb(120, 100, 80);
  // This wall and the floor below together cover the whole picture, so nothing of the sky remains
  // visible.
  DrawStoneWall(st, 0, 0, static_cast<float>(st.w), floorTop, stone, st.Unit() * 0.12f);
  // Arches along the back wall; a room may have a hearth or tall windows.
  int feature = vault ? 0 : st.rng.Below(3);
  int arches = 2 + st.rng.Below(2);
  for (int k = 0; k < arches && feature == 0; ++k) {
    float cx = st.w * (k + 0.5f) / arches, hw = st.w * 0.3f / arches;
    Mask a(st.w, st.h);
    Poly p = Rect(cx - hw, floorTop - st.h * 0.35f, cx + hw, floorTop);
    FillPoly(a, p);
    FillPoly(a, Ellipse(cx, floorTop - st.h * 0.35f, hw, hw * 0.9f));
    PaintWith(st.img, a, [&](int, int y) {
      return Mix(Rgb(8, 8, 12), Scale(stone, 0.25f), Clamp01((y - (floorTop - st.h * 0.45f)) / (st.h * 0.45f)));
    });
  }
  if (feature == 1) {
    float cx = st.w * static_cast<float>(st.rng.Range(0.3, 0.7)), hw = st.w * 0.18f;
    Mask surround(st.w, st.h), mouth(st.w, st.h);
    FillPoly(surround, Rect(cx - hw, floorTop - st.h * 0.32f, cx + hw, floorTop));
    FillPoly(mouth, Rect(cx - hw * 0.7f, floorTop - st.h * 0.22f, cx + hw * 0.7f, floorTop));
    Material m;
    m.base = Scale(stone, 1.2f);
    m.relief = 0.3f;
    m.texture = 0.2f;
    ShadeMask(st, surround, m);
    PaintFlat(st.img, mouth, Rgb(20, 12, 10));
    Mask fire(st.w, st.h);
    for (int k = 0; k < 5; ++k) {
      float fx = cx - hw * 0.5f + hw * 0.25f * k, fh = st.h * static_cast<float>(st.rng.Range(0.06, 0.14));
      FillPoly(fire, Pts({fx - hw * 0.12f, floorTop, fx, floorTop - fh, fx + hw * 0.12f, floorTop}));
    }
    PaintWith(st.img, fire, [&](int, int y) {
      return Mix(Rgb(255, 230, 120), Rgb(230, 70, 20), Clamp01((floorTop - y) / (st.h * 0.12f)));
    });
    // Makes the fire the centre of the room's light. This changes the stage's mood for good, so
    // anything drawn later that reads the sun also sees it at the hearth.
    st.mood.sun = Vec2{cx, floorTop - st.h * 0.1f};
  } else if (feature == 2) {
    int n = 2 + st.rng.Below(2);
    for (int k = 0; k < n; ++k) {
      float cx = st.w * (k + 0.5f) / n, hw = st.w * 0.1f;
      Mask win(st.w, st.h);
      FillPoly(win, Rect(cx - hw, floorTop - st.h * 0.45f, cx + hw, floorTop - st.h * 0.12f));
      FillPoly(win, Ellipse(cx, floorTop - st.h * 0.45f, hw, hw));
      Color sky = md.darkness > 0.5f ? Rgb(30, 40, 80) : Rgb(170, 200, 230);
      PaintWith(st.img, win, [&](int x, int y) {
        bool bar = std::fabs(x - cx) < 0.8f || std::fmod(y - (floorTop - st.h * 0.45f), hw * 0.8f) < 0.8f;
        return bar ? Rgb(30, 26, 24)
                   : Mix(sky, Rgb(230, 240, 250), Clamp01((y - floorTop + st.h * 0.45f) / (st.h * 0.4f)) * 0.3f);
      });
    }
  }
  // Floor flags in perspective towards a vanishing point.
  Mask floor(st.w, st.h);
  FillPoly(floor, Rect(0, floorTop, static_cast<float>(st.w), static_cast<float>(st.h)));
  // The vanishing point lies 30% of the height above the floor's edge, so depth runs from about
  // 0.47 there to 1 at the bottom and never comes near zero in the divisions below.
  float vx = st.w * 0.5f, vy = floorTop - st.h * 0.3f;
  PaintWith(st.img, floor, [&](int x, int y) {
    float depth = (y - vy) / (st.h - vy);
    float u = (x - vx) / depth, v = 1.0f / depth;
    // fmod keeps the sign of its input, and u is negative left of the centre; adding 100 keeps the
    // value positive. The extra 0.5 puts the middle of a flag, not a joint, under the vanishing
    // point.
    bool line = std::fabs(std::fmod(u / (st.w * 0.15f) + 100.5f, 1.0f) - 0.5f) > 0.47f ||
                std::fabs(std::fmod(v * 2.2f, 1.0f) - 0.5f) > 0.45f;
    Color c = Scale(stone, 0.7f * (0.5f + 0.5f * depth));
    return line ? Scale(c, 0.6f) : c;
  });
  // Darkness gathers at the edges; the room is lit from within.
  for (int y = 0; y < st.h; ++y)
    for (int x = 0; x < st.w; ++x) {
      float dx = (x - md.sun.x) / st.w, dy = (y - md.sun.y) / st.h;
      // Light falls off with the distance from the sun's place, in fractions of the picture: a
      // quarter of the width away it is still 0.80. A room with windows gets 0.35 more everywhere.
      float lightAmt = std::exp(-(dx * dx + dy * dy) * 3.5f) + (feature == 2 ? 0.35f : 0.0f);
      Color& p = st.img.At(x, y);
      // Multiplies what is already there, so it must run once and after wall, feature and floor
      // are painted.
      p = Color{p.r * (md.ambient.r * 1.5f + md.light.r * lightAmt),
                p.g * (md.ambient.g * 1.5f + md.light.g * lightAmt),
                p.b * (md.ambient.b * 1.5f + md.light.b * lightAmt)};
    }
}

// Covers everything from about an eighth of the height downwards with rock, then sets a dark
// opening into it. ground is where the opening stands and must be well below a quarter of the
// height, since the arch's height is measured from there.
void CaveFace(Stage& st, float ground) {
  Mask rock(st.w, st.h);
  FillPoly(rock, Ridge(st, st.h * 0.12f, st.h * 0.08f, 2.0f, st.seed + 81));
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  PaintWith(st.img, rock, [&](int x, int y) {
    float n = Fbm(x * 0.04f, y * 0.04f, seed + 83, 5);
    Color c = Scale(Rgb(110, 100, 92), 0.55f + 0.8f * n);
    return Color{c.r * (md.ambient.r + md.light.r * 0.6f), c.g * (md.ambient.g + md.light.g * 0.6f),
                 c.b * (md.ambient.b + md.light.b * 0.6f)};
  });
  float cx = st.w * static_cast<float>(st.rng.Range(0.4, 0.6)), rw = st.w * 0.32f, rh = (ground - st.h * 0.25f);
  Mask mouth(st.w, st.h);
  Poly p;
  for (int i = 0; i <= 24; ++i) {
    float a = 3.14159f * i / 24;
    float wob = 1 + 0.08f * std::sin(i * 1.7f);
    // The points run over a half circle from right to left, and closing the polygon gives the flat
    // floor. The wobble of up to 8% comes from the point's index, so it is the same in every cave.
    p.push_back(Vec2{cx + std::cos(a) * rw * wob, ground - std::sin(a) * rh * wob});
  }
  FillPoly(mouth, p);
  PaintWith(st.img, mouth, [&](int x, int y) {
    float dx = (x - cx) / rw, dy = (ground - y) / rh;
    float d = std::sqrt(dx * dx + dy * dy);
    // Black up to 0.2 from the middle of the floor line, then lighter towards the rim, where the
    // factor reaches (1 - 0.2) * 0.9 = 0.72.
    return Scale(Rgb(40, 32, 30), Clamp01(d - 0.2f) * 0.9f);
  });
}

}  // namespace

float DrawSetting(Stage& st) {
  const SceneSpec& sp = st.spec;
  float hz = st.horizon;
  float ground = st.h * 0.86f;
  Color grass = st.mood.ground;
  switch (sp.setting) {
    case Setting::Harbour:
    case Setting::Sea: {
      if (sp.setting == Setting::Harbour || sp.glass) {
        DrawGlassTowers(st, hz + 1, st.h * 0.28f, 0.35f);
      } else {
        Flat(st, Ridge(st, hz, st.h * 0.03f, 1.0f, st.seed + 90), Mix(st.mood.fog, st.mood.skyTop, 0.3f));
      }
      // Covers the feet of the towers or the far shore, which therefore seem to rise from the
      // waterline. The ships follow, since this call would wipe them out.
      Water(st, hz, static_cast<float>(st.h));
      Ships(st, hz + st.h * 0.06f, st.Unit() * 0.07f, 0.3f, 1 + st.rng.Below(3));
      if (sp.setting == Setting::Harbour) {
        ground = st.h * 0.82f;
        DrawStoneWall(st, 0, ground, static_cast<float>(st.w), static_cast<float>(st.h), Rgb(130, 124, 116),
                      st.Unit() * 0.1f);
        Mask shade(st.w, st.h);
        FillPoly(shade, Rect(0, ground, static_cast<float>(st.w), static_cast<float>(st.h)));
        PaintWith(
            st.img, shade,
            [&](int, int y) {
              return Scale(st.mood.ambient, 0.4f + 0.6f * Clamp01(1 - (y - ground) / (st.h - ground)));
            },
            0.35f);
      }
      break;
    }
    case Setting::Forest:
      Mountains(st, hz, 1);
      TreeLine(st, hz + st.h * 0.02f, st.h * 0.22f, 0.6f, 9);
      Ground(st, hz + st.h * 0.03f, grass, 0.3f);
      if (sp.birch) {
        int n = 4 + st.rng.Below(3);
        for (int k = 0; k < n; ++k) {
          float x = st.w * (k + static_cast<float>(st.rng.Range(0.1, 0.9))) / n;
          float depth = static_cast<float>(st.rng.Unit());
          // One random depth sets all three values, so they agree: at 0 a tree stands just under
          // the horizon, 35% of the picture high and hazy; at 1 it stands far lower, 85% high and
          // clear of fog.
          DrawBirch(st, x, hz + st.h * (0.12f + 0.3f * depth), st.h * (0.35f + 0.5f * depth), 0.4f * (1 - depth));
        }
      } else {
        TreeLine(st, hz + st.h * 0.1f, st.h * 0.3f, 0.3f, 5);
      }
      break;
    case Setting::Mountains:
      Mountains(st, hz, 3);
      Ground(st, hz + st.h * 0.12f, grass, 0.4f);
      break;
    case Setting::Cave:
      Ground(st, hz, grass, 0.3f);
      CaveFace(st, ground);
      break;
    case Setting::Town:
    case Setting::Castle:
      Ground(st, hz, Rgb(110, 104, 96), 0.3f);
      Houses(st, hz + st.h * 0.02f, st.h * 0.3f, 0.35f, sp.setting == Setting::Castle);
      if (sp.setting == Setting::Town) RoadInPerspective(st, hz + st.h * 0.02f);
      break;
    case Setting::Interior:
    case Setting::Vault:
      Interior(st, sp.setting == Setting::Vault);
      ground = st.h * 0.88f;
      break;
    case Setting::Ice:
      Mountains(st, hz, 1);
      TreeLine(st, hz + 1, st.h * 0.12f, 0.5f, 12);
      // Comes after the trees so that the ice covers their feet and gives the far shore a straight
      // edge.
      IceSheet(st, hz + 1);
      break;
    case Setting::Road:
      Mountains(st, hz, 2);
      Ground(st, hz, grass, 0.3f);
      RoadInPerspective(st, hz);
      if (!sp.snow || st.rng.Chance(0.5)) TreeLine(st, hz + st.h * 0.02f, st.h * 0.15f, 0.5f, 4);
      break;
    case Setting::River:
    case Setting::Swamp:
      Mountains(st, hz, 2);
      Ground(st, hz, grass, 0.3f);
      Water(st, hz + st.h * 0.08f, st.h * 0.78f);
      TreeLine(st, hz + st.h * 0.02f, st.h * 0.15f, 0.5f, 6);
      break;
    case Setting::Sky:
      Flat(st, Ridge(st, hz + st.h * 0.1f, st.h * 0.05f, 1.0f, st.seed + 91), Mix(st.mood.fog, grass, 0.4f));
      break;
    default:
      if (st.rng.Chance(0.6)) Mountains(st, hz, 2);
      Ground(st, hz, grass, 0.35f);
      break;
  }
  return ground;
}

// Blends over the finished picture, so it belongs after the setting and whatever should stand in
// the weather. Fog, rain and snow are independent and can all occur in one scene.
void DrawWeather(Stage& st) {
  const SceneSpec& sp = st.spec;
  if (sp.fog) {
    for (int y = 0; y < st.h; ++y)
      for (int x = 0; x < st.w; ++x) {
        float n = Fbm(x * 0.02f, y * 0.05f, st.seed + 97, 3);
        // The fog is a band around the horizon: full there, and down to 37% at a fifth of the
        // picture height above or below.
        float band = std::exp(-std::pow((y - st.horizon) / (st.h * 0.2f), 2.0f));
        st.img.At(x, y) = Mix(st.img.At(x, y), st.mood.fog, band * (0.3f + 0.5f * n));
      }
  }
  if (sp.rain || sp.light == Light::Storm) {
    Mask m(st.w, st.h);
    // One drop for every 120 pixels keeps the density equal at any size; 300 by 200 gives 500. A
    // single slant is drawn for all of them, so the streaks stay parallel.
    int drops = st.w * st.h / 120;
    float slant = static_cast<float>(st.rng.Range(0.15, 0.35));
    for (int k = 0; k < drops; ++k) {
      float x = static_cast<float>(st.rng.Unit()) * st.w, y = static_cast<float>(st.rng.Unit()) * st.h;
      float len = st.Unit() * 0.05f;
      FillPoly(m, Limb(Vec2{x, y}, Vec2{x - len * slant, y + len}, 0.35f, 0.35f), MaskOp::Union, 0.6f);
    }
    PaintFlat(st.img, m, Mix(st.mood.light, st.mood.fog, 0.5f), 0.45f);
  }
  if (sp.snow) {
    Mask m(st.w, st.h);
    int flakes = st.w * st.h / 150;
    for (int k = 0; k < flakes; ++k) {
      float x = static_cast<float>(st.rng.Unit()) * st.w, y = static_cast<float>(st.rng.Unit()) * st.h;
      float r = st.Unit() * static_cast<float>(st.rng.Range(0.003, 0.009));
      FillPoly(m, Ellipse(x, y, r, r, 0, 8));
    }
    PaintFlat(st.img, m, Rgb(245, 248, 255), 0.85f);
  }
}

}  // namespace assetgen
