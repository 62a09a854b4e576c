// Sawtooth (band-limited with polyBLEP) plus breath noise, low-passed, then
// four parallel formant band-passes moving with the vowel.
#include "tools/assets/Voice.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Synthesises a voice one sample at a time. Each sample finds its place between two keys, blends
// their settings, builds a source from sawtooth, square and noise, and sends it through four
// parallel band-passes. Phases, filter states and the smoothed jitter carry over from sample to
// sample, so samples must be made in order.
const float kPi = 3.14159265358979f;

struct Formants {
  float f[4];
};

// Formant frequencies of an adult male voice.
Formants VowelFormants(Vowel v) {
  switch (v) {
    case VowelA: return {{730, 1090, 2440, 3400}};
    case VowelE: return {{530, 1840, 2480, 3500}};
    case VowelI: return {{300, 2250, 3000, 3700}};
    case VowelO: return {{570, 840, 2410, 3300}};
    case VowelU: return {{320, 870, 2240, 3300}};
    case VowelAe: return {{660, 1720, 2410, 3400}};
    default: return {{490, 1350, 1690, 3300}};
  }
}

// Correction for the jump where the sawtooth wraps, nonzero only within one step dt of it. It runs
// from 0 up to 1 before the wrap and from -1 back to 0 after it, so the corrected wave passes
// through 0 at phase 0.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

Sound Voice(int rate, float seconds, const VoiceSpec& spec, Rng& rng) {
  Sound out(rate, seconds);
  if (spec.keys.empty()) return out;
  Biquad formant[4];
  const float gains[4] = {1.0f, 0.55f, 0.3f, 0.15f};
  const float bandwidth[4] = {90, 110, 160, 220};
  float phase = 0, subPhase = 0, lp = 0, jit = 0;
  float lpK = 1 - std::exp(-2 * kPi * spec.brightness / rate);
  size_t k = 0;
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    while (k + 1 < spec.keys.size() && spec.keys[k + 1].t <= t) ++k;
    const VoiceKey& a = spec.keys[k];
    const VoiceKey& b = spec.keys[k + 1 < spec.keys.size() ? k + 1 : k];
    // The first key holds before its time and the last one after it. Keys with equal times give 0
    // rather than a division by zero.
    float u = (b.t > a.t) ? std::clamp((t - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
    float su = u * u * (3 - 2 * u);
    if (i % 32 == 0) {
      Formants fa = VowelFormants(a.vowel), fb = VowelFormants(b.vowel);
      for (int j = 0; j < 4; ++j) {
        float f = (fa.f[j] + (fb.f[j] - fa.f[j]) * su) * spec.formantScale;
        // Dividing by the bandwidth gives a Q that keeps each band's width in Hz as its centre
        // moves.
        formant[j].Bandpass(rate, f, f / bandwidth[j]);
      }
      jit = jit * 0.9f + static_cast<float>(rng.Signed()) * 0.1f;
    }
    // Interpolates by ratio, so 100 to 400 Hz passes 200 halfway. Pitches must be above zero.
    float pitch = a.pitch * std::pow(b.pitch / a.pitch, su);
    pitch *= std::pow(2.0f, spec.vibratoDepth / 12.0f * std::sin(2 * kPi * spec.vibratoRate * t));
    pitch *= 1 + spec.jitter * jit * 3;
    float amp = a.amp + (b.amp - a.amp) * su;
    float breath = a.breath + (b.breath - a.breath) * su;
    float dt = pitch / rate;
    phase += dt;
    if (phase >= 1) phase -= 1;
    float saw = 2 * phase - 1 - PolyBlep(phase, dt);
    // Half the step gives half the frequency, an octave down.
    subPhase += dt / 2;
    if (subPhase >= 1) subPhase -= 1;
    float sub = (subPhase < 0.5f ? 1.0f : -1.0f) * spec.subOctave;
    float src = (saw + sub) * (1 - breath) + static_cast<float>(rng.Signed()) * breath * 1.6f;
    lp += (src - lp) * lpK;
    float x = lp * 0.3f + src * 0.05f;
    float y = 0;
    for (int j = 0; j < 4; ++j) y += formant[j].Run(x) * gains[j];
    float rough = 1 - spec.roughDepth * (0.5f + 0.5f * std::sin(2 * kPi * spec.roughRate * t + jit));
    y *= amp * rough * 4.0f;
    // The divisor maps an input of 1 back to 1, whatever the drive.
    if (spec.drive > 0) y = std::tanh(y * (1 + spec.drive)) / std::tanh(1 + spec.drive);
    out.s[i] = y;
  }
  return out;
}

}  // namespace assetgen
