// Builders for things: weapons, keys, lamps, books, maps, gems, furniture of
// a still life, and the larger things of a scene (ships, cannon, carriages,
// towers, doors, glass panels, fires).
#include <cmath>

#include "tools/assets/FigureKit.h"

namespace assetgen {

namespace {

// Builds figures for objects out of flat shapes. A builder adds parts, each with one material,
// puts shapes and cuts into them by the index AddPart returns, and sets the width, with glows
// where the object shines. MakeProp chooses the builder. The shapes share one space: the foot is
// at y = 0, up is negative and most things are about one unit tall, so the caller's scale is
// roughly the height in pixels and width is used to fit the sides.
Vec2 V(float x, float y) { return Vec2{x, y}; }

const Color kBrass = Rgb(200, 160, 70);
const Color kSteel = Rgb(180, 186, 196);
const Color kWood = Rgb(110, 72, 42);
const Color kGold = Rgb(230, 180, 60);

// A material with its own glow of the given amount; callers can still change its other fields
// through the part, as Crystal does with specular.
Material Emissive(Color c, float amount) {
  Material m = Mat(c, 0.3f, 10);
  m.emissive = amount;
  m.rim = 0.2f;
  return m;
}

// Adds three nested flames to an existing figure, with their base at (x, y) and the tip 1.1 sizes
// higher. It also adds a glow and sets the glow colour, replacing one set earlier.
void Flames(Figure& f, float x, float y, float size) {
  int outer = AddPart(f, Emissive(Rgb(230, 70, 20), 0.9f));
  int mid = AddPart(f, Emissive(Rgb(255, 150, 30), 0.95f));
  int core = AddPart(f, Emissive(Rgb(255, 240, 170), 1.0f));
  const int parts[3] = {outer, mid, core};
  for (int k = 0; k < 3; ++k) {
    // The flames shrink from 1 to 0.72 and 0.44 of the size, so the bright core stays inside the
    // outer ones.
    float s = size * (1.0f - 0.28f * k);
    Add(f, parts[k], Pts({x - s * 0.35f, y,
                          x - s * 0.3f,  y - s * 0.5f,
                          x - s * 0.1f,  y - s * 0.8f,
                          x - s * 0.05f, y - s * 0.5f,
                          x + s * 0.05f, y - s * 1.1f,
                          x + s * 0.2f,  y - s * 0.6f,
                          x + s * 0.3f,  y - s * 0.75f,
                          x + s * 0.35f, y - s * 0.2f,
                          x + s * 0.3f,  y + s * 0.05f,
                          x - s * 0.3f,  y + s * 0.05f}));
  }
  f.glows.push_back(V(x, y - size * 0.4f));
  f.glowColor = Rgb(255, 150, 60);
}

// Stands point up on its pommel, whose lowest point is exactly y = 0. The crossguard is the widest
// shape at 0.28, just under the width of 0.3.
Figure Sword() {
  Figure f;
  int blade = AddPart(f, Metal(kSteel));
  int hilt = AddPart(f, Metal(kBrass));
  int grip = AddPart(f, Mat(Rgb(70, 40, 30), 0.2f, 8, 0.3f));
  Add(f, blade, Pts({-0.035f, -0.25f, -0.03f, -0.92f, 0.0f, -1.0f, 0.03f, -0.92f, 0.035f, -0.25f}));
  Add(f, hilt, Rect(-0.14f, -0.25f, 0.14f, -0.21f));
  Add(f, grip, Rect(-0.025f, -0.21f, 0.025f, -0.05f));
  Add(f, hilt, Ellipse(0.0f, -0.04f, 0.04f, 0.04f));
  f.width = 0.3f;
  return f;
}

// The head sits to one side, from -0.12 to 0.36, so the width of 0.5 covers its span although the
// handle is at x = 0.
Figure Axe() {
  Figure f;
  int handle = AddPart(f, Mat(kWood, 0.15f, 8, 0.3f));
  int head = AddPart(f, Metal(kSteel));
  Add(f, handle, Limb(V(0.0f, 0.0f), V(0.0f, -0.95f), 0.03f, 0.035f));
  Add(f, head, Pts({0.02f, -0.92f, 0.3f, -1.05f, 0.36f, -0.85f, 0.32f, -0.64f, 0.02f, -0.76f}));
  Add(f, head, Pts({-0.02f, -0.9f, -0.12f, -0.86f, -0.02f, -0.8f}));
  f.width = 0.5f;
  return f;
}

Figure Bow() {
  Figure f;
  int wood = AddPart(f, Mat(kWood, 0.3f, 12, 0.2f));
  int str = AddPart(f, Mat(Rgb(230, 225, 210), 0.1f));
  Poly arc;
  for (int i = 0; i <= 20; ++i) {
    // Sweeps from -1.2 to 1.2 radians, so the belly lies at x = 0.2 and the tips near 0.04.
    float a = -1.2f + 2.4f * i / 20;
    arc.push_back(V(-0.05f + 0.25f * std::cos(a), -0.5f + 0.48f * std::sin(a)));
  }
  Add(f, wood, Tube(arc, std::vector<float>(arc.size(), 0.025f)));
  // The string joins the real ends of the arc and so follows any change to its shape.
  Add(f, str, Limb(arc.front(), arc.back(), 0.006f, 0.006f));
  Add(f, str, Limb(V(-0.3f, -0.5f), V(0.45f, -0.5f), 0.008f, 0.008f));
  Add(f, wood, Pts({0.45f, -0.53f, 0.52f, -0.5f, 0.45f, -0.47f}));
  f.width = 0.45f;
  return f;
}

Figure Key() {
  Figure f;
  int k = AddPart(f, Metal(kBrass));
  Add(f, k, Ellipse(0.0f, -0.8f, 0.16f, 0.18f));
  // The hole is a cut on the part, smaller than the ring around it, so that the background shows
  // through the handle of the key.
  f.parts[k].cuts.push_back(Ellipse(0.0f, -0.82f, 0.08f, 0.09f));
  Add(f, k, Rect(-0.035f, -0.64f, 0.035f, -0.05f));
  Add(f, k, Rect(0.0f, -0.2f, 0.16f, -0.13f));
  Add(f, k, Rect(0.0f, -0.1f, 0.13f, -0.03f));
  Add(f, k, Rect(-0.06f, -0.64f, 0.06f, -0.6f));
  f.width = 0.4f;
  return f;
}

// The glass part glows behind a dark frame of base, roof and two posts, and the ring on top is an
// ellipse with a smaller one cut out.
Figure Lantern() {
  Figure f;
  int frame = AddPart(f, Metal(Rgb(60, 56, 50)));
  int glass = AddPart(f, Emissive(Rgb(255, 210, 110), 0.85f));
  Add(f, glass, Rect(-0.16f, -0.7f, 0.16f, -0.15f));
  Add(f, frame, Rect(-0.22f, -0.15f, 0.22f, 0.0f));
  Add(f, frame, Pts({-0.22f, -0.7f, 0.0f, -0.88f, 0.22f, -0.7f}));
  Add(f, frame, Rect(-0.2f, -0.72f, -0.16f, -0.15f));
  Add(f, frame, Rect(0.16f, -0.72f, 0.2f, -0.15f));
  Add(f, frame, Ellipse(0.0f, -0.95f, 0.08f, 0.08f));
  f.parts[frame].cuts.push_back(Ellipse(0.0f, -0.95f, 0.045f, 0.045f));
  // Placed near the middle of the pane, which runs from -0.7 to -0.15.
  f.glows.push_back(V(0.0f, -0.45f));
  f.glowColor = Rgb(255, 180, 80);
  f.width = 0.5f;
  return f;
}

// A closed book lying flat, only 0.38 high, so the width of 1.0 usually limits its size. The page
// block lies between two covers, and the slanted upper edges suggest depth.
Figure Book() {
  Figure f;
  int pages = AddPart(f, Mat(Rgb(235, 225, 200), 0.05f, 6));
  int cover = AddPart(f, Mat(Rgb(120, 30, 30), 0.25f, 10, 0.15f));
  int gilt = AddPart(f, Metal(kGold));
  Add(f, pages, Pts({-0.45f, -0.08f, 0.4f, -0.08f, 0.48f, -0.3f, -0.37f, -0.3f}));
  Add(f, cover, Pts({-0.5f, -0.3f, 0.46f, -0.3f, 0.52f, -0.38f, -0.44f, -0.38f}));
  Add(f, cover, Rect(-0.5f, -0.08f, 0.42f, 0.0f));
  Add(f, gilt, Rect(-0.1f, -0.37f, 0.1f, -0.34f));
  f.width = 1.0f;
  return f;
}

// One draw picks blue or violet, and the body, the half-white facet and the glow are all derived
// from that colour.
Figure Crystal(Rng& rng) {
  Figure f;
  Color c = rng.Chance(0.5) ? Rgb(120, 200, 240) : Rgb(190, 110, 230);
  int body = AddPart(f, Emissive(c, 0.5f));
  f.parts[body].mat.specular = 1.0f;
  f.parts[body].mat.relief = 0.4f;
  int facet = AddPart(f, Emissive(Mix(c, Rgb(255, 255, 255), 0.5f), 0.6f));
  Add(f, body, Pts({0.0f, -1.0f, 0.22f, -0.65f, 0.16f, 0.0f, -0.16f, 0.0f, -0.22f, -0.65f}));
  Add(f, facet, Pts({0.0f, -1.0f, 0.06f, -0.62f, 0.0f, -0.05f, -0.08f, -0.62f}));
  f.glows.push_back(V(0.0f, -0.5f));
  f.glowColor = c;
  f.width = 0.5f;
  return f;
}

// A plain rod is 0.82 high to the top of its band. The fiery one has flames of size 0.35 starting
// at -0.8, so it reaches about -1.19 and stands taller than the scale suggests.
Figure Rod(bool fiery) {
  Figure f;
  int rod = AddPart(f, Metal(fiery ? Rgb(170, 110, 60) : Rgb(90, 60, 40)));
  int band = AddPart(f, Metal(kGold));
  Add(f, rod, Limb(V(0.0f, 0.0f), V(0.0f, -0.8f), 0.035f, 0.045f));
  Add(f, band, Rect(-0.05f, -0.82f, 0.05f, -0.76f));
  Add(f, band, Rect(-0.045f, -0.12f, 0.045f, -0.08f));
  if (fiery) Flames(f, 0.0f, -0.8f, 0.35f);
  f.width = 0.3f;
  return f;
}

Figure Cushion() {
  Figure f;
  Material velvet = Mat(Rgb(140, 20, 40), 0.05f, 4, 0.1f);
  velvet.rim = 1.0f;
  velvet.relief = 1.5f;
  int c = AddPart(f, velvet);
  int tassel = AddPart(f, Metal(kGold));
  // The top edge dips to -0.3 in the middle and rises to -0.34 at the corners. StillLife lifts the
  // things on the cushion by the same 0.3, so change both together.
  Add(f, c,
      Pts({-0.5f, -0.02f, -0.45f, -0.2f, -0.5f, -0.34f, 0.0f, -0.3f, 0.5f, -0.34f, 0.45f, -0.2f, 0.5f, -0.02f, 0.0f,
           0.02f}));
  Add(f, tassel, Ellipse(-0.52f, -0.02f, 0.035f, 0.05f));
  Add(f, tassel, Ellipse(0.52f, -0.02f, 0.035f, 0.05f));
  Add(f, tassel, Ellipse(-0.52f, -0.36f, 0.035f, 0.05f));
  Add(f, tassel, Ellipse(0.52f, -0.36f, 0.035f, 0.05f));
  f.width = 1.1f;
  return f;
}

Figure Chest() {
  Figure f;
  int wood = AddPart(f, Mat(kWood, 0.15f, 8, 0.35f));
  int iron = AddPart(f, Metal(Rgb(90, 90, 96)));
  Add(f, wood, Rect(-0.45f, -0.45f, 0.45f, 0.0f));
  // Centred on the box's top edge, so only its upper half shows, as a rounded lid reaching -0.63.
  // The straps end at -0.62 to follow it.
  Add(f, wood, Ellipse(0.0f, -0.45f, 0.45f, 0.18f));
  Add(f, iron, Rect(-0.3f, -0.62f, -0.24f, 0.0f));
  Add(f, iron, Rect(0.24f, -0.62f, 0.3f, 0.0f));
  Add(f, iron, Rect(-0.07f, -0.48f, 0.07f, -0.32f));
  f.width = 1.0f;
  return f;
}

Figure Ring(Rng& rng) {
  Figure f;
  int band = AddPart(f, Metal(kGold));
  int gem = AddPart(f, Emissive(rng.Chance(0.5) ? Rgb(220, 30, 50) : Rgb(40, 120, 230), 0.4f));
  f.parts[gem].mat.specular = 1.0f;
  Add(f, band, Ellipse(0.0f, -0.4f, 0.38f, 0.36f));
  // The hole sits slightly lower than the band, which leaves 0.10 of gold under the gem and 0.06
  // at the bottom.
  f.parts[band].cuts.push_back(Ellipse(0.0f, -0.38f, 0.29f, 0.28f));
  Add(f, gem, Ellipse(0.0f, -0.8f, 0.12f, 0.1f));
  f.width = 0.8f;
  return f;
}

// The liquid is a little smaller than the bulb, so a rim of glass stays visible around it. It
// lends its colour to the glow as well.
Figure Potion(Rng& rng) {
  Figure f;
  Color liquid = rng.Chance(0.5) ? Rgb(60, 200, 90) : Rgb(200, 60, 160);
  int glass = AddPart(f, Mat(Rgb(200, 220, 230), 0.9f, 30));
  int fill = AddPart(f, Emissive(liquid, 0.5f));
  int cork = AddPart(f, Mat(Rgb(150, 110, 70), 0.1f, 6, 0.3f));
  Add(f, glass, Ellipse(0.0f, -0.33f, 0.3f, 0.32f));
  Add(f, glass, Rect(-0.08f, -0.85f, 0.08f, -0.55f));
  Add(f, fill, Ellipse(0.0f, -0.3f, 0.26f, 0.26f));
  Add(f, cork, Rect(-0.07f, -0.98f, 0.07f, -0.84f));
  f.glows.push_back(V(0.0f, -0.3f));
  f.glowColor = liquid;
  f.width = 0.6f;
  return f;
}

Figure Shield() {
  Figure f;
  int face = AddPart(f, Metal(Rgb(40, 70, 150)));
  f.parts[face].mat.specular = 0.3f;
  int rim = AddPart(f, Metal(kSteel));
  Add(f, face, Pts({-0.4f, -1.0f, 0.4f, -1.0f, 0.4f, -0.55f, 0.0f, 0.0f, -0.4f, -0.55f}));
  // The upright bar and the crossbar below form a cross that stays inside the face, which narrows
  // to a point at the foot.
  Add(f, rim, Pts({-0.05f, -0.95f, 0.05f, -0.95f, 0.05f, -0.1f, -0.05f, -0.1f}));
  Add(f, rim, Rect(-0.35f, -0.62f, 0.35f, -0.54f));
  f.width = 0.8f;
  return f;
}

Figure Coins(Rng& rng) {
  Figure f;
  int gold = AddPart(f, Metal(kGold));
  for (int k = 0; k < 14; ++k) {
    // Height is scaled by 1 - |x|, which heaps the coins: up to 0.3 in the middle but only 0.15 at
    // the ends.
    float x = static_cast<float>(rng.Range(-0.5, 0.5)),
          y = -static_cast<float>(rng.Range(0.0, 0.3)) * (1 - std::fabs(x));
    Add(f, gold, Ellipse(x, y - 0.05f, 0.12f, 0.05f));
  }
  // Six more coins at a fixed x form a neat stack, rising 0.05 at a time from -0.04 to -0.29.
  for (int k = 0; k < 6; ++k) Add(f, gold, Ellipse(0.25f, -0.04f - k * 0.05f, 0.13f, 0.05f));
  f.width = 1.1f;
  return f;
}

Figure Skull() {
  Figure f;
  int bone = AddPart(f, Mat(Rgb(226, 218, 196), 0.2f, 8, 0.15f));
  Add(f, bone, Ellipse(0.0f, -0.6f, 0.36f, 0.34f));
  Add(f, bone, Rect(-0.2f, -0.35f, 0.2f, -0.05f));
  // Eyes, nose and the gaps between the teeth are holes, not dark paint, so whatever lies behind
  // the skull shows through them.
  f.parts[bone].cuts.push_back(Ellipse(-0.14f, -0.52f, 0.09f, 0.1f));
  f.parts[bone].cuts.push_back(Ellipse(0.14f, -0.52f, 0.09f, 0.1f));
  f.parts[bone].cuts.push_back(Pts({0.0f, -0.4f, 0.05f, -0.3f, -0.05f, -0.3f}));
  // Four slits 0.02 wide, starting at -0.15, -0.07, 0.01 and 0.09 across the jaw.
  for (int k = 0; k < 4; ++k)
    f.parts[bone].cuts.push_back(Rect(-0.15f + k * 0.08f, -0.18f, -0.13f + k * 0.08f, -0.05f));
  f.width = 0.8f;
  return f;
}

Figure Crown() {
  Figure f;
  int gold = AddPart(f, Metal(kGold));
  int gems = AddPart(f, Emissive(Rgb(220, 30, 60), 0.4f));
  // The outline climbs to two inner points at -0.7 and two outer ones at -0.55, with the gems set
  // in the band below.
  Add(f, gold,
      Pts({-0.45f, 0.0f, -0.48f, -0.55f, -0.28f, -0.3f, -0.15f, -0.7f, 0.0f, -0.35f, 0.15f, -0.7f, 0.28f, -0.3f, 0.48f,
           -0.55f, 0.45f, 0.0f}));
  for (int k = 0; k < 3; ++k) Add(f, gems, Ellipse(-0.25f + k * 0.25f, -0.14f, 0.06f, 0.06f));
  f.width = 1.0f;
  return f;
}

Figure Candle() {
  Figure f;
  int wax = AddPart(f, Mat(Rgb(240, 230, 200), 0.2f, 8));
  Add(f, wax, Rect(-0.09f, -0.6f, 0.09f, 0.0f));
  Add(f, wax, Ellipse(0.0f, -0.02f, 0.22f, 0.05f));
  // A flame of size 0.22 just above the wax peaks at about -0.86, which is the whole height of the
  // candle. The glow comes with it.
  Flames(f, 0.0f, -0.62f, 0.22f);
  f.width = 0.4f;
  return f;
}

Figure Helmet() {
  Figure f;
  int steel = AddPart(f, Metal(kSteel));
  Add(f, steel, Ellipse(0.0f, -0.5f, 0.36f, 0.42f));
  Add(f, steel, Rect(-0.36f, -0.5f, 0.36f, -0.05f));
  // Two eye slits, with a bar of 0.08 left between them as a nose guard.
  f.parts[steel].cuts.push_back(Rect(-0.28f, -0.42f, -0.04f, -0.3f));
  f.parts[steel].cuts.push_back(Rect(0.04f, -0.42f, 0.28f, -0.3f));
  f.width = 0.8f;
  return f;
}

Figure Bottle() {
  Figure f;
  int glass = AddPart(f, Mat(Rgb(40, 90, 50), 0.9f, 30));
  Add(f, glass, Rect(-0.16f, -0.6f, 0.16f, 0.0f));
  // Rounds the shoulders up to -0.72. The neck starts at -0.65, inside this ellipse, so the two
  // join without a gap.
  Add(f, glass, Ellipse(0.0f, -0.6f, 0.16f, 0.12f));
  Add(f, glass, Rect(-0.05f, -1.0f, 0.05f, -0.65f));
  f.width = 0.4f;
  return f;
}

Figure Rope() {
  Figure f;
  int rope = AddPart(f, Mat(Rgb(170, 140, 90), 0.1f, 6, 0.4f));
  // Five flat coils stacked 0.08 apart, with the half-width shrinking from 0.4 to 0.28, and a hole
  // cut near the top.
  for (int k = 0; k < 5; ++k) { Add(f, rope, Ellipse(0.0f, -0.1f - k * 0.08f, 0.4f - k * 0.03f, 0.1f)); }
  f.parts[rope].cuts.push_back(Ellipse(0.0f, -0.45f, 0.18f, 0.05f));
  f.width = 0.9f;
  return f;
}

Figure Horn() {
  Figure f;
  int horn = AddPart(f, Mat(Rgb(220, 200, 160), 0.4f, 12, 0.1f));
  int band = AddPart(f, Metal(kBrass));
  Poly path = Bezier(V(-0.45f, -0.3f), V(-0.1f, -0.1f), V(0.3f, -0.2f), V(0.45f, -0.7f), 16);
  std::vector<float> r;
  // Gives 17 radii for a path of 16 steps, widening from 0.03 to 0.15. Change the step count here
  // and in the Bezier call together.
  for (int i = 0; i <= 16; ++i) r.push_back(0.03f + 0.12f * i / 16.0f);
  Add(f, horn, Tube(path, r));
  // A limb that starts and ends at one point gives a round band. The horn's radius there is 0.105,
  // so 0.12 stands out slightly.
  Add(f, band, Limb(path[10], path[10], 0.12f, 0.12f));
  f.width = 1.0f;
  return f;
}

Figure Amulet(Rng& rng) {
  Figure f;
  int chain = AddPart(f, Metal(kGold));
  int stone = AddPart(f, Emissive(rng.Chance(0.5) ? Rgb(40, 200, 180) : Rgb(230, 60, 40), 0.5f));
  Poly arc;
  for (int i = 0; i <= 20; ++i) {
    float a = 3.14159f * i / 20;
    // The chain hangs from two ends at -1.0 to -0.45 in the middle. The pendant's top is at -0.54,
    // so it overlaps the chain and looks attached.
    arc.push_back(V(0.35f * std::cos(a), -1.0f + 0.55f * std::sin(a)));
  }
  Add(f, chain, Tube(arc, std::vector<float>(arc.size(), 0.015f)));
  Add(f, chain, Ellipse(0.0f, -0.3f, 0.2f, 0.24f));
  Add(f, stone, Ellipse(0.0f, -0.3f, 0.13f, 0.16f));
  f.width = 0.8f;
  return f;
}

// Serves both maps and scrolls. A map leaves out the rolled ends, and its sheet stays blank here
// because StillLife draws coast and route on it.
Figure Scroll(bool map, bool glass) {
  Figure f;
  int paper = AddPart(f, glass ? Mat(Rgb(120, 200, 190), 0.8f, 24, 0.1f) : Mat(Rgb(226, 204, 156), 0.05f, 6, 0.25f));
  f.parts[paper].mat.relief = 0.35f;
  int rolls = AddPart(f, Mat(Rgb(200, 176, 126), 0.1f, 8, 0.2f));
  // The corners are slightly uneven so that the sheet does not look like an exact rectangle.
  Add(f, paper, Pts({-0.5f, -0.95f, 0.5f, -0.92f, 0.52f, -0.05f, -0.48f, -0.08f}));
  if (!map) {
    Add(f, rolls, Limb(V(-0.52f, -0.97f), V(0.52f, -0.94f), 0.06f, 0.06f));
    Add(f, rolls, Limb(V(-0.5f, -0.06f), V(0.54f, -0.03f), 0.06f, 0.06f));
  }
  f.width = 1.1f;
  return f;
}

Figure Egg(Rng& rng) {
  Figure f;
  Color shell = rng.Chance(0.5) ? Rgb(120, 160, 110) : Rgb(220, 210, 180);
  int egg = AddPart(f, Mat(shell, 0.4f, 14, 0.0f));
  int spots = AddPart(f, Mat(Scale(shell, 0.5f), 0.2f, 10));
  f.parts[spots].mat.relief = 0.2f;
  Add(f, egg, Ellipse(0.0f, -0.42f, 0.3f, 0.42f));
  for (int k = 0; k < 14; ++k) {
    // The square root spreads the spots evenly over the area instead of crowding them in the
    // middle. The factor 0.8 keeps them on the shell: at most 0.21 of its 0.3 half-width.
    float a = static_cast<float>(rng.Range(0, 6.283)), d = static_cast<float>(std::sqrt(rng.Unit())) * 0.8f;
    Add(f, spots, Ellipse(std::cos(a) * d * 0.26f, -0.42f + std::sin(a) * d * 0.36f, 0.025f, 0.02f, a, 10));
  }
  f.width = 0.7f;
  return f;
}

Figure Ship(Rng& rng) {
  Figure f;
  int hull = AddPart(f, Mat(Rgb(80, 50, 34), 0.15f, 8, 0.3f));
  int trim = AddPart(f, Metal(kBrass));
  int mast = AddPart(f, Mat(Rgb(90, 64, 40), 0.1f, 8));
  int sail = AddPart(f, Mat(Rgb(232, 222, 196), 0.05f, 6, 0.1f));
  f.parts[sail].mat.relief = 0.6f;
  Add(f, hull,
      Pts({-0.75f, -0.3f, -0.6f, -0.35f, 0.6f, -0.3f, 0.85f, -0.4f, 0.7f, -0.1f, 0.55f, 0.0f, -0.6f, 0.0f, -0.72f,
           -0.15f}));
  Add(f, trim, Rect(-0.65f, -0.24f, 0.68f, -0.21f));
  // Two or three masts.
  int masts = 2 + rng.Below(2);
  for (int k = 0; k < masts; ++k) {
    // Spaces the masts from -0.4 to 0.4: two stand at the ends, and a third goes to 0. The max
    // keeps the divisor from being zero if the count is ever one.
    float x = -0.4f + 0.8f * k / std::max(1, masts - 1);
    Add(f, mast, Rect(x - 0.015f, -1.0f, x + 0.015f, -0.3f));
    for (int s = 0; s < 2; ++s) {
      // Two sails per mast, from -0.95 to -0.69 and from -0.65 to -0.39. Their lower edges are
      // shifted by 0.03, as if filled by wind.
      float top = -0.95f + s * 0.3f, bot = top + 0.26f;
      Add(f, sail, Pts({x - 0.2f, top, x + 0.2f, top, x + 0.23f, bot, x - 0.17f, bot}));
    }
  }
  Add(f, mast, Limb(V(0.6f, -0.35f), V(1.0f, -0.55f), 0.012f, 0.01f));
  f.width = 1.8f;
  return f;
}

Figure Cannon() {
  Figure f;
  int wood = AddPart(f, Mat(kWood, 0.1f, 8, 0.35f));
  int barrel = AddPart(f, Metal(Rgb(60, 62, 66)));
  int wheel = AddPart(f, Mat(Rgb(80, 56, 36), 0.1f, 8, 0.2f));
  Add(f, wood, Pts({-0.5f, -0.05f, -0.45f, -0.35f, 0.3f, -0.35f, 0.35f, -0.05f}));
  // Tapers from 0.16 at the breech to 0.1 at the muzzle and rises towards +x, the direction in
  // which the cannon points.
  Add(f, barrel, Limb(V(-0.45f, -0.45f), V(0.75f, -0.6f), 0.16f, 0.1f));
  Add(f, barrel, Ellipse(-0.58f, -0.44f, 0.07f, 0.07f));
  Add(f, barrel, Limb(V(0.7f, -0.6f), V(0.78f, -0.61f), 0.12f, 0.12f));
  // Both wheels are the same ring with two crossed bars and a hub, and their lowest point is at y
  // = 0.
  for (float x : {-0.3f, 0.2f}) {
    Add(f, wheel, Ellipse(x, -0.17f, 0.17f, 0.17f));
    f.parts[wheel].cuts.push_back(Ellipse(x, -0.17f, 0.11f, 0.11f));
    Add(f, wheel, Rect(x - 0.015f, -0.33f, x + 0.015f, -0.01f));
    Add(f, wheel, Rect(x - 0.16f, -0.185f, x + 0.16f, -0.155f));
    Add(f, wheel, Ellipse(x, -0.17f, 0.04f, 0.04f));
  }
  f.width = 1.3f;
  return f;
}

Figure Carriage(Rng& rng) {
  Figure f;
  Color paint = rng.Chance(0.5) ? Rgb(40, 40, 60) : Rgb(110, 30, 30);
  int body = AddPart(f, Mat(paint, 0.5f, 16, 0.05f));
  int trim = AddPart(f, Metal(kGold));
  int wheel = AddPart(f, Mat(Rgb(60, 44, 30), 0.1f, 8));
  int win = AddPart(f, Emissive(Rgb(255, 200, 120), 0.6f));
  Add(f, body, Pts({-0.5f, -0.95f, 0.4f, -0.95f, 0.48f, -0.35f, -0.55f, -0.35f}));
  Add(f, body, Ellipse(-0.05f, -0.95f, 0.45f, 0.06f));
  Add(f, trim, Rect(-0.55f, -0.38f, 0.48f, -0.34f));
  Add(f, win, Rect(-0.15f, -0.85f, 0.12f, -0.6f));
  for (float x : {-0.38f, 0.32f}) {
    Add(f, wheel, Ellipse(x, -0.22f, 0.22f, 0.22f));
    f.parts[wheel].cuts.push_back(Ellipse(x, -0.22f, 0.17f, 0.17f));
    for (int k = 0; k < 4; ++k) {
      // Steps of about 45 degrees: each bar crosses the whole wheel, so four of them make eight
      // spokes.
      float a = k * 0.785f;
      Add(f, wheel,
          Limb(V(x - 0.19f * std::cos(a), -0.22f - 0.19f * std::sin(a)),
               V(x + 0.19f * std::cos(a), -0.22f + 0.19f * std::sin(a)), 0.012f, 0.012f));
    }
  }
  // The pole runs out to x = 0.95 in the body's paint, towards the side where Landscape puts the
  // horses.
  Add(f, body, Limb(V(0.45f, -0.4f), V(0.95f, -0.45f), 0.015f, 0.015f));
  f.width = 1.2f;
  return f;
}

Figure Sled(Rng& rng) {
  Figure f;
  int hull = AddPart(f, Mat(Rgb(120, 80, 50), 0.2f, 10, 0.3f));
  int runner = AddPart(f, Metal(Rgb(200, 206, 216)));
  int mast = AddPart(f, Mat(Rgb(90, 64, 40), 0.1f, 8));
  // The sail is red about four times in five, otherwise pale. This is the only draw the sled
  // makes.
  int sail = AddPart(f, Mat(rng.Chance(0.8) ? Rgb(190, 40, 36) : Rgb(220, 220, 230), 0.05f, 6, 0.1f));
  f.parts[sail].mat.relief = 0.5f;
  Add(f, hull, Pts({-0.6f, -0.3f, 0.55f, -0.3f, 0.75f, -0.38f, 0.6f, -0.14f, -0.55f, -0.14f}));
  Add(f, runner, Pts({-0.7f, -0.02f, 0.75f, -0.02f, 0.85f, -0.1f, 0.8f, -0.12f, 0.72f, -0.06f, -0.7f, -0.06f}));
  Add(f, runner, Rect(-0.45f, -0.15f, -0.41f, -0.04f));
  Add(f, runner, Rect(0.38f, -0.15f, 0.42f, -0.04f));
  Add(f, mast, Rect(-0.02f, -1.0f, 0.02f, -0.3f));
  // A large sail on the leading side and a smaller one behind, each 0.03 off the mast's centre.
  Add(f, sail, Pts({0.03f, -0.98f, 0.5f, -0.4f, 0.03f, -0.36f}));
  Add(f, sail, Pts({-0.03f, -0.9f, -0.4f, -0.38f, -0.03f, -0.38f}));
  f.width = 1.5f;
  return f;
}

// Glass changes only the shaft, which then glows faintly; bands, lamp and cap are the same for
// both kinds.
Figure Tower(bool glass) {
  Figure f;
  int stone = AddPart(f, glass ? Emissive(Rgb(150, 210, 230), 0.2f) : Mat(Rgb(220, 216, 206), 0.1f, 8, 0.15f));
  int band = AddPart(f, Mat(Rgb(170, 40, 40), 0.1f, 8));
  int lamp = AddPart(f, Emissive(Rgb(255, 230, 140), 1.0f));
  int cap = AddPart(f, Metal(Rgb(60, 50, 60)));
  Add(f, stone, Pts({-0.16f, 0.0f, -0.1f, -0.8f, 0.1f, -0.8f, 0.16f, 0.0f}));
  for (int k = 0; k < 3; ++k) {
    float y0 = -0.15f - k * 0.25f, y1 = y0 - 0.1f;
    // Follows the shaft's taper, from 0.16 at the foot to 0.1 at a height of 0.8, so the first
    // band starts 0.149 wide on either side. A change to the shaft's outline must be repeated
    // here.
    float w0 = 0.16f - 0.06f * (-y0) / 0.8f, w1 = 0.16f - 0.06f * (-y1) / 0.8f;
    Add(f, band, Pts({-w0, y0, -w1, y1, w1, y1, w0, y0}));
  }
  Add(f, lamp, Rect(-0.08f, -0.92f, 0.08f, -0.8f));
  Add(f, cap, Pts({-0.12f, -0.92f, 0.0f, -1.02f, 0.12f, -0.92f}));
  Add(f, cap, Rect(-0.13f, -0.81f, 0.13f, -0.78f));
  f.glows.push_back(V(0.0f, -0.86f));
  f.glowColor = Rgb(255, 220, 140);
  f.width = 0.4f;
  return f;
}

Figure Door() {
  Figure f;
  int frame = AddPart(f, Mat(Rgb(120, 116, 110), 0.05f, 6, 0.3f));
  int wood = AddPart(f, Mat(Rgb(100, 64, 36), 0.1f, 8, 0.4f));
  int iron = AddPart(f, Metal(Rgb(60, 60, 66)));
  Add(f, frame, Rect(-0.42f, -0.7f, 0.42f, 0.0f));
  Add(f, frame, Ellipse(0.0f, -0.7f, 0.42f, 0.32f));
  // The wood repeats the frame's rectangle and arch 0.1 narrower on either side, which leaves the
  // stone visible as a border.
  Add(f, wood, Rect(-0.32f, -0.7f, 0.32f, 0.0f));
  Add(f, wood, Ellipse(0.0f, -0.7f, 0.32f, 0.24f));
  for (float y : {-0.2f, -0.55f}) Add(f, iron, Rect(-0.32f, y, 0.32f, y + 0.04f));
  Add(f, iron, Ellipse(0.18f, -0.4f, 0.05f, 0.05f));
  f.parts[iron].cuts.push_back(Ellipse(0.18f, -0.4f, 0.03f, 0.03f));
  f.width = 0.9f;
  return f;
}

Figure Panels(Rng& rng) {
  Figure f;
  int frame = AddPart(f, Metal(Rgb(90, 96, 110)));
  int glass = AddPart(f, Emissive(Rgb(120, 230, 220), 0.7f));
  f.parts[glass].mat.specular = 1.0f;
  // Three or four panels.
  int n = 3 + rng.Below(2);
  for (int k = 0; k < n; ++k) {
    // Divides a span of 1.8 equally. Three panels are centred at -0.6, 0 and 0.6 with a half-width
    // of 0.267, which leaves just enough room for the 0.03 frames between them.
    float x = -0.9f + 1.8f * (k + 0.5f) / n, hw = 0.8f / n;
    float top = -1.0f + 0.1f * static_cast<float>(rng.Unit());
    Add(f, frame, Rect(x - hw - 0.03f, top - 0.03f, x + hw + 0.03f, 0.0f));
    Add(f, glass, Rect(x - hw, top, x + hw, -0.04f));
    // One glow per panel, halfway up, so the light spreads over the whole row.
    f.glows.push_back(V(x, top * 0.5f));
  }
  f.glowColor = Rgb(90, 220, 210);
  f.width = 2.0f;
  return f;
}

Figure Tree(Rng& rng) {
  Figure f;
  int bark = AddPart(f, Mat(Rgb(80, 60, 44), 0.05f, 6, 0.4f));
  int leaves = AddPart(f, Mat(Rgb(70, 110, 50), 0.05f, 6, 0.3f));
  f.parts[leaves].mat.textureScale = 0.4f;
  Add(f, bark, Limb(V(0.0f, 0.0f), V(0.0f, -0.6f), 0.1f, 0.06f));
  Add(f, bark, Limb(V(0.0f, -0.45f), V(0.25f, -0.7f), 0.04f, 0.02f));
  for (int k = 0; k < 9; ++k)
    Add(f, leaves,
        Ellipse(static_cast<float>(rng.Range(-0.35, 0.35)), static_cast<float>(rng.Range(-0.95, -0.6)), 0.2f, 0.16f));
  f.width = 0.8f;
  return f;
}

Figure Fire() {
  Figure f;
  int logs = AddPart(f, Mat(Rgb(70, 44, 30), 0.05f, 6, 0.4f));
  Add(f, logs, Limb(V(-0.4f, -0.02f), V(0.35f, -0.12f), 0.06f, 0.06f));
  Add(f, logs, Limb(V(-0.35f, -0.12f), V(0.4f, -0.02f), 0.06f, 0.06f));
  // Starts just above the foot, where the logs cross, and peaks at about -0.98, which makes the
  // fire one unit tall.
  Flames(f, 0.0f, -0.1f, 0.8f);
  f.width = 0.9f;
  return f;
}

Figure Statue(Rng& rng) {
  Figure f = Tree(rng);
  // Empties the tree's parts, so stone becomes the first part again. The tree's random draws have
  // been used by then, so a statue moves rng on just as a tree does.
  f.parts.clear();
  int stone = AddPart(f, Mat(Rgb(170, 170, 164), 0.1f, 8, 0.3f));
  Add(f, stone, Rect(-0.25f, -0.2f, 0.25f, 0.0f));
  Add(f, stone, Pts({-0.12f, -0.2f, -0.1f, -0.75f, 0.1f, -0.75f, 0.12f, -0.2f}));
  Add(f, stone, Ellipse(0.0f, -0.83f, 0.07f, 0.08f));
  Add(f, stone, Limb(V(0.08f, -0.7f), V(0.25f, -0.95f), 0.03f, 0.025f));
  f.width = 0.5f;
  return f;
}

}  // namespace

// Reads only glass and fiery from the spec. Some builders draw from rng and others do not, so the
// kind built here also affects later random choices of the caller.
Figure MakeProp(Thing t, const SceneSpec& spec, Rng& rng) {
  switch (t) {
    case Thing::Sword: return Sword();
    case Thing::Axe: return Axe();
    case Thing::Bow: return Bow();
    case Thing::Key: return Key();
    case Thing::Lantern: return Lantern();
    // Only the map takes on the glass look; an ordinary scroll is passed false even when the spec
    // has glass set.
    case Thing::Map: return Scroll(true, spec.glass);
    case Thing::Book: return Book();
    case Thing::Scroll: return Scroll(false, false);
    case Thing::Crystal: return Crystal(rng);
    case Thing::Rod: return Rod(spec.fiery);
    case Thing::Cushion: return Cushion();
    case Thing::Chest: return Chest();
    case Thing::Ring: return Ring(rng);
    case Thing::Potion: return Potion(rng);
    case Thing::Shield: return Shield();
    case Thing::Coin: return Coins(rng);
    case Thing::Skull: return Skull();
    case Thing::Crown: return Crown();
    case Thing::Candle: return Candle();
    case Thing::Helmet: return Helmet();
    case Thing::Bottle: return Bottle();
    case Thing::Rope: return Rope();
    case Thing::Horn: return Horn();
    case Thing::Amulet: return Amulet(rng);
    case Thing::Egg: return Egg(rng);
    case Thing::Ship: return Ship(rng);
    case Thing::Cannon: return Cannon();
    case Thing::Carriage: return Carriage(rng);
    case Thing::Sled: return Sled(rng);
    case Thing::Tower: return Tower(spec.glass);
    case Thing::Door: return Door();
    case Thing::Panel: return Panels(rng);
    case Thing::Tree: return Tree(rng);
    case Thing::Fire: return Fire();
    case Thing::Statue: return Statue(rng);
    // A kind without a builder here still yields a drawable figure, so callers need not check for
    // an empty one.
    default: return Tree(rng);
  }
}

}  // namespace assetgen
