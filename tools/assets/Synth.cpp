// DSP primitives: RBJ biquads, Schroeder reverb, modal strikes and sweeps.
#include "tools/assets/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
// Generates and shapes mono float buffers of sound. Struck, SweptNoise and Thump each fill a new
// buffer, while MixIn, Normalize, Fade and Reverb change an existing one in place. A Biquad gets
// its coefficients from Bandpass, Lowpass or Highpass and then takes the signal one sample at a
// time through Run. Noise and starting phases are drawn from the caller's Rng, so the order of
// calls affects the result.
const float kPi = 3.14159265358979f;
}

// Holds at least one sample, even for zero seconds; otherwise the fraction of a sample is dropped.
Sound::Sound(int sampleRate, float seconds)
    : rate(sampleRate), s(static_cast<size_t>(std::max(1.0f, seconds * sampleRate)), 0.0f) {}

void MixIn(Sound& dst, const Sound& src, float t, float gain) {
  // The offset uses dst's rate alone, so both sounds need the same rate. A negative t cuts off the
  // beginning of src.
  int off = static_cast<int>(std::lround(t * dst.rate));
  for (int i = 0; i < src.Size(); ++i) {
    int j = off + i;
    if (j >= 0 && j < dst.Size()) dst.s[j] += src.s[i] * gain;
  }
}

void Normalize(Sound& snd, float peak) {
  float m = 0;
  for (float v : snd.s) m = std::max(m, std::fabs(v));
  // A silent buffer is left as it is, which avoids dividing by zero.
  if (m > 0)
    for (float& v : snd.s) v *= peak / m;
}

void Fade(Sound& snd, float inSeconds, float outSeconds) {
  int n = snd.Size();
  int a = static_cast<int>(inSeconds * snd.rate), b = static_cast<int>(outSeconds * snd.rate);
  // Four fade samples get gains 0, 0.25, 0.5 and 0.75. If the two fades overlap, their gains
  // multiply.
  for (int i = 0; i < a && i < n; ++i) snd.s[i] *= static_cast<float>(i) / a;
  for (int i = 0; i < b && i < n; ++i) snd.s[n - 1 - i] *= static_cast<float>(i) / b;
}

void Reverb(Sound& snd, float mix, float size) {
  const int combLen[4] = {1116, 1188, 1277, 1356};
  const int apLen[2] = {556, 441};
  // Delay lengths are given in samples at 44100 Hz; at 22050 Hz and size 1, 1116 becomes 558.
  float scale = size * snd.rate / 44100.0f;
  std::vector<float> wet(snd.s.size(), 0.0f);
  for (int c = 0; c < 4; ++c) {
    int len = std::max(8, static_cast<int>(combLen[c] * scale));
    std::vector<float> buf(len, 0.0f);
    float damp = 0, fb = 0.80f;
    for (size_t i = 0; i < snd.s.size(); ++i) {
      // The slot still holds what was written len samples ago, so it must be read before it is
      // overwritten.
      float out = buf[i % len];
      // Smoothing the fed-back signal makes high frequencies die away sooner than low ones.
      damp = out * 0.7f + damp * 0.3f;
      buf[i % len] = snd.s[i] + damp * fb;
      wet[i] += out * 0.25f;
    }
  }
  for (int a = 0; a < 2; ++a) {
    int len = std::max(8, static_cast<int>(apLen[a] * scale));
    std::vector<float> buf(len, 0.0f);
    for (size_t i = 0; i < wet.size(); ++i) {
      float b = buf[i % len];
      float in = wet[i];
      buf[i % len] = in + b * 0.5f;
      wet[i] = b - in * 0.5f;
    }
  }
  // The wet signal is as long as the input, so a tail needs silence already present at the end.
  for (size_t i = 0; i < snd.s.size(); ++i) snd.s[i] = snd.s[i] * (1 - mix) + wet[i] * mix * 1.6f;
}

void Biquad::Bandpass(int rate, float freq, float q) {
  // Keeps the centre below half the sample rate. Only coefficients change here, so a running
  // filter can be retuned without losing its state.
  freq = std::min(freq, rate * 0.45f);
  float w = 2 * kPi * freq / rate, al = std::sin(w) / (2 * q), a0 = 1 + al;
  b0 = al / a0;
  b1 = 0;
  b2 = -al / a0;
  a1 = -2 * std::cos(w) / a0;
  a2 = (1 - al) / a0;
}

void Biquad::Lowpass(int rate, float freq, float q) {
  freq = std::min(freq, rate * 0.45f);
  float w = 2 * kPi * freq / rate, al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
  b0 = (1 - c) / 2 / a0;
  b1 = (1 - c) / a0;
  b2 = b0;
  a1 = -2 * c / a0;
  a2 = (1 - al) / a0;
}

void Biquad::Highpass(int rate, float freq, float q) {
  freq = std::min(freq, rate * 0.45f);
  float w = 2 * kPi * freq / rate, al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
  b0 = (1 + c) / 2 / a0;
  b1 = -(1 + c) / a0;
  b2 = b0;
  a1 = -2 * c / a0;
  a2 = (1 - al) / a0;
}

float Biquad::Run(float x) {
  float y = b0 * x + z1;
  // z1 needs the old z2, so it must be updated first.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

float Wander(float t, float rate, uint64_t seed) {
  float x = t * rate;
  float f = std::floor(x);
  long i = static_cast<long>(f);
  auto at = [seed](long k) {
    // Each whole step gets its own seeded generator, so the same time and seed give the same value
    // with no stored state.
    Rng r(seed ^ (static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull));
    return static_cast<float>(r.Unit());
  };
  float u = x - f;
  u = u * u * (3 - 2 * u);
  return at(i) + (at(i + 1) - at(i)) * u;
}

float Bell(float t, float centre, float width) {
  float d = (t - centre) / width;
  return std::exp(-d * d);
}

float Env(float t, float attack, float decay) {
  if (t < 0) return 0;
  // With a zero attack this test fails for every t that gets here, so the division is never by
  // zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

Sound Struck(int rate, float seconds, const std::vector<Mode>& modes, float click, Rng& rng) {
  Sound out(rate, seconds);
  for (const Mode& m : modes) {
    // Skips modes close to half the sample rate, which would alias.
    if (m.freq >= rate * 0.48f) continue;
    float phase = static_cast<float>(rng.Unit()) * 2 * kPi;
    float w = 2 * kPi * m.freq / rate;
    // Per-sample factor that brings the amplitude to about 37% after decay seconds.
    float k = std::exp(-1.0f / (m.decay * rate));
    float a = m.amp;
    for (int i = 0; i < out.Size(); ++i) {
      out.s[i] += a * std::sin(phase + w * i);
      a *= k;
    }
  }
  int clickLen = rate / 200;
  for (int i = 0; i < clickLen && i < out.Size(); ++i)
    out.s[i] += click * static_cast<float>(rng.Signed()) * (1.0f - static_cast<float>(i) / clickLen);
  return out;
}

Sound SweptNoise(int rate, float seconds, float f0, float f1, float q, float attack, float decay, Rng& rng) {
  Sound out(rate, seconds);
  Biquad bp;
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    // Retunes every 16 samples to save work. The sweep is geometric: halfway from 400 to 1600 Hz
    // it is at 800.
    if (i % 16 == 0) bp.Bandpass(rate, f0 * std::pow(f1 / f0, t / seconds), q);
    out.s[i] = bp.Run(static_cast<float>(rng.Signed())) * Env(t, attack, decay);
  }
  return out;
}

Sound Thump(int rate, float seconds, float f0, float f1, float decay) {
  Sound out(rate, seconds);
  float phase = 0;
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    float f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.5f));
    // Summing phase step by step keeps the wave continuous while the frequency changes.
    phase += 2 * kPi * f / rate;
    out.s[i] = std::sin(phase) * Env(t, 0.003f, decay);
  }
  return out;
}

}  // namespace assetgen
