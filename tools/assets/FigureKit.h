// Helpers shared by the figure builders (Figures.cpp for creatures and
// people, Props.cpp for things).
#pragma once
#include "tools/assets/Figures.h"
#include "tools/assets/Shapes.h"

namespace assetgen {

Material Mat(Color base, float specular = 0.1f, float shininess = 10.0f, float texture = 0.0f);
Material Metal(Color base);
// Adds a part and returns its index (stable while the figure grows).
int AddPart(Figure& f, const Material& m);
void Add(Figure& f, int part, const Poly& p);

Figure MakeProp(Thing t, const SceneSpec& spec, Rng& rng);

}  // namespace assetgen
