// Polygon builders for the illustrator: ellipses, tapered tubes along a path,
// Bezier curves and simple transforms. All return outlines for FillPoly.
#pragma once
#include "tools/assets/Canvas.h"

namespace assetgen {

Poly Ellipse(float cx, float cy, float rx, float ry, float rotation = 0.0f, int segments = 48);
Poly Rect(float x0, float y0, float x1, float y1);
// A quadrilateral or any polygon from a flat list of x, y pairs.
Poly Pts(std::initializer_list<float> xy);
// A tube along path with a radius at each point and round ends.
Poly Tube(const Poly& path, const std::vector<float>& radii);
// A limb from a to b with radii ra and rb.
Poly Limb(Vec2 a, Vec2 b, float ra, float rb);
Poly Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments = 24);
Poly Translate(Poly p, float dx, float dy);
// Scales about the origin, then translates; sx < 0 mirrors.
Poly Place(const Poly& p, float sx, float sy, float dx, float dy);
Poly Rotate(Poly p, float cx, float cy, float angle);
// A star or spiky burst with alternating radii.
Poly Star(float cx, float cy, float rOuter, float rInner, int points, float rotation = 0.0f);

}  // namespace assetgen
