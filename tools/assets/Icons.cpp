// Icon-bar symbols on a bevelled button face, and the glass-harbour emblem.
#include "tools/assets/Icons.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Shapes.h"

namespace assetgen {

namespace {

const int kW = 40, kH = 22;
const float kPi = 3.14159265358979f;

void ButtonFace(Image& img) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) img.At(x, y) = Mix(Rgb(238, 236, 230), Rgb(208, 204, 196), y / float(kH - 1));
  for (int x = 0; x < kW; ++x) {
    img.At(x, 0) = Rgb(255, 255, 255);
    img.At(x, kH - 1) = Rgb(128, 126, 120);
    img.At(x, kH - 2) = Mix(img.At(x, kH - 2), Rgb(160, 158, 150), 0.6f);
  }
  for (int y = 0; y < kH; ++y) {
    img.At(0, y) = Rgb(255, 255, 255);
    img.At(kW - 1, y) = Rgb(128, 126, 120);
    img.At(kW - 2, y) = Mix(img.At(kW - 2, y), Rgb(160, 158, 150), 0.6f);
  }
  img.At(0, kH - 1) = Rgb(200, 198, 190);
  img.At(kW - 1, 0) = Rgb(200, 198, 190);
}

// An arrow pointing left or right, centred.
void Arrow(Mask& m, bool right) {
  float cx = 20, cy = 11;
  Poly p = Pts({-9, -1.8f, 1, -1.8f, 1, -6, 9, 0, 1, 6, 1, 1.8f, -9, 1.8f});
  FillPoly(m, Place(p, right ? 1.0f : -1.0f, 1.0f, cx, cy));
}

void Restart(Mask& m) {
  float cx = 20, cy = 11, r = 6.2f, t = 1.9f;
  Poly ring;
  float a0 = -0.35f * kPi, a1 = 1.25f * kPi;
  for (int i = 0; i <= 40; ++i) {
    float a = a0 + (a1 - a0) * i / 40;
    ring.push_back(Vec2{cx + (r + t / 2) * std::cos(a), cy + (r + t / 2) * std::sin(a)});
  }
  for (int i = 40; i >= 0; --i) {
    float a = a0 + (a1 - a0) * i / 40;
    ring.push_back(Vec2{cx + (r - t / 2) * std::cos(a), cy + (r - t / 2) * std::sin(a)});
  }
  FillPoly(m, ring);
  // Arrowhead at the start of the arc, pointing along the turn.
  float ex = cx + r * std::cos(a0), ey = cy + r * std::sin(a0);
  float tx = -std::sin(a0), ty = std::cos(a0);  // direction of increasing angle
  float nx = std::cos(a0), ny = std::sin(a0);
  FillPoly(m, Poly{Vec2{ex - tx * 4.5f, ey - ty * 4.5f}, Vec2{ex + nx * 4.2f + tx * 1.5f, ey + ny * 4.2f + ty * 1.5f},
                   Vec2{ex - nx * 4.2f + tx * 1.5f, ey - ny * 4.2f + ty * 1.5f}});
}

void Return(Mask& m) {
  // Down from the top right, then left, ending in an arrowhead.
  FillPoly(m, Rect(25.2f, 3.5f, 28.2f, 13.5f));
  FillPoly(m, Rect(16.5f, 10.5f, 28.2f, 13.5f));
  FillPoly(m, Pts({11, 12, 18, 6.5f, 18, 17.5f}));
}

void Help(Mask& m) {
  Poly hook = Bezier(Vec2{15.8f, 7.2f}, Vec2{16.2f, 1.8f}, Vec2{25.5f, 1.8f}, Vec2{24.4f, 7.4f}, 16);
  Poly tail = Bezier(Vec2{24.4f, 7.4f}, Vec2{23.8f, 10.2f}, Vec2{20.0f, 10.0f}, Vec2{20.0f, 13.6f}, 12);
  hook.insert(hook.end(), tail.begin() + 1, tail.end());
  FillPoly(m, Tube(hook, std::vector<float>(hook.size(), 1.55f)));
  FillPoly(m, Ellipse(20.0f, 17.4f, 1.75f, 1.75f));
}

void Info(Image& img) {
  Mask disc(kW, kH);
  FillPoly(disc, Ellipse(20, 11, 8.4f, 8.4f));
  PaintWith(img, disc, [](int x, int y) {
    float t = (x - 14 + y - 5) / 22.0f;
    return Mix(Rgb(70, 130, 230), Rgb(18, 50, 150), t < 0 ? 0 : (t > 1 ? 1 : t));
  });
  Mask glyph(kW, kH);
  FillPoly(glyph, Ellipse(20, 6.6f, 1.6f, 1.6f));
  FillPoly(glyph, Rect(18.6f, 9.2f, 21.4f, 16.4f));
  FillPoly(glyph, Rect(17.4f, 9.2f, 21.4f, 10.6f));
  FillPoly(glyph, Rect(17.4f, 15.0f, 22.6f, 16.4f));
  PaintFlat(img, glyph, Rgb(255, 255, 255));
}

// The unavailable forms are shown only on a disabled button, and the system
// draws a disabled button's bitmap as a one-bit mask: pixels of exactly the
// background colour (white) stay out, every other pixel is drawn in the
// shadow colour over a highlight copy one pixel down and right. So the sign
// is a crisp dark shape on pure white, with no face or bevel of its own
// (those would turn into a grey block that hides the sign).
std::vector<Rgb8> DrawUnavailableSign(const Mask& sign) {
  std::vector<Rgb8> out(static_cast<size_t>(kW) * kH, Rgb8{255, 255, 255});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (sign.At(x, y) >= 0.5f) out[static_cast<size_t>(y) * kW + x] = Rgb8{40, 44, 52};
  return out;
}

std::vector<Rgb8> ToPixels(const Image& img) {
  std::vector<Rgb8> out;
  for (const Color& c : img.px) out.push_back(ToRgb8(c));
  return out;
}

}  // namespace

std::vector<Rgb8> DrawIconBarButton(int id) {
  Image img(kW, kH);
  ButtonFace(img);
  if (id == BitmapId::Information) {
    Info(img);
    return ToPixels(img);
  }
  Mask m(kW, kH);
  int symbol = id >= BitmapId::ReturnGreyed ? id - (BitmapId::ReturnGreyed - BitmapId::Return)
                                            : id;  // the greyed forms repeat Return, Prev, Next
  switch (symbol) {
    case BitmapId::Restart: Restart(m); break;
    case BitmapId::Return: Return(m); break;
    case BitmapId::Prev: Arrow(m, false); break;
    case BitmapId::Next: Arrow(m, true); break;
    default: Help(m); break;
  }
  if (id >= BitmapId::ReturnGreyed) return DrawUnavailableSign(m);
  Color ink =
      symbol == BitmapId::Restart ? Rgb(20, 110, 50) : (symbol == BitmapId::Help ? Rgb(30, 60, 150) : Rgb(25, 45, 120));
  PaintWith(img, m, [ink](int, int y) { return Mix(Scale(ink, 1.35f), ink, y / float(kH)); });
  return ToPixels(img);
}

namespace {

// The emblem at 128 x 128, later averaged down to the icon sizes.
Image Emblem() {
  const int S = 128;
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) img.At(x, y) = Mix(Rgb(22, 40, 96), Rgb(250, 170, 110), std::pow(y / 80.0f, 1.6f));
  Mask sea(S, S);
  FillPoly(sea, Rect(0, 80, S, S));
  PaintWith(img, sea, [](int x, int y) {
    float t = (y - 80) / 48.0f;
    float band = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.12f) * 2.0f);
    Color c = Mix(Rgb(40, 150, 200), Rgb(10, 50, 120), t);
    return Mix(c, Rgb(190, 240, 255), band * band * band * (1 - t) * 0.7f);
  });
  // The glass towers of the harbour behind the lighthouse.
  Mask glass(S, S);
  FillPoly(glass, Pts({78, 80, 78, 44, 86, 34, 94, 44, 94, 80}));
  FillPoly(glass, Pts({96, 80, 96, 56, 104, 50, 112, 56, 112, 80}));
  FillPoly(glass, Pts({10, 80, 10, 58, 20, 50, 28, 58, 28, 80}));
  PaintWith(
      img, glass,
      [](int x, int y) {
        return Mix(Rgb(150, 220, 240), Rgb(60, 120, 190), ((x * 3 + y) % 16) / 16.0f * 0.5f + (y - 34) / 92.0f);
      },
      0.85f);
  // Beam of light.
  Mask beam(S, S);
  FillPoly(beam, Pts({52, 30, 0, 8, 0, 30}));
  FillPoly(beam, Pts({52, 30, 128, 12, 128, 34}));
  PaintFlat(img, beam, Rgb(255, 240, 190), 0.45f);
  // Lighthouse: a tapering tower with red bands, lantern and cap.
  Mask tower(S, S);
  FillPoly(tower, Pts({42, 96, 47, 38, 57, 38, 62, 96}));
  PaintWith(img, tower, [](int x, int y) {
    bool red = (y / 11) % 2 == 1;
    Color c = red ? Rgb(200, 40, 40) : Rgb(250, 248, 240);
    return Mix(c, Scale(c, 0.6f), (x - 42) / 20.0f);
  });
  Mask lamp(S, S);
  FillPoly(lamp, Rect(46, 27, 58, 38));
  PaintFlat(img, lamp, Rgb(255, 230, 120));
  Mask cap(S, S);
  FillPoly(cap, Pts({43, 28, 52, 17, 61, 28}));
  FillPoly(cap, Rect(44, 37, 60, 40));
  PaintFlat(img, cap, Rgb(60, 30, 40));
  Mask rock(S, S);
  FillPoly(rock, Ellipse(52, 100, 30, 9));
  PaintFlat(img, rock, Rgb(40, 44, 56));
  return img;
}

IconImage Downsample(const Image& big, int size) {
  IconImage out;
  out.size = size;
  int f = big.w / size;
  // A rounded square outline gives the icon its shape.
  float radius = size * 0.18f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color sum;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) sum = Add(sum, big.At(x * f + i, y * f + j));
      out.rgb.push_back(ToRgb8(Scale(sum, 1.0f / (f * f))));
      float dx = std::max(0.0f, std::max(radius - (x + 0.5f), (x + 0.5f) - (size - radius)));
      float dy = std::max(0.0f, std::max(radius - (y + 0.5f), (y + 0.5f) - (size - radius)));
      float d = std::sqrt(dx * dx + dy * dy) - radius;
      float a = std::min(1.0f, std::max(0.0f, 0.5f - d));
      out.alpha.push_back(static_cast<uint8_t>(std::lround(a * 255)));
    }
  return out;
}

}  // namespace

Bytes EncodeProgramIcon() {
  Image big = Emblem();
  return EncodeIco({Downsample(big, 32), Downsample(big, 16)});
}

}  // namespace assetgen
