// The light of a scene by time of day, and the pseudo-3D shading of flat
// shapes: a blurred mask's slope stands in for the surface normal.
#include "tools/assets/Stage.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Noise.h"

namespace assetgen {

// Holds the picture being painted with its generator and light, and shades flat masks so that they
// look solid. A mood from MakeMood has to be in the stage before ShadeMask runs, since its light
// direction, colours and fog are read from there. Glow and Vignette then work on pixels already in
// the image, so whatever is painted after Vignette stays undarkened. The noise seed takes higher
// bits of the scene seed, which lets textures be computed without drawing from the generator.
Stage::Stage(int width, int height, const SceneSpec& s)
    : img(width, height), w(width), h(height), rng(s.seed), spec(s), seed(static_cast<uint32_t>(s.seed >> 17)) {}

Mood MakeMood(const SceneSpec& spec, int w, int h, float horizon, Rng& rng) {
  Mood m;
  // The light sits left or right of the middle, so shapes get a lit and a dark side. The same
  // generator calls are made for each kind of light, which keeps later draws in step.
  float side = rng.Chance(0.5) ? 0.25f : 0.75f;
  side += static_cast<float>(rng.Signed()) * 0.12f;
  // This height, just above the horizon, is the one dawn keeps; the other cases set their own.
  m.sun = Vec2{w * side, horizon - h * 0.06f};
  m.darkness = 0;
  switch (spec.light) {
    case Light::Dawn:
      m.skyTop = Rgb(64, 84, 150);
      m.skyMid = Rgb(196, 150, 170);
      m.skyLow = Rgb(255, 196, 140);
      m.light = Rgb(255, 205, 160);
      m.ambient = Rgb(92, 92, 132);
      m.fog = Rgb(214, 180, 176);
      m.ground = Rgb(84, 104, 70);
      break;
    case Light::Dusk:
      m.skyTop = Rgb(36, 36, 92);
      m.skyMid = Rgb(170, 84, 110);
      m.skyLow = Rgb(255, 150, 70);
      m.light = Rgb(255, 150, 80);
      m.ambient = Rgb(70, 56, 100);
      m.fog = Rgb(170, 100, 110);
      m.ground = Rgb(60, 60, 56);
      m.sun.y = horizon - h * 0.02f;
      m.darkness = 0.45f;
      break;
    case Light::Night:
      m.skyTop = Rgb(6, 8, 24);
      m.skyMid = Rgb(16, 24, 56);
      m.skyLow = Rgb(34, 48, 86);
      m.light = Rgb(150, 170, 230);
      m.ambient = Rgb(22, 28, 52);
      m.fog = Rgb(34, 46, 80);
      m.ground = Rgb(26, 32, 40);
      m.sun.y = h * 0.16f;
      m.darkness = 1;
      break;
    case Light::Moonlit:
      m.skyTop = Rgb(10, 16, 44);
      m.skyMid = Rgb(30, 48, 96);
      m.skyLow = Rgb(66, 86, 130);
      m.light = Rgb(200, 215, 255);
      m.ambient = Rgb(30, 40, 72);
      m.fog = Rgb(60, 76, 116);
      m.ground = Rgb(30, 38, 50);
      m.sun.y = h * 0.2f;
      m.darkness = 0.9f;
      break;
    case Light::Storm:
      m.skyTop = Rgb(30, 34, 44);
      m.skyMid = Rgb(62, 70, 82);
      m.skyLow = Rgb(104, 112, 118);
      m.light = Rgb(200, 210, 230);
      m.ambient = Rgb(52, 58, 70);
      m.fog = Rgb(84, 92, 102);
      m.ground = Rgb(44, 52, 50);
      m.sun.y = h * 0.1f;
      m.darkness = 0.6f;
      break;
    case Light::FireLit:
      m.skyTop = Rgb(14, 10, 16);
      m.skyMid = Rgb(40, 24, 24);
      m.skyLow = Rgb(90, 48, 30);
      m.light = Rgb(255, 170, 90);
      m.ambient = Rgb(44, 28, 30);
      m.fog = Rgb(70, 40, 30);
      m.ground = Rgb(50, 36, 28);
      m.sun.y = h * 0.45f;
      m.darkness = 0.8f;
      break;
    default:
      m.skyTop = Rgb(60, 118, 200);
      m.skyMid = Rgb(128, 176, 226);
      m.skyLow = Rgb(206, 226, 238);
      m.light = Rgb(255, 248, 230);
      m.ambient = Rgb(112, 128, 158);
      m.fog = Rgb(190, 210, 226);
      m.ground = Rgb(92, 126, 66);
      m.sun.y = h * 0.12f;
      break;
  }
  if (spec.snow) {
    // Snow is applied after the switch because it needs the final ambient colour and darkness. The
    // ambient share is 0.35 at darkness 0 and 0.75 at darkness 1, so snow dims at night.
    m.ground = Mix(Rgb(230, 236, 246), m.ambient, 0.35f + 0.4f * m.darkness);
    m.fog = Mix(m.fog, Rgb(220, 226, 236), 0.4f);
  }
  // A little per-picture colour drift so that similar scenes differ.
  float drift = static_cast<float>(rng.Signed()) * 0.06f;
  m.skyTop = Color{m.skyTop.r * (1 + drift), m.skyTop.g, m.skyTop.b * (1 - drift)};
  m.skyMid = Color{m.skyMid.r, m.skyMid.g * (1 + drift), m.skyMid.b};
  // The light's direction runs from the picture's centre to the sun. Since y grows downwards, a
  // sun above the centre gives a negative ly.
  float dx = m.sun.x - w * 0.5f, dy = m.sun.y - h * 0.5f;
  // The small addend prevents a division by zero if the sun lies exactly at the centre.
  float len = std::sqrt(dx * dx + dy * dy) + 1e-3f;
  m.lx = dx / len * 0.8f;
  m.ly = dy / len * 0.8f;
  m.lz = 0.6f;
  // Together 0.8 and 0.6 make a vector of about length 1. Day leans the light more towards the
  // viewer, and ShadeMask normalises it before use.
  if (spec.light == Light::Day) m.lz = 0.9f;
  return m;
}

void ShadeMask(Stage& st, const Mask& m, const Material& mat, float fog) {
  if (m.x0 >= m.x1) return;
  int pad = 2;
  int bw = m.x1 - m.x0, bh = m.y1 - m.y0;
  // The blur radius follows the shorter side: 40 pixels with relief 1 give 7. The lower limit
  // keeps small shapes rounded and the upper one stops large shapes from being blurred throughout.
  int r = std::clamp(static_cast<int>(std::min(bw, bh) * 0.18f * mat.relief), 1, 14);
  // The margin brings in empty pixels around the shape, so the height can fall off at its outline.
  // It is cut to the mask's bounds.
  int x0 = std::max(0, m.x0 - r - pad), x1 = std::min(m.w, m.x1 + r + pad);
  int y0 = std::max(0, m.y0 - r - pad), y1 = std::min(m.h, m.y1 + r + pad);
  int W = x1 - x0, H = y1 - y0;
  std::vector<float> a(static_cast<size_t>(W) * H), t(a.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) a[static_cast<size_t>(y) * W + x] = m.At(x0 + x, y0 + y);
  // Two box blurs, horizontal and vertical, make a tent-shaped height field.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < H; ++y) {
      float acc = 0;
      for (int x = -r; x <= r; ++x) acc += (x >= 0 && x < W) ? a[static_cast<size_t>(y) * W + x] : 0;
      // A running sum over x - r to x + r makes the cost independent of r. The value is stored
      // before the window slides, and pixels outside count as zero.
      for (int x = 0; x < W; ++x) {
        t[static_cast<size_t>(y) * W + x] = acc / (2 * r + 1);
        int add = x + r + 1, sub = x - r;
        if (add < W) acc += a[static_cast<size_t>(y) * W + add];
        if (sub >= 0) acc -= a[static_cast<size_t>(y) * W + sub];
      }
    }
    // The vertical blur reads t and writes back to a, so the second pass starts from the result of
    // the first.
    for (int x = 0; x < W; ++x) {
      float acc = 0;
      for (int y = -r; y <= r; ++y) acc += (y >= 0 && y < H) ? t[static_cast<size_t>(y) * W + x] : 0;
      for (int y = 0; y < H; ++y) {
        a[static_cast<size_t>(y) * W + x] = acc / (2 * r + 1);
        int add = y + r + 1, sub = y - r;
        if (add < H) acc += t[static_cast<size_t>(add) * W + x];
        if (sub >= 0) acc -= t[static_cast<size_t>(sub) * W + x];
      }
    }
  }
  const Mood& md = st.mood;
  float lx = md.lx, ly = md.ly, lz = md.lz;
  float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  lx /= ll;
  ly /= ll;
  lz /= ll;
  // A wider blur makes gentler slopes, so the slope is multiplied by r to keep large shapes as
  // rounded as small ones.
  float k = r * 1.6f * mat.relief;
  uint32_t seed = st.seed;
  PaintWith(st.img, m, [&](int px, int py) {
    int x = px - x0, y = py - y0;
    auto at = [&](int xx, int yy) {
      xx = std::clamp(xx, 0, W - 1);
      yy = std::clamp(yy, 0, H - 1);
      return a[static_cast<size_t>(yy) * W + xx];
    };
    float gx = (at(x + 1, y) - at(x - 1, y)) * k, gy = (at(x, y + 1) - at(x, y - 1)) * k;
    // The normal leans away from rising height. On a flat interior both slopes are zero and it
    // points straight at the viewer.
    float nx = -gx, ny = -gy, nz = 1;
    float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl;
    ny /= nl;
    nz /= nl;
    float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Reflection of the light about the normal, seen from the front.
    float rz = 2 * (nx * lx + ny * ly + nz * lz) * nz - lz;
    float spec = mat.specular * std::pow(std::max(0.0f, rz), mat.shininess);
    // The rim needs a tilted surface and a side facing the light, so flat areas and the shaded
    // edge get none.
    float rim = mat.rim * (1 - nz) * std::max(0.0f, nx * lx + ny * ly) * 1.5f;
    Color base = mat.base;
    if (mat.texture > 0) {
      // Subtracting 0.5 lets the grain both lighten and darken. With texture 0.5, n = 0.2 scales
      // the colour by 1.2.
      float n = Fbm(px * mat.textureScale, py * mat.textureScale, seed + 7, 3) - 0.5f;
      base = Scale(base, 1 + n * mat.texture * 2);
    }
    Color c{base.r * (md.ambient.r + md.light.r * diffuse) + md.light.r * (spec + rim),
            base.g * (md.ambient.g + md.light.g * diffuse) + md.light.g * (spec + rim),
            base.b * (md.ambient.b + md.light.b * diffuse) + md.light.b * (spec + rim)};
    if (mat.emissive > 0) c = Mix(c, Add(base, Scale(base, diffuse * 0.3f)), mat.emissive);
    // Fog comes last so that highlights and emissive parts fade with distance too.
    return Mix(c, md.fog, fog);
  });
}

void Glow(Image& img, float cx, float cy, float radius, Color c, float strength) {
  // At three radii the glow is down to exp(-9), about 0.0001, so the square cut-off does not show.
  // Clipping to the image also allows a centre outside it; the radius must not be zero.
  int x0 = std::max(0, static_cast<int>(cx - radius * 3)), x1 = std::min(img.w, static_cast<int>(cx + radius * 3) + 1);
  int y0 = std::max(0, static_cast<int>(cy - radius * 3)), y1 = std::min(img.h, static_cast<int>(cy + radius * 3) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
      float g = std::exp(-(dx * dx + dy * dy)) * strength;
      Color& p = img.At(x, y);
      p = Add(p, Scale(c, g));
    }
}

void Vignette(Image& img, float strength) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float dx = (x + 0.5f) / img.w - 0.5f, dy = (y + 0.5f) / img.h - 0.5f;
      float d = std::sqrt(dx * dx * 1.4f + dy * dy * 1.4f);
      // Within a distance of 0.3 nothing changes. In the corners the distance is about 0.84,
      // giving 1 - 1.18 * strength, so the clamp below is needed for strengths above about 0.85.
      float v = 1 - strength * std::max(0.0f, d - 0.3f) * 2.2f;
      img.At(x, y) = Scale(img.At(x, y), std::max(0.0f, v));
    }
}

}  // namespace assetgen
