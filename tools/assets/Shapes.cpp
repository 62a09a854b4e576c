// Polygon builders: every shape the illustrator draws is one of these outlines.
#include "tools/assets/Shapes.h"

#include <cmath>

namespace assetgen {

namespace {
// Turns a few numbers into lists of points by plain arithmetic, drawing nothing and keeping
// nothing between calls. Tube does the heaviest work: it walks a centre line, lays out both sides
// and joins them with two caps, and Limb is its two-point case. The transforms return a changed
// copy, so a builder's result can pass straight through them.
const float kPi = 3.14159265358979f;
}

Poly Ellipse(float cx, float cy, float rx, float ry, float rotation, int segments) {
  Poly p;
  float c = std::cos(rotation), s = std::sin(rotation);
  for (int i = 0; i < segments; ++i) {
    float t = 2.0f * kPi * i / segments;
    float x = rx * std::cos(t), y = ry * std::sin(t);
    p.push_back(Vec2{cx + x * c - y * s, cy + x * s + y * c});
  }
  return p;
}

Poly Rect(float x0, float y0, float x1, float y1) {
  return Poly{Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
}

Poly Pts(std::initializer_list<float> xy) {
  Poly p;
  const float* v = xy.begin();
  for (size_t i = 0; i + 1 < xy.size(); i += 2) p.push_back(Vec2{v[i], v[i + 1]});
  return p;
}

// The outline runs up the left side, round the far cap, back down the right side and round the
// near cap. A path of fewer than two points has no direction and becomes a circle instead. Longer
// paths need at least one radius; a short list repeats its last value.
Poly Tube(const Poly& path, const std::vector<float>& radii) {
  Poly left, right;
  const size_t n = path.size();
  if (n < 2)
    return Ellipse(path.empty() ? 0 : path[0].x, path.empty() ? 0 : path[0].y, radii.empty() ? 1 : radii[0],
                   radii.empty() ? 1 : radii[0]);
  for (size_t i = 0; i < n; ++i) {
    // The direction at an inner point comes from its two neighbours, which smooths the bend; an
    // end point uses itself and its one neighbour.
    Vec2 a = path[i == 0 ? 0 : i - 1], b = path[i + 1 < n ? i + 1 : n - 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Coinciding neighbours would divide by zero; with this floor the normal becomes zero and both
    // sides meet at the path point.
    if (len < 1e-6f) len = 1e-6f;
    float nx = -dy / len, ny = dx / len;
    float r = radii[i < radii.size() ? i : radii.size() - 1];
    left.push_back(Vec2{path[i].x + nx * r, path[i].y + ny * r});
    right.push_back(Vec2{path[i].x - nx * r, path[i].y - ny * r});
  }
  Poly out = left;
  // Round end cap at the last point.
  {
    Vec2 a = path[n - 2], b = path[n - 1];
    float ang = std::atan2(b.y - a.y, b.x - a.x);
    float r = radii[n - 1 < radii.size() ? n - 1 : radii.size() - 1];
    // Starting at 1 and stopping at 7 leaves out the half circle's two ends, which the sides
    // already supply.
    for (int k = 1; k < 8; ++k) {
      float t = ang + kPi / 2 - kPi * k / 8;
      out.push_back(Vec2{b.x + r * std::cos(t), b.y + r * std::sin(t)});
    }
  }
  for (size_t i = n; i-- > 0;) out.push_back(right[i]);
  {
    Vec2 a = path[1], b = path[0];
    float ang = std::atan2(b.y - a.y, b.x - a.x);
    float r = radii[0];
    for (int k = 1; k < 8; ++k) {
      float t = ang + kPi / 2 - kPi * k / 8;
      out.push_back(Vec2{b.x + r * std::cos(t), b.y + r * std::sin(t)});
    }
  }
  return out;
}

Poly Limb(Vec2 a, Vec2 b, float ra, float rb) { return Tube(Poly{a, b}, {ra, rb}); }

Poly Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments) {
  Poly p;
  // Both ends are included, so 24 segments give 25 points; segments must be at least 1.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments, u = 1 - t;
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    p.push_back(Vec2{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  return p;
}

Poly Translate(Poly p, float dx, float dy) {
  for (Vec2& v : p) {
    v.x += dx;
    v.y += dy;
  }
  return p;
}

Poly Place(const Poly& p, float sx, float sy, float dx, float dy) {
  Poly out;
  out.reserve(p.size());
  for (const Vec2& v : p) out.push_back(Vec2{v.x * sx + dx, v.y * sy + dy});
  return out;
}

Poly Rotate(Poly p, float cx, float cy, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  for (Vec2& v : p) {
    // Both offsets are saved first because the new y still needs the old x.
    float x = v.x - cx, y = v.y - cy;
    v.x = cx + x * c - y * s;
    v.y = cy + x * s + y * c;
  }
  return p;
}

Poly Star(float cx, float cy, float rOuter, float rInner, int points, float rotation) {
  Poly p;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? rOuter : rInner;
    float t = rotation + kPi * i / points;
    p.push_back(Vec2{cx + r * std::sin(t), cy - r * std::cos(t)});
  }
  return p;
}

}  // namespace assetgen
