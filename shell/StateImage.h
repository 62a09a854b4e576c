// The state file's memory image. During the run the sound setting lives in
// the reader's position (script/Position.h); loading and saving copy it.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "script/Position.h"

struct StateImageState {
  uint8_t image[Limits::StateFileSize];
};
extern StateImageState StateImageStore;

inline uint8_t (&StateImage)[Limits::StateFileSize] = StateImageStore.image;

void ResetStateImage();  // all zero, as at program start
