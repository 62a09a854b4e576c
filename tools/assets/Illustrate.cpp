// Composition: picks the light, lays out the setting, places the figures by
// their kind (flying, standing on a bridge or wall, in a crowd), or builds a
// still life or a portrait, and finishes with a vignette and a frame.
#include "tools/assets/Illustrate.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Backdrops.h"
#include "tools/assets/Emblems.h"
#include "tools/assets/Figures.h"
#include "tools/assets/Noise.h"
#include "tools/assets/Shapes.h"

namespace assetgen {

namespace {

// The list is short and holds no thing twice, since ParseSubject adds one only if it is not yet
// there, so a plain search is enough.
bool Has(const SceneSpec& s, Thing t) { return std::find(s.things.begin(), s.things.end(), t) != s.things.end(); }
// A cave is not indoors here: Landscape draws a sky behind it, and CompleteSpec has to name it
// separately to give it firelight.
bool Indoors(Setting s) { return s == Setting::Interior || s == Setting::Vault; }

// Settles what the subject left open: the light, and a place for things
// that need one.
void CompleteSpec(SceneSpec& s, Rng& rng) {
  // These rules never set settingNamed, so when several match, the last one wins. A bridge with a
  // ship becomes River here and Sea further down, yet Landscape still draws the bridge because it
  // looks for the thing, not the setting.
  if (Has(s, Thing::Bridge) && !s.settingNamed) s.setting = Setting::River;
  // "a rod with a crystal tip, flames curling from it" is one fiery rod.
  if (Has(s, Thing::Rod)) {
    // Things and counts are parallel lists, so both lose the same position. The count goes first
    // because its position is worked out from the iterator into things, which the second erase
    // invalidates.
    for (Thing drop : {Thing::Fire, Thing::Crystal, Thing::Candle}) {
      auto it = std::find(s.things.begin(), s.things.end(), drop);
      if (it == s.things.end()) continue;
      if (drop == Thing::Fire) s.fiery = true;
      s.counts.erase(s.counts.begin() + (it - s.things.begin()));
      s.things.erase(it);
    }
  }
  // A glass harbour seen as a surface: ice of green glass.
  if (s.glass && s.setting == Setting::Harbour && (s.cracked || Has(s, Thing::Sled) || s.things.empty()))
    s.setting = Setting::Ice;
  if (Has(s, Thing::Sled) && !s.settingNamed) s.setting = Setting::Ice;
  if (Has(s, Thing::Ship) && !s.settingNamed) s.setting = Setting::Sea;
  if (Has(s, Thing::Panel) && !s.settingNamed) s.setting = Setting::Vault;
  // A still life or a portrait paints its own background, so only landscapes need a place for
  // their creatures. The rat comes last and overrides the wyvern or the bird.
  if (!s.settingNamed && !s.stillLife && !s.portrait) {
    if (Has(s, Thing::Wyvern) || Has(s, Thing::Bird)) s.setting = Setting::Mountains;
    if (Has(s, Thing::Rat)) s.setting = Setting::Vault;
  }
  // Must follow the setting rules: a rat without a named place has just become a Vault scene, and
  // so gets firelight here. Outdoors, Day fills two of the four slots and comes up half the time.
  if (!s.lightNamed) {
    if (Indoors(s.setting) || s.setting == Setting::Cave) {
      s.light = Light::FireLit;
    } else {
      const Light outdoor[4] = {Light::Day, Light::Day, Light::Dawn, Light::Dusk};
      s.light = outdoor[rng.Below(4)];
    }
  }
  // Applies to a named light too: a hall "at dawn" is lit by fire. Night, moonlight and storm are
  // kept, and a cave keeps any light its subject named.
  if (Indoors(s.setting) && (s.light == Light::Day || s.light == Light::Dawn || s.light == Light::Dusk))
    s.light = Light::FireLit;
}

// Darkens the one-pixel border in place. The corners belong to a row and a column, so they are
// scaled twice, to 0.09 of their brightness.
void Frame(Image& img) {
  for (int x = 0; x < img.w; ++x) {
    img.At(x, 0) = Scale(img.At(x, 0), 0.3f);
    img.At(x, img.h - 1) = Scale(img.At(x, img.h - 1), 0.3f);
  }
  for (int y = 0; y < img.h; ++y) {
    img.At(0, y) = Scale(img.At(0, y), 0.3f);
    img.At(img.w - 1, y) = Scale(img.At(img.w - 1, y), 0.3f);
  }
}

// Width of a figure for a scale of 1. The floor of 0.3 keeps the divisions that fit a figure to
// the picture from blowing up for very thin or zero-width figures.
float Extent(const Figure& f) { return std::max(0.3f, f.width); }

// Builds the bridge's outline as a mask, paints a wall over the full width, then uses the mask to
// put back the old picture wherever there is no bridge. The arch is half an ellipse whose crown
// stays `thick` below the deck. For a height of 200 and a deck at 124, the foot is at 184 and rh
// is 184 - 124 - 10 = 50, so the crown is at 134 with 10 pixels of stone above it.
void Bridge(Stage& st, float deck) {
  Mask m(st.w, st.h);
  float thick = st.h * 0.05f;
  FillPoly(m, Rect(-2, deck, st.w + 2.0f, st.h * 0.92f));
  float cx = st.w * 0.5f, rw = st.w * 0.3f, rh = st.h * 0.92f - deck - thick;
  Poly arch;
  for (int i = 0; i <= 24; ++i) {
    float a = 3.14159f * i / 24;
    arch.push_back(Vec2{cx + std::cos(a) * rw, st.h * 0.92f - std::sin(a) * rh});
  }
  FillPoly(m, arch, MaskOp::Cut);
  Mask stone(st.w, st.h);
  // Has to be taken before the wall is painted, as it is what shows through the arch.
  Image before = st.img;
  DrawStoneWall(st, 0, deck, static_cast<float>(st.w), st.h * 0.92f, Rgb(140, 130, 118), st.Unit() * 0.09f);
  // Keep the stones only where the bridge is; the arch shows what is behind.
  for (int y = 0; y < st.h; ++y)
    for (int x = 0; x < st.w; ++x) {
      float a = m.At(x, y);
      const Mood& md = st.mood;
      // The wall's colours are multiplied by the ambient light plus 0.7 of the direct light, so
      // that the stones match the mood of the scene around them.
      Color lit{st.img.At(x, y).r * (md.ambient.r + md.light.r * 0.7f),
                st.img.At(x, y).g * (md.ambient.g + md.light.g * 0.7f),
                st.img.At(x, y).b * (md.ambient.b + md.light.b * 0.7f)};
      st.img.At(x, y) = Mix(before.At(x, y), lit, a);
    }
  // The parapet reaches one pixel below the deck line, so no gap can show between it and the
  // stones.
  Mask parapet(st.w, st.h);
  FillPoly(parapet, Rect(-2, deck - st.h * 0.03f, st.w + 2.0f, deck + 1));
  Material m2;
  m2.base = Rgb(150, 140, 126);
  m2.texture = 0.3f;
  m2.relief = 0.3f;
  ShadeMask(st, parapet, m2);
}

// Paints from back to front: sky, setting, bridge or outcrop, scenery, then creatures and people,
// and weather over it all. `ground` is the line the figures stand on, and the bridge and the
// outcrop each replace it. The order of the calls to rng is part of the result: one draw more or
// less changes what follows it in the same picture.
void Landscape(Stage& st) {
  SceneSpec& sp = st.spec;
  bool outdoors = !Indoors(sp.setting);
  if (outdoors) DrawSky(st);
  float ground = DrawSetting(st);
  bool onBridge = Has(sp, Thing::Bridge);
  if (onBridge) {
    // The deck becomes the ground, so the figures below are placed on the bridge and not on the
    // river bank.
    ground = st.h * 0.62f;
    Bridge(st, ground);
  }
  if (sp.moon && Has(sp, Thing::Wolf)) {
    // An outcrop to howl from.
    Mask rock(st.w, st.h);
    float cx = st.w * 0.5f;
    FillPoly(rock, Pts({cx - st.w * 0.45f, st.h + 2.0f, cx - st.w * 0.2f, st.h * 0.8f, cx - st.w * 0.05f, st.h * 0.76f,
                        cx + st.w * 0.2f, st.h * 0.78f, cx + st.w * 0.5f, st.h + 2.0f}));
    Material m;
    m.base = Rgb(70, 70, 78);
    m.texture = 0.4f;
    m.relief = 0.4f;
    ShadeMask(st, rock, m);
    // Slightly below the top edge of the rock, so that feet sink in a little and do not float. The
    // main figure stands between 0.38 and 0.62 of the width, which is over the flat part of the
    // outcrop.
    ground = st.h * 0.79f;
  }
  Rng& rng = st.rng;
  bool faceLeft = rng.Chance(0.5);
  float mainX = st.w * (0.5f + static_cast<float>(rng.Signed()) * 0.12f);
  // Scene things first (behind), then creatures and people.
  std::vector<std::pair<Thing, int>> back, front;
  for (size_t i = 0; i < sp.things.size(); ++i) {
    Thing t = sp.things[i];
    // Already painted, before the ground line was used for anything else.
    if (t == Thing::Bridge) continue;
    // Small things are lost in a scene that has bigger ones.
    if (IsHandheld(t) && sp.things.size() > 1 && !(t == Thing::Rod && sp.fiery)) continue;
    // Whatever is not listed here counts as scenery. Only the front loop reads the count, so
    // scenery appears once however many the subject named.
    bool isBack = !IsCreature(t) && !IsPerson(t) && t != Thing::Cannon && t != Thing::Carriage && t != Thing::Sled &&
                  !IsHandheld(t);
    (isBack ? back : front).push_back({t, sp.counts[i]});
  }
  for (auto [t, count] : back) {
    Figure f = MakeFigure(t, sp, rng);
    Placement at{mainX, ground, 0, faceLeft};
    if (t == Thing::Ship) {
      // The waterline lies 30% of the way from the horizon to the bottom edge. With a height of
      // 200 and the horizon at 100 that is 130, and the second limit gives a scale of (130 - 16) /
      // 1.05, about 109, which keeps the masts inside the picture.
      at.ground = st.horizon + (st.h - st.horizon) * 0.3f;
      at.scale = std::min(st.w * 0.6f / Extent(f), (at.ground - st.h * 0.08f) / 1.05f);
      at.x = st.w * (0.5f + static_cast<float>(rng.Signed()) * 0.1f);
    } else if (t == Thing::Tower) {
      at.x = st.w * (rng.Chance(0.5) ? 0.22f : 0.78f);
      // The foot stays close to the horizon even if the ground line is far lower, which makes the
      // tower look distant.
      at.ground = std::min(ground, st.horizon + st.h * 0.1f);
      at.scale = at.ground * 0.75f;
    } else if (t == Thing::Panel || t == Thing::Door) {
      at.x = st.w * 0.5f;
      at.ground = ground - st.h * 0.04f;
      at.scale = std::min(st.w * 0.9f / Extent(f), at.ground * 0.8f);
    } else {
      at.scale = std::min(st.w * 0.5f / Extent(f), ground * 0.6f);
      // To one side, clear of the main figure's place around the middle.
      at.x = st.w * (rng.Chance(0.5) ? 0.25f : 0.75f);
    }
    DrawFigure(st, f, at);
  }
  // Counts the groups in front. The first figure of the first group is the main one: it has no
  // depth and stands at mainX.
  int index = 0;
  for (auto [t, count] : front) {
    bool crowd = t == Thing::Crowd;
    int n = crowd ? 7 + rng.Below(4) : count;
    for (int k = 0; k < n; ++k) {
      Thing kind = t;
      if (crowd) {
        const Thing folk[5] = {Thing::Man, Thing::Woman, Thing::Child, Thing::OldMan, Thing::Man};
        kind = folk[rng.Below(5)];
      }
      Figure f = MakeFigure(kind, sp, rng);
      Placement at{mainX, ground, 0, faceLeft};
      // Depth 0 is nearest. It shrinks a figure, moves its feet towards the horizon, adds fog and
      // weakens its shadow. At 0.6 the size factor is 1 - 0.6 * 0.55 = 0.67.
      float depth = (index == 0 && k == 0) ? 0.0f : static_cast<float>(rng.Range(0.15, 0.6));
      // Spreads the crowd evenly in depth instead of at random: with ten people the values run
      // from 0 to 0.63.
      if (crowd) depth = static_cast<float>(k) / n * 0.7f;
      float big = 1.0f - depth * 0.55f;
      if (f.flies) {
        at.ground = st.horizon * 0.75f + st.h * 0.1f * static_cast<float>(rng.Signed());
        at.scale = std::min(st.w * 0.85f / Extent(f), st.h * 0.45f) * big;
        // `ground` is the bottom of a figure, so it is lowered by about half the size to bring the
        // body to the height just chosen. Flying figures get no shadow and no fog.
        at.ground += at.scale * 0.55f;
        at.x = st.w * 0.5f + st.w * 0.15f * static_cast<float>(rng.Signed());
        if (t == Thing::Bird) at.scale *= 0.5f;
      } else {
        // Height available to a figure. With the ground at 180 and the horizon at 100 it is 180 -
        // 40 = 140, so a person is up to 119 tall, other creatures 105 and a rat 35, before depth
        // and width reduce them.
        float room = ground - (onBridge ? st.h * 0.08f : st.horizon * 0.4f);
        float height = IsPerson(kind) ? room * 0.85f : room * 0.75f;
        if (kind == Thing::Rat) height = room * 0.25f;
        at.scale = std::min(height, st.w * 0.75f / Extent(f)) * big;
        // The deepest figures stand less than halfway to the horizon: at depth 0.6, a ground of
        // 180 and a horizon of 100 give 180 - 80 * 0.3 = 156.
        at.ground = ground - (ground - st.horizon) * depth * 0.5f;
        if (index == 0 && k == 0) {
          at.x = mainX;
        } else {
          float side = (k % 2 == 0) ? 1.0f : -1.0f;
          at.x = mainX + side * st.w * static_cast<float>(rng.Range(0.15, 0.42));
        }
        // Replaces the place chosen above, so a crowd fills the width and does not gather around
        // mainX.
        if (crowd) at.x = st.w * (0.08f + 0.84f * static_cast<float>(rng.Unit()));
        at.fog = depth * 0.5f;
        // The coach is moved back from mainX, against the direction of travel, and the horses
        // forward from it. Both use the plain ground line and no fog, or depth would pull the team
        // apart.
        if (t == Thing::Carriage && Has(sp, Thing::Horse)) {
          at.scale *= 0.8f;
          at.x = mainX + (faceLeft ? 1 : -1) * at.scale * 0.9f;
          at.ground = ground;
          at.fog = 0;
        }
        if (kind == Thing::Horse && Has(sp, Thing::Carriage)) {
          // A team in file ahead of the coach, the nearest last.
          at.scale *= n > 1 ? 0.75f : 0.9f;
          // For three horses the distances from mainX are 2.1, 1.3 and 0.5 times the horse's
          // scale, so the first drawn is the leader.
          at.x = mainX - (faceLeft ? 1 : -1) * at.scale * (0.5f + 0.8f * (n - 1 - k));
          at.ground = ground;
          at.fog = 0;
        }
        // Drawn before the figure, which then covers the part of the shadow beneath it.
        DrawShadow(st, at.x, at.ground, at.scale * Extent(f) * 0.45f, 0.5f * (1 - depth));
      }
      // Only members of a crowd may turn round. The others share one direction, which the placing
      // of coach and horses depends on.
      at.faceLeft = faceLeft ^ (crowd && rng.Chance(0.4));
      DrawFigure(st, f, at);
    }
    ++index;
  }
  DrawWeather(st);
}

// Paints drapery and a table, then one of two things: a single emblem filling the picture, or a
// row of small things, perhaps on a cushion. It expects at least one thing in the list.
// ParseSubject drops the still life for an empty list, and CompleteSpec removes things only when a
// rod remains.
void StillLife(Stage& st) {
  Rng& rng = st.rng;
  float table = st.h * static_cast<float>(rng.Range(0.62, 0.72));
  if (st.h > st.w * 1.3f) table = st.h * 0.8f;
  Color drape = rng.Chance(0.5) ? Rgb(60, 40, 50) : Rgb(36, 50, 66);
  uint32_t seed = st.seed;
  const Mood& md = st.mood;
  for (int y = 0; y < st.h; ++y)
    for (int x = 0; x < st.w; ++x) {
      // Sine waves across the width make the folds, and the noise added to their phase bends them
      // so they are not regular stripes.
      float fold = 0.5f + 0.5f * std::sin(x * 0.09f + Fbm(x * 0.02f, y * 0.01f, seed, 3) * 6);
      float dx = (x - md.sun.x) / st.w, dy = (y - md.sun.y) / st.h;
      // Distances are taken as fractions of the width and height, so the pool of light is
      // stretched to the shape of the picture.
      float light = std::exp(-(dx * dx + dy * dy) * 2.5f);
      Color c = Scale(drape, 0.6f + 0.5f * fold);
      if (y > table) {
        // Noise that changes fifteen times faster down than across gives long horizontal streaks,
        // like wood grain.
        float g = Fbm(x * 0.02f, y * 0.3f, seed + 3, 3);
        c = Scale(Rgb(110, 74, 46), 0.6f + 0.6f * g);
        // The one or two rows just below the edge are brightened to show the front of the drapery
        // meeting the table.
        if (y < table + 2) c = Scale(c, 1.4f);
      }
      st.img.At(x, y) =
          Color{c.r * (md.ambient.r + md.light.r * light * 1.4f), c.g * (md.ambient.g + md.light.g * light * 1.4f),
                c.b * (md.ambient.b + md.light.b * light * 1.4f)};
    }
  SceneSpec& sp = st.spec;
  // The first emblem takes the whole picture and nothing else is drawn. With a map in the list
  // this is skipped, so the map is shown instead.
  for (Thing t : sp.things)
    if (IsEmblem(t) && !Has(sp, Thing::Map)) {
      float r = std::min(st.w, st.h) * 0.42f;
      DrawShadow(st, st.w * 0.5f, st.h * 0.5f + r * 0.95f, r * 0.9f, 0.5f);
      DrawEmblem(st, t, st.w * 0.5f, st.h * 0.5f, r);
      return;
    }
  float ground = table + (st.h - table) * 0.55f;
  float cx = st.w * 0.5f;
  bool cushion = Has(sp, Thing::Cushion);
  if (cushion) {
    Figure f = MakeFigure(Thing::Cushion, sp, rng);
    Placement at{cx, ground, std::min(st.w * 0.85f / Extent(f), st.h * 0.9f), false};
    DrawShadow(st, cx, ground, at.scale * 0.55f, 0.6f);
    DrawFigure(st, f, at);
    // Raises the line on which the things rest to the top of the cushion. This is also why they
    // cast no shadow on the table further down.
    ground -= at.scale * 0.3f;
  }
  // Only things small enough to lie on a table; a map shows the rest.
  std::vector<Thing> items;
  for (Thing t : sp.things)
    if (t != Thing::Cushion && IsHandheld(t) && !(Has(sp, Thing::Map) && t != Thing::Map)) items.push_back(t);
  if (items.empty() && !cushion) items.push_back(sp.things[0]);
  int n = static_cast<int>(items.size());
  int k = 0;
  for (Thing t : items) {
    Figure f = MakeFigure(t, sp, rng);
    // Centres the row on the middle: three things get -1/3, 0 and 1/3, and a single one gets 0.
    float slot = n > 1 ? (k - (n - 1) * 0.5f) / n : 0.0f;
    Placement at{cx + slot * st.w * 0.7f, ground, 0, rng.Chance(0.3)};
    bool lying = t == Thing::Rod || t == Thing::Sword || t == Thing::Key || t == Thing::Axe || t == Thing::Bow;
    // A tall narrow frame shows long things standing up.
    if (st.h > st.w * 1.3f) lying = false;
    float avail = ground - st.h * 0.08f;
    if (lying) {
      // Laid across the table, rising a little to one side.
      at.angle = (t == Thing::Bow) ? 0.0f : 1.25f + static_cast<float>(rng.Signed()) * 0.15f;
      at.scale = std::min(st.w * 0.8f / std::max(1, n), st.h * 0.9f);
      if (t == Thing::Key) at.scale *= 0.75f;
      if (t == Thing::Bow) at.scale = std::min(avail, st.w * 0.8f / std::max(1, n) / Extent(f));
      // A figure turns about its foot, so it is shifted back by about half its length to keep its
      // middle on its slot. At scale 100 and angle 1.25 that is 100 * 0.45 * 0.95, about 43
      // pixels. An upright bow does not move.
      at.x -= (at.faceLeft ? -1 : 1) * at.scale * 0.45f * std::sin(at.angle);
      at.ground -= at.scale * 0.04f;
    } else {
      at.scale = std::min(avail, st.w * 0.8f / std::max(1, n) / Extent(f));
    }
    // Uses the slot's centre and not at.x, which has been moved for things that lie down.
    if (!cushion) DrawShadow(st, cx + slot * st.w * 0.7f, ground, at.scale * Extent(f) * 0.5f, 0.6f);
    DrawFigure(st, f, at);
    if (t == Thing::Map) {
      // Coast, a dotted route and a cross on the parchment.
      Mask ink(st.w, st.h);
      // The origin of the parchment; the ink below is placed in fractions of its size. The last
      // dot of the route falls at about (0.72, 0.64), just short of the cross at (0.78, 0.62).
      float s = at.scale, x0 = at.x - s * 0.45f, y0 = ground - s * 0.9f;
      Poly coast;
      for (int i = 0; i <= 20; ++i) {
        float u = i / 20.0f;
        coast.push_back(Vec2{x0 + s * (0.1f + 0.4f * u + 0.1f * std::sin(u * 11)), y0 + s * (0.05f + 0.75f * u)});
      }
      // The minimum of 0.6 keeps the coast visible on small maps; it applies below a scale of 75.
      FillPoly(ink, Tube(coast, std::vector<float>(coast.size(), std::max(0.6f, s * 0.008f))));
      for (int i = 0; i < 7; ++i)
        FillPoly(ink, Ellipse(x0 + s * (0.3f + 0.07f * i), y0 + s * (0.3f + 0.04f * std::sin(i * 1.3f) + 0.05f * i),
                              s * 0.012f, s * 0.012f, 0, 8));
      float xx = x0 + s * 0.78f, yy = y0 + s * 0.62f, r = s * 0.05f;
      FillPoly(ink, Limb(Vec2{xx - r, yy - r}, Vec2{xx + r, yy + r}, s * 0.012f, s * 0.012f));
      FillPoly(ink, Limb(Vec2{xx - r, yy + r}, Vec2{xx + r, yy - r}, s * 0.012f, s * 0.012f));
      FillPoly(ink, Star(x0 + s * 0.8f, y0 + s * 0.18f, s * 0.09f, s * 0.025f, 4));
      PaintFlat(st.img, ink, sp.glass ? Rgb(230, 255, 250) : Rgb(90, 50, 30), 0.85f);
      if (sp.glass) Glow(st.img, xx, yy, s * 0.05f, Rgb(255, 220, 120), 0.8f);
    }
    ++k;
  }
}

// Paints a head and shoulders from back to front: backdrop, coat, neck, head, hair, cap, then the
// face. Most lengths are fractions of rx and ry, half the head's width and height, so the parts
// keep their proportions at any picture size.
void Portrait(Stage& st) {
  Rng& rng = st.rng;
  const Mood& md = st.mood;
  uint32_t seed = st.seed;
  Color back = rng.Chance(0.5) ? Rgb(70, 60, 50) : Rgb(40, 56, 70);
  for (int y = 0; y < st.h; ++y)
    for (int x = 0; x < st.w; ++x) {
      float dx = (x - st.w * 0.4f) / st.w, dy = (y - st.h * 0.35f) / st.h;
      float g = std::exp(-(dx * dx + dy * dy) * 3.0f);
      float n = Fbm(x * 0.03f, y * 0.03f, seed, 3);
      st.img.At(x, y) = Scale(back, 0.4f + 0.8f * g + 0.2f * n);
    }
  Thing who = Thing::Man;
  for (Thing t : st.spec.things)
    if (IsPerson(t)) {
      who = t;
      break;
    }
  bool old = who == Thing::OldMan || who == Thing::OldWoman;
  bool woman = who == Thing::Woman || who == Thing::OldWoman;
  // The head is sized by the tighter side. For 300 x 200, u is min(300, 150) = 150, which gives rx
  // = 33 and ry = 43.5.
  float u = std::min(st.w, st.h * 3 / 4) * 1.0f;
  float cx = st.w * 0.5f, cy = st.h * 0.42f, rx = u * 0.22f, ry = u * 0.29f;
  // Looked up in the whole list and not only in `who`, so they change the face whichever person
  // was picked.
  bool troll = Has(st.spec, Thing::Troll), elf = Has(st.spec, Thing::Elf);
  Color skin = old ? Rgb(220, 176, 150) : Rgb(232, 190, 160);
  Color hairC = old ? Rgb(214, 212, 206) : Rgb(90, 60, 40);
  if (troll) {
    skin = Rgb(120, 130, 96);
    hairC = Rgb(60, 70, 50);
  }
  if (elf) {
    hairC = Rgb(226, 228, 236);
    // Has to come before the coat, the hair and the cap are chosen, as all three depend on it.
    woman = woman || rng.Chance(0.5);
  }
  Color coat = woman ? Rgb(110, 50, 80) : Rgb(40, 50, 80);
  Mask m(st.w, st.h);
  FillPoly(m, Pts({cx - u * 0.55f, st.h + 2.0f, cx - u * 0.45f, cy + ry * 1.45f, cx - u * 0.12f, cy + ry * 1.1f,
                   cx + u * 0.12f, cy + ry * 1.1f, cx + u * 0.45f, cy + ry * 1.45f, cx + u * 0.55f, st.h + 2.0f}));
  Material coatM;
  coatM.base = coat;
  coatM.texture = 0.15f;
  ShadeMask(st, m, coatM);
  Mask buttons(st.w, st.h);
  for (int k = 0; k < 3; ++k) FillPoly(buttons, Ellipse(cx, cy + ry * 1.45f + k * u * 0.09f, u * 0.018f, u * 0.018f));
  Material brass;
  brass.base = Rgb(210, 170, 80);
  brass.specular = 0.9f;
  brass.shininess = 20;
  ShadeMask(st, buttons, brass);
  Mask neck(st.w, st.h);
  // Starts inside the head and ends below the collar, so neither join leaves a gap.
  FillPoly(neck, Rect(cx - rx * 0.45f, cy + ry * 0.5f, cx + rx * 0.45f, cy + ry * 1.2f));
  Material skinM;
  skinM.base = skin;
  skinM.relief = 1.2f;
  skinM.specular = 0.15f;
  ShadeMask(st, neck, skinM);
  Mask head(st.w, st.h);
  FillPoly(head, Ellipse(cx, cy, rx, ry));
  FillPoly(head, Ellipse(cx - rx * 0.98f, cy + ry * 0.05f, rx * 0.16f, ry * 0.2f));
  FillPoly(head, Ellipse(cx + rx * 0.98f, cy + ry * 0.05f, rx * 0.16f, ry * 0.2f));
  if (elf)
    for (float side : {-1.0f, 1.0f})
      FillPoly(head, Pts({cx + side * rx * 0.9f, cy - ry * 0.05f, cx + side * rx * 1.45f, cy - ry * 0.45f,
                          cx + side * rx * 0.95f, cy + ry * 0.2f}));
  if (troll) FillPoly(head, Ellipse(cx, cy + ry * 0.2f, rx * 1.15f, ry * 0.7f));
  ShadeMask(st, head, skinM);
  // Hair, beard and a cap.
  Mask hair(st.w, st.h);
  if (woman) {
    FillPoly(hair, Ellipse(cx, cy - ry * 0.55f, rx * 1.1f, ry * 0.55f));
    FillPoly(hair, Rect(cx - rx * 1.12f, cy - ry * 0.55f, cx - rx * 0.85f, cy + ry * 1.0f));
    FillPoly(hair, Rect(cx + rx * 0.85f, cy - ry * 0.55f, cx + rx * 1.12f, cy + ry * 1.0f));
  } else {
    FillPoly(hair, Ellipse(cx, cy - ry * 0.6f, rx * 1.02f, ry * 0.45f));
    // An old man is bearded without a draw; others have an even chance.
    if (old || rng.Chance(0.5))
      FillPoly(hair,
               Pts({cx - rx * 0.95f, cy + ry * 0.1f, cx - rx * 0.6f, cy + ry * 0.55f, cx - rx * 0.3f, cy + ry * 0.45f,
                    cx + rx * 0.3f, cy + ry * 0.45f, cx + rx * 0.6f, cy + ry * 0.55f, cx + rx * 0.95f, cy + ry * 0.1f,
                    cx + rx * 0.7f, cy + ry * 1.05f, cx, cy + ry * 1.35f, cx - rx * 0.7f, cy + ry * 1.05f}));
  }
  FillPoly(hair, Rect(0, 0, 0, 0));
  Mask mouthCut(st.w, st.h);
  Material hairM;
  hairM.base = hairC;
  hairM.texture = 0.35f;
  hairM.textureScale = 0.5f;
  hairM.relief = 0.7f;
  ShadeMask(st, hair, hairM);
  // After the hair, or a beard would cover the tusks.
  if (troll) {
    Mask tusks(st.w, st.h);
    for (float side : {-1.0f, 1.0f})
      FillPoly(tusks, Pts({cx + side * rx * 0.35f, cy + ry * 0.55f, cx + side * rx * 0.5f, cy + ry * 0.2f,
                           cx + side * rx * 0.2f, cy + ry * 0.5f}));
    Material ivory;
    ivory.base = Rgb(236, 226, 196);
    ShadeMask(st, tusks, ivory);
  }
  if (!woman && !troll && !elf) {
    Mask cap(st.w, st.h);
    FillPoly(cap, Ellipse(cx, cy - ry * 0.72f, rx * 1.08f, ry * 0.32f));
    FillPoly(cap, Pts({cx - rx * 1.1f, cy - ry * 0.6f, cx + rx * 1.1f, cy - ry * 0.6f, cx + rx * 1.3f, cy - ry * 0.45f,
                       cx - rx * 0.2f, cy - ry * 0.42f}));
    Material capM;
    capM.base = Rgb(30, 36, 60);
    capM.specular = 0.3f;
    ShadeMask(st, cap, capM);
    Mask badge(st.w, st.h);
    FillPoly(badge, Star(cx, cy - ry * 0.78f, rx * 0.14f, rx * 0.06f, 5));
    ShadeMask(st, badge, brass);
  }
  // Eyes, brows, nose and mouth.
  Mask whites(st.w, st.h), iris(st.w, st.h), lines(st.w, st.h);
  for (float side : {-1.0f, 1.0f}) {
    float ex = cx + side * rx * 0.38f, ey = cy - ry * 0.08f;
    FillPoly(whites, Ellipse(ex, ey, rx * 0.17f, ry * 0.065f));
    // Both irises are shifted the same way, so the eyes look slightly aside together and do not
    // cross.
    FillPoly(iris, Ellipse(ex + rx * 0.02f, ey, rx * 0.075f, ry * 0.06f));
    FillPoly(lines, Limb(Vec2{ex - side * rx * 0.2f, ey - ry * 0.13f},
                         Vec2{ex + side * rx * 0.2f, ey - ry * (old ? 0.16f : 0.14f)}, rx * 0.04f, rx * 0.03f));
    if (old)
      FillPoly(lines, Limb(Vec2{ex + side * rx * 0.2f, ey + ry * 0.05f}, Vec2{ex + side * rx * 0.3f, ey + ry * 0.02f},
                           rx * 0.012f, rx * 0.008f));
  }
  PaintFlat(st.img, whites, Rgb(236, 232, 226));
  PaintFlat(st.img, iris, Rgb(40, 60, 80));
  Mask nose(st.w, st.h);
  FillPoly(nose, Pts({cx, cy - ry * 0.05f, cx + rx * 0.13f, cy + ry * 0.28f, cx - rx * 0.1f, cy + ry * 0.3f}));
  PaintFlat(st.img, nose, Scale(skin, 0.55f), 0.35f);
  // `lines` gathers brows, mouth and wrinkles and is painted once at the end, over the eyes and
  // the nose.
  FillPoly(lines, Limb(Vec2{cx - rx * 0.25f, cy + ry * 0.5f}, Vec2{cx + rx * 0.25f, cy + ry * 0.49f}, rx * 0.025f,
                       rx * 0.025f));
  if (old) {
    FillPoly(lines, Limb(Vec2{cx - rx * 0.3f, cy - ry * 0.45f}, Vec2{cx + rx * 0.3f, cy - ry * 0.46f}, rx * 0.01f,
                         rx * 0.01f));
    FillPoly(lines, Limb(Vec2{cx - rx * 0.25f, cy - ry * 0.36f}, Vec2{cx + rx * 0.25f, cy - ry * 0.37f}, rx * 0.01f,
                         rx * 0.01f));
  }
  PaintFlat(st.img, lines, Scale(hairC, 0.45f), 0.85f);
  (void)md;
}

}  // namespace

// Reads the subject, settles what it left open, then sets up the stage, horizon and light before
// one of the three painters runs. The order matters: the stage is built from the finished spec,
// and the mood needs the horizon. With no clock or other outside source of chance here, the draws
// all come from generators seeded through the spec.
Image Illustrate(const PictureRow& row, const Vocabulary& words) {
  SceneSpec spec = ParseSubject(row.subject, row.resourceId, words);
  // A generator of its own, so the draws made while completing the spec do not shift those of the
  // stage.
  Rng pre(spec.seed ^ 0xA5A5A5A5ull);
  CompleteSpec(spec, pre);
  Stage st(row.width, row.height, spec);
  float horizonShare = spec.setting == Setting::Sky ? 0.78f : static_cast<float>(st.rng.Range(0.42, 0.58));
  if (st.h > st.w * 1.4f) horizonShare += 0.08f;
  st.horizon = st.h * horizonShare;
  st.mood = MakeMood(spec, st.w, st.h, st.horizon, st.rng);
  // These scenes are lit from a lamp or window at the upper left or right. The sign of lx follows
  // the sun's side, so shading and the bright part of the background agree.
  if (spec.stillLife || spec.portrait || Indoors(spec.setting)) {
    st.mood.sun = Vec2{st.w * (st.rng.Chance(0.5) ? 0.3f : 0.7f), st.h * 0.3f};
    float dx = st.mood.sun.x - st.w * 0.5f;
    st.mood.lx = dx > 0 ? 0.6f : -0.6f;
    st.mood.ly = -0.5f;
    st.mood.lz = 0.7f;
    if (spec.stillLife || spec.portrait) {
      // Fixed warm light, so that a still life or portrait stays readable even if its subject says
      // night.
      st.mood.light = Rgb(255, 226, 190);
      st.mood.ambient = Rgb(70, 64, 72);
    }
  }
  // The two flags are never both set, because ParseSubject makes a still life only when there is
  // no portrait.
  if (spec.stillLife)
    StillLife(st);
  else if (spec.portrait)
    Portrait(st);
  else
    Landscape(st);
  Vignette(st.img, 0.55f);
  Frame(st.img);
  return st.img;
}

}  // namespace assetgen
