// Builders for creatures and people, and the drawing of any figure: each part
// becomes a mask in picture coordinates and is shaded with its material.
#include "tools/assets/Figures.h"

#include <cmath>

#include "tools/assets/FigureKit.h"

namespace assetgen {

// Builds creatures and people from simple polygons and paints figures onto the stage. Shapes live
// in figure units: feet near y = 0, up is negative, and an adult is about one unit tall.
// MakeFigure picks a builder, which fills a Figure with parts, each holding one material and its
// polygons; things without a builder here go on to MakeProp. DrawFigure then scales, turns or
// mirrors the parts and shades them in list order, so a part added earlier lies behind the later
// ones. Builders take their variation from the shared rng, so the number and order of draws affect
// everything built afterwards.
Material Mat(Color base, float specular, float shininess, float texture) {
  Material m;
  m.base = base;
  m.specular = specular;
  m.shininess = shininess;
  m.texture = texture;
  return m;
}

Material Metal(Color base) {
  Material m = Mat(base, 0.9f, 24.0f);
  m.rim = 0.8f;
  m.relief = 1.3f;
  return m;
}

// An index stays valid when a later part makes the vector reallocate, whereas a reference to the
// part would dangle.
int AddPart(Figure& f, const Material& m) {
  f.parts.push_back(Part{m, {}, {}});
  return static_cast<int>(f.parts.size()) - 1;
}

// part must be an index that AddPart returned for this same figure; it is not checked.
void Add(Figure& f, int part, const Poly& p) { f.parts[part].polys.push_back(p); }

namespace {

Vec2 V(float x, float y) { return Vec2{x, y}; }

Color Darker(Color c, float k) { return Scale(c, k); }

// The parts go in as far limbs, body, club and near arm, so the fist is painted over the club's
// handle. The far limbs use a darker skin to set them apart from the body.
Figure Troll(Rng& rng) {
  Figure f;
  Color skin = Mix(Rgb(96, 110, 78), Rgb(110, 100, 90), static_cast<float>(rng.Unit()));
  Material m = Mat(skin, 0.05f, 6, 0.35f);
  m.textureScale = 0.3f;
  int back = AddPart(f, Mat(Darker(skin, 0.6f), 0.05f, 6, 0.3f));
  int body = AddPart(f, m);
  int club = AddPart(f, Mat(Rgb(92, 64, 40), 0.05f, 6, 0.4f));
  int front = AddPart(f, m);
  // Upper arm and forearm share the elbow point and its radius of 0.06, so the limb bends without
  // a notch. Limbs in the other builders are joined in the same way.
  Add(f, back, Limb(V(-0.12f, -0.72f), V(-0.3f, -0.42f), 0.07f, 0.06f));
  Add(f, back, Limb(V(-0.3f, -0.42f), V(-0.28f, -0.18f), 0.06f, 0.07f));
  Add(f, back, Limb(V(-0.1f, -0.42f), V(-0.14f, -0.02f), 0.09f, 0.07f));
  Add(f, body, Limb(V(0.1f, -0.42f), V(0.16f, -0.02f), 0.09f, 0.07f));
  Add(f, body, Ellipse(0.19f, -0.03f, 0.11f, 0.04f));
  Add(f, body, Ellipse(-0.12f, -0.03f, 0.11f, 0.04f));
  Add(f, body, Ellipse(0.0f, -0.6f, 0.27f, 0.25f, -0.3f));
  Add(f, body, Ellipse(0.04f, -0.45f, 0.2f, 0.15f));
  Add(f, body, Ellipse(0.22f, -0.84f, 0.1f, 0.09f));
  Add(f, body, Ellipse(0.31f, -0.81f, 0.05f, 0.04f));
  Add(f, body, Pts({0.16f, -0.9f, 0.1f, -0.99f, 0.2f, -0.92f}));
  // The handle starts at the centre of the fist drawn below; moving one means moving the other.
  Add(f, club, Limb(V(0.36f, -0.2f), V(0.56f, -0.62f), 0.03f, 0.075f));
  Add(f, front, Limb(V(0.16f, -0.72f), V(0.3f, -0.44f), 0.075f, 0.06f));
  Add(f, front, Limb(V(0.3f, -0.44f), V(0.36f, -0.2f), 0.06f, 0.055f));
  Add(f, front, Ellipse(0.36f, -0.2f, 0.06f, 0.06f));
  f.width = 0.9f;
  return f;
}

// Parts must stay in the order far wing, body, near wing, because the demon reuses this figure and
// empties part 1 to drop the body. The demon's fixed colour also skips one random draw.
Figure Wyvern(Rng& rng, bool demonColours) {
  Figure f;
  Color hide = demonColours ? Rgb(120, 34, 28) : Mix(Rgb(60, 90, 70), Rgb(110, 70, 50), static_cast<float>(rng.Unit()));
  int farWing = AddPart(f, Mat(Darker(hide, 0.55f), 0.05f, 8, 0.2f));
  int body = AddPart(f, Mat(hide, 0.25f, 12, 0.25f));
  int nearWing = AddPart(f, Mat(Mix(hide, Rgb(140, 110, 90), 0.3f), 0.05f, 8, 0.2f));
  f.parts[nearWing].mat.relief = 0.5f;
  // Only the raised points of the wings use this, so the wings beat while the shoulders stay put.
  // Up is negative: at 0.15 the near tip moves from -1.12 to -1.27.
  float up = static_cast<float>(rng.Range(-0.1, 0.15));
  // Wings: bones from the shoulder to the tip, membrane scalloped behind.
  Add(f, farWing,
      Pts({0.08f, -0.6f, 0.25f, -1.0f - up, 0.5f, -1.15f - up, 0.36f, -0.9f, 0.3f, -0.82f, 0.2f, -0.74f, 0.12f,
           -0.6f}));
  Add(f, nearWing,
      Pts({0.0f, -0.58f, -0.15f, -0.95f - up, -0.55f, -1.12f - up, -0.5f, -0.95f, -0.42f, -0.88f, -0.38f, -0.76f,
           -0.27f, -0.72f, -0.2f, -0.6f, -0.1f, -0.56f}));
  // The two bones follow the front edge of the membrane and repeat its points, including the lift,
  // so the outlines have to change together.
  Add(f, nearWing, Limb(V(0.0f, -0.58f), V(-0.15f, -0.95f - up), 0.03f, 0.02f));
  Add(f, nearWing, Limb(V(-0.15f, -0.95f - up), V(-0.55f, -1.12f - up), 0.02f, 0.01f));
  Add(f, body, Ellipse(0.0f, -0.52f, 0.28f, 0.1f, -0.15f));
  Poly neck = Bezier(V(0.22f, -0.58f), V(0.38f, -0.62f), V(0.42f, -0.76f), V(0.55f, -0.78f), 10);
  // Tube gets one radius for each path point: ten curve steps make eleven points, hence eleven
  // radii. Changing the step count means changing this list.
  Add(f, body, Tube(neck, {0.07f, 0.07f, 0.065f, 0.06f, 0.055f, 0.05f, 0.05f, 0.045f, 0.045f, 0.04f, 0.04f}));
  // The outline turns back between the two jaw tips, which leaves the notch of an open mouth.
  Add(f, body,
      Pts({0.5f, -0.83f, 0.62f, -0.82f, 0.76f, -0.76f, 0.62f, -0.72f, 0.72f, -0.68f, 0.56f, -0.7f, 0.5f, -0.73f}));
  Add(f, body, Pts({0.52f, -0.82f, 0.44f, -0.93f, 0.56f, -0.84f}));
  Poly tail = Bezier(V(-0.22f, -0.48f), V(-0.45f, -0.4f), V(-0.6f, -0.55f), V(-0.85f, -0.42f), 12);
  std::vector<float> r;
  // The tail thins from 0.078 at the body to about 0.013 at the end. Dividing by 13 instead of 12
  // keeps some of the taper term at the last point.
  for (int i = 0; i <= 12; ++i) r.push_back(0.07f * (1 - i / 13.0f) + 0.008f);
  Add(f, body, Tube(tail, r));
  Add(f, body, Pts({-0.82f, -0.42f, -0.92f, -0.5f, -0.95f, -0.38f}));
  Add(f, body, Limb(V(0.05f, -0.46f), V(0.1f, -0.36f), 0.035f, 0.02f));
  Add(f, body, Limb(V(-0.12f, -0.45f), V(-0.08f, -0.34f), 0.035f, 0.02f));
  f.flies = true;
  f.width = 1.6f;
  return f;
}

// The far legs form a darker part behind the body, and the nose is a separate part added last
// because it needs its own dark, shiny material on top of the snout.
Figure Bear(Rng& rng) {
  Figure f;
  Color fur = Mix(Rgb(92, 62, 38), Rgb(60, 44, 34), static_cast<float>(rng.Unit()));
  Material m = Mat(fur, 0.05f, 6, 0.4f);
  m.textureScale = 0.6f;
  int far = AddPart(f, Mat(Darker(fur, 0.6f), 0.05f, 6, 0.3f));
  int body = AddPart(f, m);
  Add(f, far, Limb(V(-0.45f, -0.45f), V(-0.42f, 0.0f), 0.11f, 0.09f));
  Add(f, far, Limb(V(0.42f, -0.45f), V(0.48f, 0.0f), 0.1f, 0.09f));
  Add(f, body, Ellipse(-0.05f, -0.52f, 0.62f, 0.3f));
  Add(f, body, Ellipse(0.28f, -0.66f, 0.26f, 0.22f));
  Add(f, body, Limb(V(-0.55f, -0.45f), V(-0.58f, 0.0f), 0.13f, 0.1f));
  Add(f, body, Limb(V(0.32f, -0.45f), V(0.34f, 0.0f), 0.12f, 0.1f));
  Add(f, body, Limb(V(0.45f, -0.6f), V(0.72f, -0.55f), 0.15f, 0.13f));
  Add(f, body, Ellipse(0.78f, -0.56f, 0.15f, 0.14f));
  Add(f, body, Ellipse(0.93f, -0.5f, 0.1f, 0.07f, 0.2f));
  Add(f, body, Ellipse(0.7f, -0.7f, 0.05f, 0.05f));
  Add(f, body, Ellipse(0.8f, -0.72f, 0.05f, 0.05f));
  int nose = AddPart(f, Mat(Rgb(20, 16, 14), 0.6f, 20));
  Add(f, nose, Ellipse(1.01f, -0.52f, 0.03f, 0.025f));
  f.width = 1.7f;
  return f;
}

Figure WalkingWolf(Rng& rng) {
  Figure f;
  Color fur = Mix(Rgb(128, 126, 128), Rgb(90, 86, 84), static_cast<float>(rng.Unit()));
  Material m = Mat(fur, 0.05f, 6, 0.35f);
  m.textureScale = 0.7f;
  int far = AddPart(f, Mat(Darker(fur, 0.6f), 0.05f, 6, 0.3f));
  int body = AddPart(f, m);
  // One value moves the feet in diagonal pairs. At 0.08 the far hind foot goes from -0.38 to -0.30
  // and the near front foot from 0.28 to 0.36, while the other two move back by the same amount.
  float stride = static_cast<float>(rng.Range(-0.08, 0.08));
  Add(f, far, Limb(V(-0.32f, -0.4f), V(-0.38f + stride, 0.0f), 0.05f, 0.03f));
  Add(f, far, Limb(V(0.3f, -0.4f), V(0.36f - stride, 0.0f), 0.045f, 0.03f));
  Add(f, body, Ellipse(0.0f, -0.48f, 0.42f, 0.15f));
  Add(f, body, Ellipse(0.3f, -0.5f, 0.16f, 0.18f));
  Add(f, body, Limb(V(-0.36f, -0.42f), V(-0.3f - stride, 0.0f), 0.06f, 0.03f));
  Add(f, body, Limb(V(0.32f, -0.42f), V(0.28f + stride, 0.0f), 0.05f, 0.03f));
  Add(f, body, Limb(V(0.38f, -0.55f), V(0.55f, -0.62f), 0.1f, 0.08f));
  Add(f, body, Ellipse(0.6f, -0.62f, 0.09f, 0.08f));
  Add(f, body, Pts({0.62f, -0.68f, 0.8f, -0.58f, 0.78f, -0.54f, 0.62f, -0.55f}));
  Add(f, body, Pts({0.54f, -0.66f, 0.55f, -0.8f, 0.6f, -0.68f}));
  Add(f, body, Pts({0.59f, -0.67f, 0.62f, -0.8f, 0.65f, -0.66f}));
  Poly tail = Bezier(V(-0.4f, -0.52f), V(-0.55f, -0.5f), V(-0.65f, -0.38f), V(-0.7f, -0.28f), 8);
  Add(f, body, Tube(tail, {0.04f, 0.05f, 0.06f, 0.065f, 0.065f, 0.06f, 0.05f, 0.035f, 0.02f}));
  f.width = 1.4f;
  return f;
}

// This is the howling pose, which MakeFigure uses only when the scene asks for it; otherwise the
// wolf walks.
Figure Wolf(Rng& rng) {
  Figure f;
  Color fur = Mix(Rgb(120, 120, 124), Rgb(84, 80, 78), static_cast<float>(rng.Unit()));
  Material m = Mat(fur, 0.05f, 6, 0.35f);
  m.textureScale = 0.7f;
  int far = AddPart(f, Mat(Darker(fur, 0.6f), 0.05f, 6, 0.3f));
  int body = AddPart(f, m);
  // Sitting, head thrown back.
  Add(f, far, Limb(V(0.2f, -0.4f), V(0.26f, 0.0f), 0.04f, 0.03f));
  Add(f, body, Ellipse(-0.15f, -0.22f, 0.24f, 0.22f));
  Add(f, body, Ellipse(0.08f, -0.42f, 0.18f, 0.28f, 0.5f));
  Poly tail = Bezier(V(-0.3f, -0.1f), V(-0.5f, -0.02f), V(-0.62f, -0.04f), V(-0.75f, -0.1f), 8);
  Add(f, body, Tube(tail, {0.06f, 0.07f, 0.075f, 0.075f, 0.07f, 0.06f, 0.05f, 0.035f, 0.02f}));
  Add(f, body, Limb(V(0.12f, -0.4f), V(0.15f, 0.0f), 0.045f, 0.035f));
  Add(f, body, Ellipse(-0.05f, -0.04f, 0.14f, 0.05f));
  Add(f, body, Limb(V(0.15f, -0.55f), V(0.28f, -0.82f), 0.11f, 0.08f));
  // The skull is tilted and the muzzle below ends at y = -1.08, above the ear tips, so the wolf
  // faces the sky.
  Add(f, body, Ellipse(0.3f, -0.86f, 0.09f, 0.08f, -0.9f));
  Add(f, body, Pts({0.3f, -0.93f, 0.44f, -1.08f, 0.46f, -1.04f, 0.37f, -0.84f}));
  Add(f, body, Pts({0.22f, -0.9f, 0.2f, -1.02f, 0.28f, -0.93f}));
  Add(f, body, Pts({0.26f, -0.91f, 0.27f, -1.03f, 0.32f, -0.93f}));
  f.width = 0.9f;
  return f;
}

Figure Rat(Rng& rng) {
  Figure f;
  Color fur = Mix(Rgb(90, 80, 74), Rgb(60, 54, 50), static_cast<float>(rng.Unit()));
  int body = AddPart(f, Mat(fur, 0.1f, 8, 0.3f));
  Add(f, body, Ellipse(0.0f, -0.3f, 0.42f, 0.28f));
  Add(f, body, Pts({0.28f, -0.5f, 0.75f, -0.22f, 0.3f, -0.1f}));
  Add(f, body, Ellipse(0.3f, -0.52f, 0.1f, 0.1f));
  Poly tail = Bezier(V(-0.38f, -0.2f), V(-0.7f, -0.05f), V(-0.9f, -0.25f), V(-1.2f, -0.08f), 10);
  Add(f, body, Tube(tail, std::vector<float>(11, 0.025f)));
  Add(f, body, Limb(V(0.15f, -0.15f), V(0.2f, 0.0f), 0.05f, 0.03f));
  Add(f, body, Limb(V(-0.2f, -0.15f), V(-0.25f, 0.0f), 0.06f, 0.03f));
  // The eye is a part of its own because emissive belongs to the material; setting it on the body
  // would make the whole rat glow.
  int eye = AddPart(f, Mat(Rgb(200, 40, 30), 0.8f, 20));
  f.parts[eye].mat.emissive = 0.6f;
  Add(f, eye, Ellipse(0.52f, -0.33f, 0.035f, 0.035f));
  f.width = 1.5f;
  return f;
}

Figure Horse(Rng& rng) {
  Figure f;
  const Color coats[4] = {Rgb(110, 66, 36), Rgb(40, 32, 30), Rgb(140, 100, 60), Rgb(200, 196, 186)};
  // The bound has to match the length of coats.
  Color coat = coats[rng.Below(4)];
  int far = AddPart(f, Mat(Darker(coat, 0.6f), 0.1f, 8));
  int body = AddPart(f, Mat(coat, 0.25f, 10, 0.08f));
  // Mane and tail share this part. It comes after the body, so both are painted over the neck and
  // the rump.
  int mane = AddPart(f, Mat(Darker(coat, 0.4f), 0.1f, 8, 0.3f));
  // Three limbs run from hip or shoulder to the hoof and meet at shared joints. The part argument
  // decides whether the leg is dark and behind the body or in the coat's colour.
  auto leg = [&](int part, Vec2 top, Vec2 joint, Vec2 fetlock, Vec2 hoof) {
    Add(f, part, Limb(top, joint, 0.07f, 0.04f));
    Add(f, part, Limb(joint, fetlock, 0.035f, 0.03f));
    Add(f, part, Limb(fetlock, hoof, 0.03f, 0.035f));
  };
  leg(far, V(-0.34f, -0.55f), V(-0.46f, -0.3f), V(-0.42f, -0.06f), V(-0.4f, 0.0f));
  leg(far, V(0.34f, -0.52f), V(0.44f, -0.3f), V(0.42f, -0.06f), V(0.45f, 0.0f));
  leg(body, V(-0.42f, -0.55f), V(-0.5f, -0.3f), V(-0.46f, -0.06f), V(-0.44f, 0.0f));
  leg(body, V(0.4f, -0.52f), V(0.36f, -0.3f), V(0.35f, -0.06f), V(0.38f, 0.0f));
  Add(f, body, Ellipse(0.0f, -0.63f, 0.46f, 0.18f));
  Add(f, body, Ellipse(0.36f, -0.63f, 0.17f, 0.17f));
  Add(f, body, Ellipse(-0.37f, -0.66f, 0.18f, 0.17f));
  Add(f, body, Pts({0.22f, -0.76f, 0.5f, -0.55f, 0.72f, -0.88f, 0.62f, -1.02f}));
  Add(f, body,
      Pts({0.6f, -1.03f, 0.68f, -1.05f, 0.92f, -0.82f, 0.9f, -0.74f, 0.82f, -0.74f, 0.7f, -0.84f, 0.64f, -0.9f}));
  Add(f, body, Pts({0.6f, -1.02f, 0.6f, -1.12f, 0.65f, -1.03f}));
  Add(f, mane,
      Tube(Bezier(V(0.24f, -0.8f), V(0.4f, -0.9f), V(0.52f, -0.98f), V(0.62f, -1.06f), 8),
           {0.03f, 0.045f, 0.05f, 0.05f, 0.045f, 0.04f, 0.035f, 0.03f, 0.02f}));
  Add(f, mane,
      Tube(Bezier(V(-0.52f, -0.74f), V(-0.66f, -0.7f), V(-0.7f, -0.5f), V(-0.66f, -0.28f), 8),
           {0.03f, 0.05f, 0.06f, 0.065f, 0.065f, 0.06f, 0.05f, 0.04f, 0.03f}));
  int eye = AddPart(f, Mat(Rgb(10, 8, 8), 0.8f, 20));
  Add(f, eye, Ellipse(0.7f, -0.95f, 0.018f, 0.018f));
  f.width = 1.5f;
  return f;
}

// One figure holds a whole flock of five, scattered over two units in width and lifted off the
// ground line.
Figure Birds(Rng& rng) {
  Figure f;
  int p = AddPart(f, Mat(Rgb(40, 40, 46), 0.05f));
  f.parts[p].mat.relief = 0.3f;
  for (int k = 0; k < 5; ++k) {
    float x = static_cast<float>(rng.Range(-1.0, 1.0)), y = static_cast<float>(rng.Range(-1.0, -0.3));
    // A positive flap puts the wing tips above the bird's centre and a negative one puts them
    // below, so the birds are caught at different moments of the beat.
    float s = static_cast<float>(rng.Range(0.06, 0.12)), flap = static_cast<float>(rng.Range(-0.5, 0.6));
    Poly wing = {V(x - s, y - s * flap), V(x - s * 0.5f, y - s * 0.45f), V(x, y), V(x + s * 0.5f, y - s * 0.45f),
                 V(x + s, y - s * flap)};
    // The tube is thickest at the middle point, which stands in for the body.
    Add(f, p, Tube(wing, std::vector<float>{s * 0.05f, s * 0.13f, s * 0.16f, s * 0.13f, s * 0.05f}));
  }
  f.flies = true;
  f.width = 2.0f;
  return f;
}

Figure Serpent(Rng& rng) {
  Figure f;
  int p = AddPart(f, Mat(Mix(Rgb(50, 90, 60), Rgb(90, 70, 40), static_cast<float>(rng.Unit())), 0.5f, 14, 0.2f));
  Poly path;
  std::vector<float> r;
  for (int i = 0; i <= 30; ++i) {
    float t = i / 30.0f;
    // The sine makes the coils, and the squared term hardly lifts the tail but raises the front by
    // half a unit, ending near the head added below.
    path.push_back(V(-0.8f + 1.6f * t, -0.25f - 0.2f * std::sin(t * 9.0f) - 0.5f * t * t));
    // The power moves the thickest place forward from the middle: t to the 0.7 reaches one half at
    // about t = 0.37, where the radius is 0.1. Both ends narrow to 0.02.
    r.push_back(0.02f + 0.08f * std::sin(3.14159f * std::pow(t, 0.7f)));
  }
  Add(f, p, Tube(path, r));
  Add(f, p, Ellipse(0.82f, -0.78f, 0.1f, 0.06f, -0.3f));
  f.width = 1.6f;
  return f;
}

// The flags may overlap, and Person settles that by order: hood, helmet, hat, then cap on the
// head, and bow, spear or staff, then sword in the hands. Beard, ears and robe are independent of
// these.
struct Outfit {
  Color cloth, cloak, skin, hair;
  bool robe = false, hood = false, helmet = false, hat = false, cap = false, beard = false, ears = false;
  bool bow = false, spear = false, staff = false, sword = false, shawl = false;
  float hunch = 0, scale = 1;
};

// Builds one person facing right from an outfit. Coordinates are written for an adult of scale 1;
// P and E scale them, and the raw point lists multiply by s themselves.
Figure Person(const Outfit& o, Rng& rng) {
  Figure f;
  float s = o.scale;
  auto P = [s](float x, float y) { return Vec2{x * s, y * s}; };
  auto E = [s](float x, float y, float rx, float ry, float rot = 0) {
    return Ellipse(x * s, y * s, rx * s, ry * s, rot);
  };
  // The end points must already be scaled by P; only the radii are scaled here.
  auto L = [s](Vec2 a, Vec2 b, float ra, float rb) { return Limb(a, b, ra * s, rb * s); };
  // The lean is not multiplied by s. Raw point lists add hx directly, while calls through P and E
  // pass hx / s, so that their scaling gives back the same shift. A hunch of 0.6 moves the head by
  // 0.072. The scale must therefore not be zero.
  float hx = o.hunch * 0.12f;  // the head leans forward when hunched
  int cloak = AddPart(f, Mat(Darker(o.cloak, 0.75f), 0.05f, 6, 0.15f));
  int far = AddPart(f, Mat(Darker(o.cloth, 0.6f), 0.05f, 6));
  int body = AddPart(f, Mat(o.cloth, 0.1f, 8, 0.1f));
  int skin = AddPart(f, Mat(o.skin, 0.15f, 8));
  int hair = AddPart(f, Mat(o.hair, 0.2f, 10, 0.2f));
  // All gear shares one material: metal as soon as a helmet, spear or sword is present, wood for a
  // bow.
  int gear = AddPart(f, o.helmet || o.spear || o.sword ? Metal(Rgb(170, 174, 184)) : Mat(Rgb(110, 76, 44), 0.2f, 10));
  Add(f, cloak,
      Pts({-0.13f * s + hx, -0.8f * s, 0.1f * s + hx, -0.8f * s, 0.16f * s, -0.08f * s, -0.2f * s, -0.05f * s}));
  // A robe falls to the ground and hides the legs, so they are built only without one.
  if (o.robe) {
    Add(f, body, Pts({-0.11f * s + hx, -0.8f * s, 0.11f * s + hx, -0.8f * s, 0.17f * s, 0.0f, -0.17f * s, 0.0f}));
  } else {
    Add(f, far, L(P(-0.04f, -0.48f), P(-0.09f, -0.01f), 0.05f, 0.035f));
    Add(f, body, L(P(0.04f, -0.48f), P(0.1f, -0.01f), 0.05f, 0.035f));
    Add(f, body, E(0.12f, -0.015f, 0.05f, 0.02f));
    Add(f, far, E(-0.07f, -0.015f, 0.05f, 0.02f));
    Add(f, body,
        Pts({-0.11f * s + hx, -0.8f * s, 0.11f * s + hx, -0.8f * s, 0.1f * s, -0.4f * s, -0.1f * s, -0.4f * s}));
  }
  // The head and the upper edge of the clothes shift by the lean while the feet and hem stay in
  // place, which bends the figure.
  Add(f, skin, E(0.01f + hx / s, -0.89f, 0.06f, 0.07f));
  Add(f, skin, L(P(0.0f + hx / s, -0.84f), P(0.0f + hx / s, -0.78f), 0.03f, 0.03f));
  if (o.ears) Add(f, skin, Pts({-0.03f * s + hx, -0.9f * s, -0.1f * s + hx, -0.98f * s, -0.05f * s + hx, -0.87f * s}));
  if (o.beard)
    Add(f, hair,
        Pts({-0.02f * s + hx, -0.87f * s, 0.08f * s + hx, -0.87f * s, 0.05f * s + hx, -0.7f * s, 0.0f + hx,
             -0.74f * s}));
  // The hood belongs to the cloak part, which lies behind the skin, so it frames the face instead
  // of covering it.
  if (o.hood)
    Add(f, cloak,
        Pts({-0.08f * s + hx, -0.8f * s, -0.06f * s + hx, -0.96f * s, 0.02f * s + hx, -1.0f * s, 0.09f * s + hx,
             -0.94f * s, 0.05f * s + hx, -0.88f * s}));
  else if (o.helmet) {
    Add(f, gear, E(0.01f + hx / s, -0.93f, 0.07f, 0.05f));
    Add(f, gear, Rect(-0.07f * s + hx, -0.93f * s, 0.09f * s + hx, -0.9f * s));
  } else if (o.hat) {
    // Hat and cap go into the hair part and take its colour, so changing o.hair recolours them
    // too.
    Add(f, hair, Pts({-0.12f * s + hx, -0.92f * s, 0.0f + hx, -1.18f * s, 0.13f * s + hx, -0.92f * s}));
  } else if (o.cap) {
    Add(f, hair, E(0.0f + hx / s, -0.95f, 0.07f, 0.035f));
    Add(f, hair, Rect(-0.02f * s + hx, -0.945f * s, 0.1f * s + hx, -0.93f * s));
  } else {
    Add(f, hair, E(-0.005f + hx / s, -0.92f, 0.062f, 0.05f));
    // The shawl is reached only when there is no other headgear.
    if (o.shawl)
      Add(f, cloak,
          Pts({-0.08f * s + hx, -0.95f * s, 0.06f * s + hx, -0.97f * s, 0.12f * s, -0.72f * s, -0.14f * s, -0.7f * s}));
  }
  // Arms and what they hold.
  Vec2 shoulder = P(0.06f + hx / s, -0.76f), farShoulder = P(-0.06f + hx / s, -0.76f);
  if (o.bow) {
    Vec2 hand = P(0.38f, -0.8f);
    Add(f, body, L(shoulder, hand, 0.035f, 0.028f));
    Add(f, far, L(farShoulder, P(0.08f, -0.84f), 0.035f, 0.03f));
    Poly arc;
    // The bow is an arc of 2.4 radians bulging forward. Its first and last points are its tips,
    // which the string below uses.
    for (int i = 0; i <= 16; ++i) {
      float a = -1.2f + 2.4f * i / 16;
      arc.push_back(P(0.32f + 0.1f * std::cos(a), -0.8f + 0.32f * std::sin(a)));
    }
    Add(f, gear, Tube(arc, std::vector<float>(arc.size(), 0.012f * s)));
    // String and arrow meet at (0.08, -0.82), close to the far hand, so the bow looks drawn.
    Add(f, gear, L(arc.front(), P(0.08f, -0.82f), 0.004f, 0.004f));
    Add(f, gear, L(P(0.08f, -0.82f), arc.back(), 0.004f, 0.004f));
    Add(f, gear, L(P(0.08f, -0.82f), P(0.46f, -0.8f), 0.006f, 0.006f));
  } else if (o.spear || o.staff) {
    Vec2 hand = P(0.2f, -0.55f);
    Add(f, body, L(shoulder, P(0.14f, -0.62f), 0.035f, 0.03f));
    Add(f, body, L(P(0.14f, -0.62f), hand, 0.03f, 0.028f));
    Add(f, far, L(farShoulder, P(-0.1f, -0.45f), 0.035f, 0.028f));
    // The shaft is added after the body, so it passes in front of the hand that holds it.
    int shaft = AddPart(f, Mat(Rgb(110, 80, 50), 0.1f));
    // A spear's shaft ends at -1.2, exactly where the base of its point begins; a staff is shorter
    // and gets a round knob.
    Add(f, shaft, L(P(0.2f, 0.0f), P(0.2f, o.spear ? -1.2f : -1.05f), 0.012f, 0.012f));
    if (o.spear)
      Add(f, gear, Pts({0.185f * s, -1.2f * s, 0.2f * s, -1.32f * s, 0.215f * s, -1.2f * s}));
    else
      Add(f, shaft, E(0.2f, -1.06f, 0.03f, 0.03f));
  } else if (o.sword) {
    Add(f, body, L(shoulder, P(0.2f, -0.62f), 0.035f, 0.03f));
    Add(f, gear, Pts({0.2f * s, -0.6f * s, 0.5f * s, -1.0f * s, 0.52f * s, -0.98f * s, 0.23f * s, -0.58f * s}));
    Add(f, far, L(farShoulder, P(-0.1f, -0.45f), 0.035f, 0.028f));
  } else {
    Add(f, body, L(shoulder, P(0.1f + hx / s, -0.46f), 0.035f, 0.028f));
    Add(f, far, L(farShoulder, P(-0.08f, -0.46f), 0.035f, 0.028f));
  }
  // Only spear carriers can have a shield, and for others no random number is drawn. As the last
  // part, it covers the body.
  if (o.spear && rng.Chance(0.6)) {
    int shield = AddPart(f, Metal(Rgb(150, 40, 36)));
    f.parts[shield].mat.specular = 0.3f;
    Add(f, shield, E(-0.02f, -0.56f, 0.11f, 0.15f));
  }
  f.width = 0.5f * s;
  return f;
}

// The list must not be empty, because the index is drawn from its size.
Color Pick(Rng& rng, std::initializer_list<Color> cs) { return cs.begin()[rng.Below(static_cast<int>(cs.size()))]; }

// Skin, hair, cloth and cloak are drawn for every kind of person, even where the case below
// replaces them, so these four draws come first whatever t is.
Outfit OutfitFor(Thing t, Rng& rng) {
  Outfit o;
  o.skin = Pick(rng, {Rgb(232, 190, 160), Rgb(200, 150, 110), Rgb(150, 100, 70), Rgb(240, 206, 180)});
  o.hair = Pick(rng, {Rgb(60, 40, 30), Rgb(30, 26, 24), Rgb(150, 100, 50), Rgb(200, 170, 110)});
  o.cloth = Pick(rng, {Rgb(120, 60, 50), Rgb(60, 80, 120), Rgb(110, 100, 70), Rgb(80, 90, 60)});
  o.cloak = Pick(rng, {Rgb(70, 50, 40), Rgb(50, 60, 80), Rgb(90, 40, 40)});
  switch (t) {
    case Thing::Elf:
      o.cloth = Rgb(70, 110, 60);
      o.cloak = Rgb(50, 90, 50);
      o.hair = Rgb(220, 200, 140);
      o.ears = o.bow = true;
      o.hood = rng.Chance(0.4);
      break;
    case Thing::Soldier:
      o.cloth = Pick(rng, {Rgb(150, 40, 40), Rgb(50, 60, 120)});
      o.helmet = true;
      o.spear = rng.Chance(0.6);
      // A soldier carries exactly one weapon, a sword whenever the spear was not chosen.
      o.sword = !o.spear;
      break;
    case Thing::OldMan:
      o.hair = Rgb(210, 210, 205);
      o.beard = true;
      o.robe = rng.Chance(0.5);
      o.staff = true;
      o.cap = true;
      o.hunch = 0.6f;
      break;
    case Thing::OldWoman:
      o.hair = Rgb(200, 200, 196);
      o.robe = o.shawl = true;
      o.cloth = Rgb(90, 70, 90);
      o.hunch = 0.7f;
      o.staff = rng.Chance(0.5);
      break;
    case Thing::Woman:
      o.robe = true;
      o.cloth = Pick(rng, {Rgb(140, 50, 90), Rgb(60, 100, 140), Rgb(150, 120, 60)});
      break;
    case Thing::Child:
      o.scale = 0.62f;
      o.cloth = Pick(rng, {Rgb(180, 80, 50), Rgb(70, 130, 160)});
      break;
    case Thing::Wizard:
      o.robe = o.hat = o.staff = o.beard = true;
      o.cloth = Rgb(50, 60, 140);
      o.hair = Rgb(60, 70, 150);
      break;
    // Man and Crowd end up here. The hood is tried only when there is no cap, so it appears in
    // about 0.6 * 0.3 = 18 percent of cases.
    default:
      o.cap = rng.Chance(0.4);
      o.hood = !o.cap && rng.Chance(0.3);
      break;
  }
  return o;
}

}  // namespace

Figure MakeFigure(Thing t, const SceneSpec& spec, Rng& rng) {
  switch (t) {
    case Thing::Troll: return Troll(rng);
    case Thing::Wyvern: return Wyvern(rng, false);
    // The demon is a person placed between a wyvern's wings and its own horns. The wyvern is built
    // first, so its wings lie behind the person's parts.
    case Thing::Demon: {
      Outfit o;
      o.skin = Rgb(150, 40, 30);
      o.cloth = Rgb(110, 30, 26);
      o.cloak = Rgb(60, 20, 20);
      o.hair = Rgb(40, 20, 20);
      o.scale = 1.0f;
      Figure f = Wyvern(rng, true);
      Figure body = Person(o, rng);
      for (Part& p : body.parts) {
        // The polygons are changed in place before the part is copied into f; body is a local
        // figure that is not used again.
        for (Poly& poly : p.polys) poly = Place(poly, 0.9f, 0.9f, 0.0f, -0.05f);
        f.parts.push_back(p);
      }
      // Remove the wyvern's own body so only the wings stay behind the demon.
      f.parts[1].polys.clear();
      // Horns are added after the person's parts so that they show in front of the hair.
      int horns = AddPart(f, Mat(Rgb(230, 220, 190), 0.4f, 12));
      Add(f, horns, Pts({-0.03f, -0.86f, -0.1f, -1.0f, 0.0f, -0.9f}));
      Add(f, horns, Pts({0.04f, -0.86f, 0.12f, -1.0f, 0.06f, -0.88f}));
      // The wyvern builder set the flying flag and a width of 1.6; a standing demon needs both
      // replaced.
      f.flies = false;
      f.width = 1.2f;
      return f;
    }
    case Thing::Bear: return Bear(rng);
    case Thing::Wolf: return spec.howling ? Wolf(rng) : WalkingWolf(rng);
    case Thing::Rat: return Rat(rng);
    case Thing::Horse: return Horse(rng);
    case Thing::Bird: return Birds(rng);
    case Thing::Serpent: return Serpent(rng);
    // Each call gives a single person, for Crowd too, with new random clothes every time.
    case Thing::Elf:
    case Thing::Soldier:
    case Thing::OldMan:
    case Thing::OldWoman:
    case Thing::Man:
    case Thing::Woman:
    case Thing::Child:
    case Thing::Wizard:
    case Thing::Crowd: return Person(OutfitFor(t, rng), rng);
    default: return MakeProp(t, spec, rng);
  }
}

// halfWidth must be above zero, as the falloff divides by it. The ellipse is flattened to 0.18 of
// its width so that it seems to lie on the ground.
void DrawShadow(Stage& st, float x, float ground, float halfWidth, float strength) {
  Mask m(st.w, st.h);
  FillPoly(m, Ellipse(x, ground, halfWidth, halfWidth * 0.18f));
  for (int y = m.y0; y < m.y1; ++y)
    for (int xx = m.x0; xx < m.x1; ++xx) {
      // Both distances are measured in radii of the ellipse, so the shadow fades to nothing
      // exactly at its edge. Halfway out along x the factor is (1 - 0.25) * 1.2 = 0.9, and in the
      // middle 1.2, which the painting step caps after applying strength.
      float dx = (xx - x) / halfWidth, dy = (y - ground) / (halfWidth * 0.18f);
      m.a[static_cast<size_t>(y) * m.w + xx] *= std::max(0.0f, 1 - (dx * dx + dy * dy)) * 1.2f;
    }
  // Dimmed ambient light gives the shadow the tint of the scene rather than plain black.
  PaintFlat(st.img, m, Scale(st.mood.ambient, 0.3f), strength);
}

void DrawFigure(Stage& st, const Figure& fig, const Placement& at) {
  // Mirroring happens after the rotation, so a tilted figure facing left leans as an exact mirror
  // image of one facing right.
  float sx = at.faceLeft ? -at.scale : at.scale;
  float c = std::cos(at.angle), s = std::sin(at.angle);
  auto place = [&](const Poly& p) {
    Poly out;
    out.reserve(p.size());
    for (const Vec2& v : p) {
      // The turn is about the figure's origin, the point on the ground line, so a standing figure
      // pivots at its feet.
      float x = v.x * c - v.y * s, y = v.x * s + v.y * c;
      out.push_back(Vec2{at.x + x * sx, at.ground + y * at.scale});
    }
    return out;
  };
  for (const Part& part : fig.parts) {
    if (part.polys.empty()) continue;
    // Each part has its own mask. Overlapping polygons of one part merge into a single silhouette
    // before shading, so no seams show between body and limbs.
    Mask m(st.w, st.h);
    for (const Poly& p : part.polys) FillPoly(m, place(p));
    // Cuts come after all the polygons of the part; a polygon filled later would close the hole
    // again.
    for (const Poly& p : part.cuts) FillPoly(m, place(p), MaskOp::Cut);
    ShadeMask(st, m, part.mat, at.fog);
  }
  // Glows are added once all parts are painted, so no part hides them. Their strength drops with
  // fog and reaches zero at a fog of 1.
  for (const Vec2& g : fig.glows) {
    Poly one = place(Poly{g});
    Glow(st.img, one[0].x, one[0].y, at.scale * 0.25f, fig.glowColor, 0.5f * (1 - at.fog));
  }
}

}  // namespace assetgen
