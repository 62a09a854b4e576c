// Face-on round things. What they show comes from the subject: how many of
// a clock's eight marks are lit, what a compass needle points at, the motif
// of a window, whether the glass is cracked.
#include "tools/assets/Emblems.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Figures.h"
#include "tools/assets/Noise.h"
#include "tools/assets/Shapes.h"

namespace assetgen {

namespace {

// Paints round emblems straight onto the stage image, each placed by a centre and a radius.
// DrawEmblem picks the painter, and every size inside a painter is a fraction of that radius. The
// painters fill masks and lay them down from back to front, so the order of the calls decides what
// covers what. The scene spec chooses the lit bells, the needle's target, the window motif and the
// cracks. Random positions come from the shared st.rng, so adding or removing a draw changes
// whatever is drawn after it, while the glass textures depend on st.seed.
const float kPi = 3.14159265358979f;

Material Brass() {
  Material m;
  m.base = Rgb(200, 160, 70);
  m.specular = 0.9f;
  m.shininess = 24;
  m.rim = 0.8f;
  m.relief = 1.2f;
  return m;
}

// inner is the radius of the hole, not the width of the band. The hole is cut from the mask before
// shading, so whatever was already painted inside it stays visible.
void Ring(Stage& st, float cx, float cy, float r, float inner, const Material& m) {
  Mask ring(st.w, st.h);
  FillPoly(ring, Ellipse(cx, cy, r, r, 0, 72));
  FillPoly(ring, Ellipse(cx, cy, inner, inner, 0, 72), MaskOp::Cut);
  ShadeMask(st, ring, m);
}

// Each crack is a random walk that starts near the centre and turns a little at every step. Six
// steps of 0.15 r give a path 0.9 r long. Nothing clips the cracks to the glass, so the caller
// picks a radius that suits its pane.
void Cracks(Stage& st, float cx, float cy, float r) {
  Mask m(st.w, st.h);
  for (int k = 0; k < 5; ++k) {
    float a = static_cast<float>(st.rng.Range(0, 2 * kPi));
    Poly path{
        Vec2{cx + static_cast<float>(st.rng.Signed()) * r * 0.2f, cy + static_cast<float>(st.rng.Signed()) * r * 0.2f}};
    for (int s = 0; s < 6; ++s) {
      a += static_cast<float>(st.rng.Signed()) * 0.4f;
      Vec2 p = path.back();
      path.push_back(Vec2{p.x + std::cos(a) * r * 0.15f, p.y + std::sin(a) * r * 0.15f});
    }
    // The floor of half a pixel keeps cracks from fading away on small emblems, where 1.2 percent
    // of r would be thinner than that.
    FillPoly(m, Tube(path, std::vector<float>(path.size(), std::max(0.5f, r * 0.012f))));
  }
  PaintFlat(st.img, m, Rgb(240, 250, 255), 0.8f);
}

void Clock(Stage& st, float cx, float cy, float r) {
  Mask face(st.w, st.h);
  // The face reaches 0.88 r and the brass ring starts at 0.86 r, so the ring overlaps the edge and
  // leaves no gap.
  FillPoly(face, Ellipse(cx, cy, r * 0.88f, r * 0.88f, 0, 72));
  Material cream;
  cream.base = Rgb(236, 222, 186);
  cream.relief = 0.3f;
  cream.texture = 0.1f;
  ShadeMask(st, face, cream);
  Ring(st, cx, cy, r, r * 0.86f, Brass());
  const SceneSpec& sp = st.spec;
  int lit = 8;
  // A negative number means none was given, and all eight bells stay lit. With number 3, three
  // bells are lit, or 8 - 3 = 5 when the number counts the unlit ones.
  if (sp.number >= 0) lit = sp.unlit ? 8 - sp.number : sp.number;
  // Numbers above eight would otherwise give impossible counts: 10 unlit would make lit -2, which
  // becomes 0 here.
  lit = std::clamp(lit, 0, 8);
  for (int k = 0; k < 8; ++k) {
    // y grows downwards, so -pi/2 is the top of the dial and rising k runs clockwise; k = 2 lands
    // at the right.
    float a = -kPi / 2 + 2 * kPi * k / 8;
    float bx = cx + std::cos(a) * r * 0.68f, by = cy + std::sin(a) * r * 0.68f;
    Mask bell(st.w, st.h);
    FillPoly(bell, Pts({bx - r * 0.07f, by + r * 0.06f, bx - r * 0.05f, by - r * 0.04f, bx, by - r * 0.08f,
                        bx + r * 0.05f, by - r * 0.04f, bx + r * 0.07f, by + r * 0.06f}));
    Material m;
    bool on = k < lit;
    m.base = on ? Rgb(230, 40, 30) : Rgb(70, 60, 50);
    m.emissive = on ? 0.8f : 0.0f;
    m.specular = 0.4f;
    ShadeMask(st, bell, m);
    if (on) Glow(st.img, bx, by, r * 0.1f, Rgb(255, 80, 40), 0.35f);
  }
  // The wave-shaped hand, turned on by one mark for each lit bell.
  float a = -kPi / 2 + 2 * kPi * (lit % 8) / 8;
  // With all eight bells lit, the modulo above brings the hand back to the top.
  Poly hand;
  for (int i = 0; i <= 16; ++i) {
    float t = i / 16.0f;
    // Three half waves run along the hand. The offset is applied at right angles to its direction
    // and is zero at both ends, so the hand starts at the pivot and its tip points exactly at the
    // mark.
    float off = std::sin(t * 3 * kPi) * r * 0.05f * (1 - t);
    hand.push_back(Vec2{cx + std::cos(a) * r * 0.55f * t - std::sin(a) * off,
                        cy + std::sin(a) * r * 0.55f * t + std::cos(a) * off});
  }
  std::vector<float> radii;
  // There is one radius for each of the 17 path points, tapering from 0.045 r at the pivot to 0.01
  // r at the tip.
  for (int i = 0; i <= 16; ++i) radii.push_back(r * (0.045f - 0.035f * i / 16.0f));
  Mask hm(st.w, st.h);
  FillPoly(hm, Tube(hand, radii));
  FillPoly(hm, Ellipse(cx, cy, r * 0.07f, r * 0.07f));
  Material dark;
  dark.base = Rgb(40, 40, 60);
  dark.specular = 0.6f;
  ShadeMask(st, hm, dark);
}

// A small etched glyph for what a compass points at.
void Glyph(Stage& st, Mask& m, Thing target, float x, float y, float s) {
  switch (target) {
    case Thing::Tower:
      FillPoly(m, Pts({x - s * 0.3f, y + s, x - s * 0.15f, y - s, x + s * 0.15f, y - s, x + s * 0.3f, y + s}));
      break;
    case Thing::Ship:
      FillPoly(m, Pts({x - s, y + s * 0.4f, x + s, y + s * 0.4f, x + s * 0.7f, y + s, x - s * 0.7f, y + s}));
      FillPoly(m, Pts({x, y - s, x + s * 0.6f, y + s * 0.3f, x, y + s * 0.3f}));
      break;
    case Thing::Key:
      FillPoly(m, Ellipse(x - s * 0.6f, y, s * 0.4f, s * 0.4f));
      FillPoly(m, Rect(x - s * 0.3f, y - s * 0.1f, x + s, y + s * 0.1f));
      break;
    default:
      // Targets without a glyph of their own get a peak in the mountains, and so does a tree in
      // any setting. The rest get three upright bars.
      if (st.spec.setting == Setting::Mountains || target == Thing::Tree)
        FillPoly(m, Pts({x - s, y + s * 0.7f, x, y - s, x + s, y + s * 0.7f}));
      else
        for (int k = 0; k < 3; ++k)
          FillPoly(m, Rect(x - s + k * s * 0.8f, y - s, x - s + k * s * 0.8f + s * 0.3f, y + s));
      break;
  }
}

void Compass(Stage& st, float cx, float cy, float r) {
  Mask face(st.w, st.h);
  FillPoly(face, Ellipse(cx, cy, r * 0.86f, r * 0.86f, 0, 72));
  uint32_t seed = st.seed;
  PaintWith(st.img, face, [&](int x, int y) {
    float d = std::hypot(x - cx, y - cy) / r;
    float n = Fbm(x * 0.05f, y * 0.05f, seed + 3, 3);
    // The glass is lighter towards the centre, with noise on top to break up the even gradient.
    return Mix(Rgb(40, 80, 90), Rgb(150, 210, 210), (1 - d) * 0.7f + n * 0.2f);
  });
  Mask etch(st.w, st.h);
  FillPoly(etch, Star(cx, cy, r * 0.7f, r * 0.12f, 4));
  for (int k = 0; k < 32; ++k) {
    float a = 2 * kPi * k / 32;
    // Every fourth of the 32 ticks is twice as long, which gives eight main directions.
    float l = (k % 4 == 0) ? 0.12f : 0.06f;
    FillPoly(etch, Limb(Vec2{cx + std::cos(a) * r * 0.82f, cy + std::sin(a) * r * 0.82f},
                        Vec2{cx + std::cos(a) * r * (0.82f - l), cy + std::sin(a) * r * (0.82f - l)}, r * 0.008f,
                        r * 0.008f));
  }
  PaintFlat(st.img, etch, Rgb(210, 240, 240), 0.35f);
  Ring(st, cx, cy, r, r * 0.85f, Brass());
  // The tree is the fallback when the compass is the only thing. The loop does not stop at a
  // match, so the last other thing wins: Compass, Ship, Key gives Key.
  Thing target = Thing::Tree;
  for (Thing t : st.spec.things)
    if (t != Thing::Compass) target = t;
  // The glyph and the needle share this one angle, which is what makes the needle point at its
  // target.
  float a = static_cast<float>(st.rng.Range(0, 2 * kPi));
  bool spinning = st.spec.light == Light::Storm || st.rng.Chance(0.0);
  Mask glyph(st.w, st.h);
  Glyph(st, glyph, target, cx + std::cos(a) * r * 0.6f, cy + std::sin(a) * r * 0.6f, r * 0.09f);
  PaintFlat(st.img, glyph, Rgb(230, 250, 250), 0.8f);
  Mask needle(st.w, st.h), tail(st.w, st.h);
  // (px, py) is the needle's direction turned by a quarter. Needle and tail use the same two
  // points beside the pivot, so the two triangles join into one long diamond.
  float nx = std::cos(a), ny = std::sin(a), px = -ny, py = nx;
  FillPoly(needle, Pts({cx + nx * r * 0.55f, cy + ny * r * 0.55f, cx + px * r * 0.06f, cy + py * r * 0.06f,
                        cx - px * r * 0.06f, cy - py * r * 0.06f}));
  FillPoly(tail, Pts({cx - nx * r * 0.45f, cy - ny * r * 0.45f, cx + px * r * 0.06f, cy + py * r * 0.06f,
                      cx - px * r * 0.06f, cy - py * r * 0.06f}));
  Material red;
  red.base = Rgb(210, 40, 30);
  red.specular = 0.6f;
  red.emissive = spinning ? 0.6f : 0.2f;
  ShadeMask(st, needle, red);
  Material steel;
  steel.base = Rgb(200, 204, 214);
  steel.specular = 0.8f;
  ShadeMask(st, tail, steel);
  Glow(st.img, cx + nx * r * 0.3f, cy + ny * r * 0.3f, r * 0.25f, Rgb(180, 255, 240), 0.25f);
  Glow(st.img, cx - r * 0.3f, cy - r * 0.35f, r * 0.15f, Rgb(255, 255, 255), 0.3f);
}

void Window(Stage& st, float cx, float cy, float r) {
  Mask glass(st.w, st.h);
  FillPoly(glass, Ellipse(cx, cy, r * 0.9f, r * 0.9f, 0, 72));
  const Color hues[6] = {Rgb(40, 90, 200), Rgb(30, 150, 120), Rgb(200, 150, 40),
                         Rgb(170, 40, 50), Rgb(90, 60, 160),  Rgb(60, 170, 210)};
  uint32_t seed = st.seed;
  // A cracked window, or one with nothing else in the scene, gets panes of random hues and no
  // motif.
  bool jumbled = st.spec.cracked || st.spec.things.size() <= 1;
  PaintWith(st.img, glass, [&](int x, int y) {
    float dx = x - cx, dy = y - cy;
    float d = std::sqrt(dx * dx + dy * dy) / r, a = std::atan2(dy, dx);
    // Ring and segment together name a pane. Rings further out have more segments, 8, 12, 16 and
    // 20, which keeps panes from growing too wide. At d = 0.6 the pixel is in ring 2, which has
    // 16.
    int ring = static_cast<int>(d * 4), seg = static_cast<int>((a + kPi) / (2 * kPi) * (8 + ring * 4));
    // Hashing the pane's indices rather than the pixel gives every pixel of a pane the same hue.
    float h = Hash01(ring, seg, seed + (jumbled ? 7u : 0u));
    Color c = jumbled ? hues[static_cast<int>(h * 6) % 6] : Mix(hues[ring % 2 == 0 ? 0 : 5], hues[1], h * 0.5f);
    return Scale(c, 0.75f + 0.5f * Fbm(x * 0.1f, y * 0.1f, seed, 2));
  });
  Glow(st.img, cx, cy, r * 0.6f, Rgb(255, 240, 200), 0.25f);
  // The motif, in bright glass, for a window that shows something.
  Thing motif = Thing::RoundWindow;
  // The test on motif makes the first other thing win; once it is set, later things are ignored.
  for (Thing t : st.spec.things)
    if (t != Thing::RoundWindow && motif == Thing::RoundWindow) motif = t;
  if (!jumbled && motif != Thing::RoundWindow) {
    Figure f = MakeFigure(motif, st.spec, st.rng);
    // The figure is this function's own copy, so its parts can be tinted towards warm glass and
    // made to glow.
    for (Part& p : f.parts) {
      p.mat.base = Mix(p.mat.base, Rgb(250, 230, 160), 0.4f);
      p.mat.emissive = 0.5f;
    }
    float ext = std::max(0.5f, f.width);
    // Wide figures are shrunk to fit the glass, and anything narrower than 1.2 units is treated as
    // 1.2 so that it does not grow too tall. A width of 1.6 gives a scale of about 0.69 r.
    Placement at{cx, cy + r * 0.45f, r * 1.1f / std::max(ext, 1.2f), false};
    // Flying figures leave space between their shapes and their ground line, so that line is set
    // lower to bring them back towards the centre.
    if (f.flies) at.ground = cy + r * 0.55f;
    DrawFigure(st, f, at);
  } else if (!jumbled) {
    Mask wave(st.w, st.h);
    Poly p;
    for (int i = 0; i <= 30; ++i)
      p.push_back(Vec2{cx - r * 0.7f + r * 1.4f * i / 30, cy + std::sin(i * 0.6f) * r * 0.12f});
    FillPoly(wave, Tube(p, std::vector<float>(p.size(), r * 0.06f)));
    PaintFlat(st.img, wave, Rgb(240, 250, 255), 0.9f);
  }
  // Lead came between the panes.
  Mask lead(st.w, st.h);
  for (int ring = 1; ring < 4; ++ring) {
    FillPoly(lead, Ellipse(cx, cy, r * 0.9f * ring / 4 + r * 0.012f, r * 0.9f * ring / 4 + r * 0.012f, 0, 64));
    FillPoly(lead, Ellipse(cx, cy, r * 0.9f * ring / 4 - r * 0.012f, r * 0.9f * ring / 4 - r * 0.012f, 0, 64),
             MaskOp::Cut);
  }
  for (int k = 0; k < 12; ++k) {
    float a = 2 * kPi * k / 12;
    FillPoly(lead, Limb(Vec2{cx + std::cos(a) * r * 0.22f, cy + std::sin(a) * r * 0.22f},
                        Vec2{cx + std::cos(a) * r * 0.9f, cy + std::sin(a) * r * 0.9f}, r * 0.012f, r * 0.012f));
  }
  PaintFlat(st.img, lead, Rgb(30, 30, 36), 0.85f);
  Material stone;
  stone.base = Rgb(150, 140, 126);
  stone.texture = 0.3f;
  // The stone ring starts at 0.88 r and covers the ragged edge of the glass, which ends at 0.9 r.
  Ring(st, cx, cy, r, r * 0.88f, stone);
  // Cracks come last so that they run over the motif and the lead as well as the glass.
  if (st.spec.cracked) Cracks(st, cx, cy, r);
}

// Lid and pane are two ovals mirrored about cx. Their outer edges reach 1.9 lr, about 0.91 r, so
// the open locket stays within the radius. The gap of 0.4 lr between them is bridged by the hinge,
// which is 0.5 lr wide.
void Locket(Stage& st, float cx, float cy, float r) {
  float lr = r * 0.48f;
  Vec2 lid{cx - lr * 1.05f, cy}, pane{cx + lr * 1.05f, cy};
  Mask lidM(st.w, st.h);
  FillPoly(lidM, Ellipse(lid.x, lid.y, lr * 0.85f, lr));
  Material silver;
  silver.base = Rgb(190, 200, 200);
  silver.specular = 0.9f;
  silver.shininess = 20;
  ShadeMask(st, lidM, silver);
  Mask engraving(st.w, st.h);
  FillPoly(engraving, Star(lid.x, lid.y, lr * 0.45f, lr * 0.15f, 6));
  PaintFlat(st.img, engraving, Rgb(120, 130, 130), 0.5f);
  Mask rim(st.w, st.h);
  FillPoly(rim, Ellipse(pane.x, pane.y, lr * 0.85f, lr));
  ShadeMask(st, rim, silver);
  Mask glass(st.w, st.h);
  FillPoly(glass, Ellipse(pane.x, pane.y, lr * 0.68f, lr * 0.82f));
  const SceneSpec& sp = st.spec;
  bool milky = false, face = false;
  for (Thing t : sp.things) face = face || IsPerson(t);
  // The pane has three states: a portrait when any person is listed, blank milky glass when an
  // uncracked locket stands alone, and dark glass with a red shape otherwise.
  milky = !face && sp.things.size() <= 1 && !sp.cracked;
  uint32_t seed = st.seed;
  PaintWith(st.img, glass, [&](int x, int y) {
    float n = Fbm(x * 0.08f, y * 0.08f, seed + 5, 3);
    if (milky) return Mix(Rgb(220, 226, 226), Rgb(250, 250, 250), n);
    // t runs from 0 at the top of the rim to 1 at its bottom, so the glass darkens downwards.
    float t = (y - (pane.y - lr)) / (2 * lr);
    return Mix(Rgb(40, 110, 100), Rgb(10, 30, 36), t * 0.7f + n * 0.3f);
  });
  if (face) {
    Mask head(st.w, st.h), hair(st.w, st.h);
    // The hair is a larger oval painted before the head, so only its border shows around the face.
    FillPoly(hair, Ellipse(pane.x, pane.y - lr * 0.1f, lr * 0.34f, lr * 0.42f));
    FillPoly(head, Ellipse(pane.x, pane.y - lr * 0.05f, lr * 0.25f, lr * 0.32f));
    PaintFlat(st.img, hair, Rgb(200, 200, 196), 0.9f);
    Material skin;
    skin.base = Rgb(230, 190, 160);
    ShadeMask(st, head, skin);
  } else if (!milky) {
    Mask shape(st.w, st.h);
    // Each bar sits 0.25 lr higher than the last and starts 0.25 lr further right, while the right
    // ends stay aligned, which forms steps.
    for (int k = 0; k < 3; ++k)
      FillPoly(shape, Rect(pane.x - lr * 0.4f + k * lr * 0.25f, pane.y + lr * (0.4f - k * 0.25f), pane.x + lr * 0.4f,
                           pane.y + lr * (0.5f - k * 0.25f)));
    FillPoly(shape, Ellipse(pane.x - lr * 0.15f, pane.y - lr * 0.3f, lr * 0.05f, lr * 0.04f));
    FillPoly(shape, Ellipse(pane.x + lr * 0.05f, pane.y - lr * 0.3f, lr * 0.05f, lr * 0.04f));
    PaintFlat(st.img, shape, Rgb(200, 60, 40), 0.7f);
  }
  Glow(st.img, pane.x - lr * 0.25f, pane.y - lr * 0.35f, lr * 0.15f, Rgb(255, 255, 255), 0.35f);
  if (sp.cracked) Cracks(st, pane.x, pane.y, lr * 0.8f);
  Mask hinge(st.w, st.h);
  FillPoly(hinge, Rect(cx - lr * 0.25f, cy - lr * 0.08f, cx + lr * 0.25f, cy + lr * 0.08f));
  ShadeMask(st, hinge, silver);
}

}  // namespace

// This relies on the order of the Thing enum: Clock and everything after it count as emblems, so a
// new thing that is not one must be placed before Clock.
bool IsEmblem(Thing t) { return t >= Thing::Clock; }

// Any value without its own case is drawn as a locket, so callers should ask IsEmblem first.
void DrawEmblem(Stage& st, Thing t, float cx, float cy, float radius) {
  switch (t) {
    case Thing::Clock: Clock(st, cx, cy, radius); break;
    case Thing::Compass: Compass(st, cx, cy, radius); break;
    case Thing::RoundWindow: Window(st, cx, cy, radius); break;
    default: Locket(st, cx, cy, radius); break;
  }
}

}  // namespace assetgen
