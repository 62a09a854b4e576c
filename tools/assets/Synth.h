// Sound-building blocks for the recipes: a mono buffer, filters, noise,
// envelopes, struck modes, swept noise bursts, thumps and a small reverb.
#pragma once
#include <vector>

#include "tools/assets/Random.h"

namespace assetgen {

struct Sound {
  int rate;
  std::vector<float> s;
  Sound(int sampleRate, float seconds);
  int Size() const { return static_cast<int>(s.size()); }
  float Time(int i) const { return static_cast<float>(i) / rate; }
};

// Adds src into dst from time t (seconds), clipped to dst's length.
void MixIn(Sound& dst, const Sound& src, float t, float gain = 1.0f);
void Normalize(Sound& snd, float peak);
void Fade(Sound& snd, float inSeconds, float outSeconds);
// Schroeder reverb: mix 0..1 of the wet signal, size about 0.5..1.5.
void Reverb(Sound& snd, float mix, float size);

struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void Bandpass(int rate, float freq, float q);  // unity gain at the peak
  void Lowpass(int rate, float freq, float q = 0.707f);
  void Highpass(int rate, float freq, float q = 0.707f);
  float Run(float x);
};

// A slowly wandering value in [0, 1]: smooth noise through time.
float Wander(float t, float rate, uint64_t seed);
float Bell(float t, float centre, float width);  // Gaussian bump
float Env(float t, float attack, float decay);   // linear attack, exp decay

struct Mode {
  float freq, decay, amp;
};
// A struck object: decaying sines plus a short noise click.
Sound Struck(int rate, float seconds, const std::vector<Mode>& modes, float click, Rng& rng);
// Noise through a band-pass whose centre moves from f0 to f1.
Sound SweptNoise(int rate, float seconds, float f0, float f1, float q, float attack, float decay, Rng& rng);
// A sine whose pitch falls from f0 to f1, decaying.
Sound Thump(int rate, float seconds, float f0, float f1, float decay);

}  // namespace assetgen
