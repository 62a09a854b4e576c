// A source-filter voice for cries, screams, laughs, roars and howls: a pulse
// source with pitch contour, vibrato and roughness through vowel formants.
#pragma once
#include "tools/assets/Synth.h"

namespace assetgen {

enum Vowel { VowelA, VowelE, VowelI, VowelO, VowelU, VowelAe, VowelEr };

// The voice passes through these points, interpolating between them.
struct VoiceKey {
  float t;      // seconds
  float pitch;  // Hz
  Vowel vowel;
  float amp;     // 0..1
  float breath;  // share of noise in the source, 0..1
};

struct VoiceSpec {
  std::vector<VoiceKey> keys;
  float formantScale = 1.0f;                      // 1 man, ~1.17 woman, ~0.7 a large beast
  float vibratoRate = 5.5f, vibratoDepth = 0.0f;  // depth in semitones
  float jitter = 0.01f;                           // random pitch wobble share
  float roughRate = 0.0f, roughDepth = 0.0f;      // amplitude flutter
  float brightness = 1800.0f;                     // source low-pass, Hz
  float drive = 0.0f;                             // soft clipping
  float subOctave = 0.0f;                         // level of a pulse an octave down
};

Sound Voice(int rate, float seconds, const VoiceSpec& spec, Rng& rng);

}  // namespace assetgen
