// The state file's memory image. During the run it is also the home of the
// sound setting.
#pragma once
#include <cstdint>
#include "book/Limits.h"

extern uint8_t StateImage[Limits::StateFileSize];

inline uint8_t& SoundEnabled() { return StateImage[2]; }
