// Draws the picture for one row of the picture table: a procedural
// illustration of its subject at the row's real size.
#pragma once
#include "tools/assets/Canvas.h"
#include "tools/assets/Scene.h"
#include "tools/assets/Tables.h"

namespace assetgen {

// `words` reads the subject: the general vocabulary, or a book's with its own words.
Image Illustrate(const PictureRow& row, const Vocabulary& words = GeneralVocabulary());

}  // namespace assetgen
