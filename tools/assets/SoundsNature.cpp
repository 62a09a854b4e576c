// Recipes of weather, fire, stone, ice, birds, wings, vermin and the humming
// glass: mostly shaped and filtered noise, with modal clicks and chirps.
#include <algorithm>
#include <cmath>

#include "tools/assets/SoundKit.h"

namespace assetgen {

namespace {

// Builds each sound as a sample buffer by laying down a base of filtered noise, tones or silence
// and then mixing further layers into it, each with a start in seconds and a gain. The helpers in
// the unnamed namespace make raw material such as wind, rumble, chirps and cracks, and the recipes
// after them shape it with envelopes and place it in time. Some recipes end with a reverb, which
// has to come last so that it covers the whole mix. Helpers and recipes draw from one generator
// passed by reference, so adding or reordering a draw changes the sound of what follows.
const float kPi = 3.14159265358979f;

// Wind: band-passed noise whose centre and loudness wander, with a whistle.
Sound Wind(int rate, float seconds, float gustRate, float centre, Rng& rng) {
  Sound out(rate, seconds);
  Biquad body, whistle;
  // One seed serves both wandering curves; seed + 1 gives the whistle a path of its own, while the
  // body's centre and the loudness share g.
  uint64_t seed = rng.Next();
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    float g = Wander(t, gustRate, seed);
    // Filter coefficients are costly to compute, so they are renewed once in 16 samples, 1 ms at
    // 16000 Hz. Sample 0 qualifies, which sets both filters before their first run.
    if (i % 16 == 0) {
      body.Bandpass(rate, centre * (0.6f + 1.0f * g), 0.9f);
      whistle.Bandpass(rate, centre * 1.6f + 700 * Wander(t, gustRate * 1.7f, seed + 1), 14);
    }
    float n = static_cast<float>(rng.Signed());
    // Because g moves both the centre and the gain, a gust grows brighter as it grows louder.
    // Squaring it sharpens the peaks: the gain is 0.25 at g = 0, 0.55 at 0.5 and 1.45 at 1.
    out.s[i] = (body.Run(n) + whistle.Run(n) * 0.6f) * (0.25f + g * g * 1.2f);
  }
  return out;
}

// Brown noise under a low-pass: the body of rumbles and roars.
Sound Rumble(int rate, float seconds, float cutoff, Rng& rng) {
  Sound out(rate, seconds);
  Biquad lp;
  lp.Lowpass(rate, cutoff, 0.8f);
  float b = 0;
  for (int i = 0; i < out.Size(); ++i) {
    // The factor 0.985 leaks away old values; a plain running sum would drift far from zero. With
    // noise in -1..1, b stays within 0.15 / 0.015 = 10.
    b = b * 0.985f + static_cast<float>(rng.Signed()) * 0.15f;
    out.s[i] = lp.Run(b) * 2.5f;
  }
  return out;
}

// A sine swept from f0 to f1, with a raised-cosine envelope and a little
// second harmonic: one bird note.
Sound Chirp(int rate, float seconds, float f0, float f1, float harmonic) {
  Sound out(rate, seconds);
  float phase = 0;
  for (int i = 0; i < out.Size(); ++i) {
    float u = static_cast<float>(i) / out.Size();
    // The glide covers equal pitch ratios in equal times, so f0 and f1 must both be above zero.
    // From 2000 to 3000 Hz the halfway point is about 2449, not 2500.
    float f = f0 * std::pow(f1 / f0, u);
    // Phase is summed sample by sample because the frequency changes; computing it as f times t
    // would bend the pitch wrongly.
    phase += 2 * kPi * f / rate;
    float env = std::sin(kPi * u);
    // The squared sine starts at zero and falls back close to it, so notes join without clicks.
    out.s[i] = (std::sin(phase) + harmonic * std::sin(2 * phase)) * env * env;
  }
  return out;
}

// Crackles: short bright pops at random times.
void Crackles(Sound& out, float perSecond, float gain, Rng& rng) {
  int n = static_cast<int>(perSecond * out.Size() / out.rate);
  for (int k = 0; k < n; ++k) {
    float t = static_cast<float>(rng.Unit()) * out.Size() / out.rate;
    // The power favours quiet pops: a draw of 0.5 becomes about 0.18, leaving loud ones rare.
    float a = static_cast<float>(std::pow(rng.Unit(), 2.5)) * gain;
    float f = static_cast<float>(rng.Range(1200, 4500));
    MixIn(out, Struck(out.rate, 0.03f, {{f, static_cast<float>(rng.Range(0.002, 0.012)), 0.6f}}, 1.0f, rng), t, a);
  }
}

// Ice: a click, then a dispersive falling "pew".
Sound IceCrack(int rate, float size, Rng& rng) {
  float d = 0.08f + 0.1f * size;
  Sound out(rate, d + 0.05f);
  MixIn(out, Struck(rate, 0.02f, {}, 1.0f, rng), 0);
  float phase = 0, f0 = static_cast<float>(rng.Range(3000, 5000)), f1 = static_cast<float>(rng.Range(250, 500));
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    // The pitch falls exponentially from f0 towards f1. With size 1, f0 = 4000 and f1 = 400, it
    // has dropped to about 1724 Hz after 0.054 s.
    float f = f1 + (f0 - f1) * std::exp(-t / (d * 0.3f));
    phase += 2 * kPi * f / rate;
    // Adding rather than assigning keeps the click that was mixed in above.
    out.s[i] += std::sin(phase) * std::exp(-t / (d * 0.5f)) * 0.6f;
  }
  MixIn(out, SweptNoise(rate, 0.05f, 1800, 1200, 0.8f, 0.001f, 0.012f, rng), 0.0f, 0.6f);
  return out;
}

}  // namespace

Sound ShortWind(int rate, Rng& rng) {
  Sound out = Wind(rate, 1.6f, 1.1f, 500, rng);
  // The bell, centred on 0.75 s, turns the continuous wind into a single gust.
  for (int i = 0; i < out.Size(); ++i) out.s[i] *= Bell(out.Time(i), 0.75f, 0.42f);
  return out;
}

Sound Storm(int rate, Rng& rng) {
  const float seconds = 3.0f;
  Sound out = Wind(rate, seconds, 0.9f, 450, rng);
  // Rain: a dense patter of tiny drops.
  Sound rain(rate, seconds);
  Biquad hp;
  hp.Highpass(rate, 2500);
  for (int i = 0; i < rain.Size(); ++i) {
    // About 3 samples in 100 carry a full-strength drop, and the faint noise added below fills the
    // gaps with hiss.
    float n = rng.Chance(0.03) ? static_cast<float>(rng.Signed()) : 0.0f;
    rain.s[i] = hp.Run(n + static_cast<float>(rng.Signed()) * 0.05f);
  }
  MixIn(out, rain, 0, 0.8f);
  Sound roll = Rumble(rate, 2.0f, 140, rng);
  for (int i = 0; i < roll.Size(); ++i) roll.s[i] *= Bell(roll.Time(i), 0.8f, 0.5f);
  // The roll is 2 s long and starts at 1 s, so it ends with the storm. Its bell peaks at 0.8 s,
  // which is 1.8 s in the mix.
  MixIn(out, roll, 1.0f, 1.2f);
  return out;
}

Sound Thunder(int rate, Rng& rng) {
  const float seconds = 2.9f;
  Sound out(rate, seconds);
  MixIn(out, SweptNoise(rate, 0.5f, 3000, 800, 0.5f, 0.002f, 0.07f, rng), 0.05f, 1.0f);
  for (int k = 0; k < 5; ++k)
    MixIn(out, SweptNoise(rate, 0.3f, 2000, 500, 0.6f, 0.002f, 0.04f, rng), static_cast<float>(rng.Range(0.07, 0.45)),
          static_cast<float>(rng.Range(0.3, 0.7)));
  Sound roll = Rumble(rate, seconds, 220, rng);
  float swells[4];
  for (float& s : swells) s = static_cast<float>(rng.Range(0.3, 2.0));
  for (int i = 0; i < roll.Size(); ++i) {
    float t = roll.Time(i);
    // The floor of 0.3 keeps the roll audible between swells, whose times are drawn at random and
    // may coincide and add up.
    float env = 0.3f;
    for (float s : swells) env += Bell(t, s, 0.25f);
    // The 0.08 s ramp lets the first cracks stand out before the roll, and the decay leaves about
    // 37% of the envelope after 1.1 s.
    roll.s[i] *= env * std::exp(-t / 1.1f) * std::min(1.0f, t / 0.08f);
  }
  MixIn(out, roll, 0.03f, 1.6f);
  Reverb(out, 0.3f, 1.5f);
  return out;
}

Sound Forest(int rate, Rng& rng) {
  const float seconds = 3.0f;
  // The centre of 2600 Hz, far above the 450 used for the storm, makes this wind a leafy hiss.
  Sound out = Wind(rate, seconds, 0.7f, 2600, rng);
  for (float& v : out.s) v *= 0.25f;
  Sound birds = BirdsChirping(rate, rng);
  // The birdsong lasts 2.6 s, so from 0.3 s it ends just inside the 3 s buffer. It already carries
  // its own reverb.
  MixIn(out, birds, 0.3f, 0.35f);
  return out;
}

Sound BirdsChirping(int rate, Rng& rng) {
  const float seconds = 2.6f;
  Sound out(rate, seconds);
  float t = 0.05f;
  // No phrase starts later than 2.2 s. The time moves past the whole phrase and then a random
  // pause, so phrases do not overlap before the reverb.
  while (t < seconds - 0.4f) {
    int kind = rng.Below(3);
    float gain = static_cast<float>(rng.Range(0.4, 1.0));
    if (kind == 0) {  // quick rising chirps
      int n = 2 + rng.Below(4);
      float f = static_cast<float>(rng.Range(2600, 3600));
      for (int k = 0; k < n; ++k) MixIn(out, Chirp(rate, 0.045f, f, f * 1.5f, 0.15f), t + k * 0.075f, gain);
      t += n * 0.075f;
    } else if (kind == 1) {  // a falling trill
      int n = 6 + rng.Below(6);
      float f = static_cast<float>(rng.Range(3000, 4200));
      for (int k = 0; k < n; ++k) MixIn(out, Chirp(rate, 0.035f, f, f * 0.75f, 0.1f), t + k * 0.055f, gain * 0.8f);
      t += n * 0.055f;
    } else {  // a two-note whistle
      float f = static_cast<float>(rng.Range(2800, 3800));
      MixIn(out, Chirp(rate, 0.14f, f, f * 1.05f, 0.05f), t, gain);
      MixIn(out, Chirp(rate, 0.18f, f * 0.8f, f * 0.72f, 0.05f), t + 0.16f, gain);
      t += 0.36f;
    }
    t += static_cast<float>(rng.Range(0.05, 0.3));
  }
  Reverb(out, 0.15f, 0.8f);
  return out;
}

Sound RockSlide(int rate, Rng& rng) {
  const float seconds = 3.0f;
  Sound out = Rumble(rate, seconds, 180, rng);
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    // The rumble rises over 0.3 s, holds until 1.2 s and then decays; at 1.9 s its factor is 0.9 *
    // 0.37, about 0.33.
    out.s[i] *= 0.9f * std::min(1.0f, t / 0.3f) * std::exp(-std::max(0.0f, t - 1.2f) / 0.7f);
  }
  for (int k = 0; k < 140; ++k) {
    // The power crowds the stones towards the start: a draw of 0.5 lands at about 0.82 s instead
    // of 1.25. The latest hit, at 2.5 s, still has room for its 0.15 s.
    float t = 2.5f * static_cast<float>(std::pow(rng.Unit(), 1.6));
    float f = static_cast<float>(rng.Range(250, 1700));
    // The second mode lies at 2.3 times the first, not a whole multiple, so a hit sounds like
    // stone rather than a pitched note.
    std::vector<Mode> modes = {{f, static_cast<float>(rng.Range(0.02, 0.07)), 0.7f}, {f * 2.3f, 0.025f, 0.35f}};
    MixIn(out, Struck(rate, 0.15f, modes, 0.5f, rng), t, static_cast<float>(rng.Range(0.05, 0.35)));
  }
  for (int k = 0; k < 5; ++k)
    MixIn(out, Thump(rate, 0.4f, 90, 40, 0.15f), static_cast<float>(rng.Range(0.2, 1.8)), 0.8f);
  return out;
}

Sound RodOfFire(int rate, Rng& rng) {
  const float seconds = 1.8f;
  Sound out = SweptNoise(rate, seconds, 250, 2600, 0.7f, 0.3f, 0.35f, rng);
  Sound roar = Rumble(rate, seconds, 700, rng);
  for (int i = 0; i < roar.Size(); ++i) roar.s[i] *= Env(roar.Time(i), 0.25f, 0.7f);
  MixIn(out, roar, 0, 0.9f);
  Crackles(out, 40, 0.5f, rng);
  // A magical shimmer falling over the blast.
  Sound shimmer(rate, seconds);
  for (int i = 0; i < shimmer.Size(); ++i) {
    float t = shimmer.Time(i);
    float v = 0;
    // Time appears twice in the phase, so the pitch heard falls twice as fast as the factor
    // suggests: the lowest partial starts at 1400 Hz and is at 1400 * (1 - 0.3) = 980 after 1 s.
    for (int k = 1; k <= 3; ++k) v += std::sin(2 * kPi * (1400 * k * (1 - 0.15f * t)) * t) / k;
    shimmer.s[i] = v * Env(t, 0.2f, 0.5f) * (0.6f + 0.4f * std::sin(2 * kPi * 11 * t));
  }
  MixIn(out, shimmer, 0, 0.08f);
  return out;
}

Sound Cannon(int rate, Rng& rng) {
  const float seconds = 2.6f;
  Sound out(rate, seconds);
  MixIn(out, SweptNoise(rate, 0.2f, 2500, 600, 0.4f, 0.001f, 0.03f, rng), 0.02f, 1.0f);
  MixIn(out, Thump(rate, 1.6f, 110, 34, 0.45f), 0.02f, 1.3f);
  Sound body = Rumble(rate, seconds, 320, rng);
  for (int i = 0; i < body.Size(); ++i) body.s[i] *= Env(body.Time(i), 0.01f, 0.6f);
  MixIn(out, body, 0.02f, 1.4f);
  // The echo needs its own copy, since the mix is both source and target. It is taken before the
  // reverb, so the repeat gets reverberated too.
  Sound echo = out;
  MixIn(out, echo, 0.45f, 0.22f);
  Reverb(out, 0.3f, 1.5f);
  return out;
}

Sound FireBurning(int rate, Rng& rng) {
  const float seconds = 3.0f;
  Sound out = Rumble(rate, seconds, 450, rng);
  uint64_t seed = rng.Next();
  Biquad hp;
  hp.Highpass(rate, 3500);
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    // The flicker scales just the rumble; the high hiss stays even beneath it.
    out.s[i] = out.s[i] * (0.4f + 0.6f * Wander(t, 3.0f, seed)) + hp.Run(static_cast<float>(rng.Signed())) * 0.04f;
  }
  Crackles(out, 30, 0.9f, rng);
  return out;
}

Sound WyvernWings(int rate, Rng& rng) {
  const float seconds = 2.0f;
  Sound out(rate, seconds);
  float t = 0.05f;
  for (int k = 0; k < 4; ++k) {
    float g = 1.0f - 0.12f * k;
    MixIn(out, SweptNoise(rate, 0.4f, 140, 520, 0.6f, 0.07f, 0.11f, rng), t, g * 1.4f);
    MixIn(out, Thump(rate, 0.25f, 75, 45, 0.09f), t + 0.06f, g * 0.9f);
    // The leathery flutter of the membrane.
    Sound flutter = SweptNoise(rate, 0.25f, 900, 1300, 1.2f, 0.04f, 0.07f, rng);
    // The factor swings between 0 and 1 at 32 Hz, chopping the noise into flaps.
    for (int i = 0; i < flutter.Size(); ++i) flutter.s[i] *= 0.5f + 0.5f * std::sin(2 * kPi * 32 * flutter.Time(i));
    MixIn(out, flutter, t + 0.03f, g * 0.5f);
    // Even with the longest gaps the fourth beat starts at 1.55 s, so its 0.4 s stroke ends before
    // the 2 s buffer does.
    t += static_cast<float>(rng.Range(0.42, 0.5));
  }
  Reverb(out, 0.2f, 1.2f);
  return out;
}

Sound PanelHumming(int rate, Rng& rng) {
  const float seconds = 2.6f;
  Sound out(rate, seconds);
  float base = static_cast<float>(rng.Range(105, 118));
  const float glass[4] = {880, 1321, 1767, 2652};
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    float hum = 0;
    for (int k = 1; k <= 5; ++k) hum += std::sin(2 * kPi * base * k * t) / (k * k);
    float ring = 0;
    for (int k = 0; k < 4; ++k) {
      // The glass partials are listed for a base of 110 Hz and scale with the drawn base, which
      // keeps hum and ring in tune.
      float f = glass[k] * base / 110.0f;
      // Two close sines beat against each other. The spacing grows with k, from 0.8 to 2.3 Hz, so
      // the four partials shimmer out of step.
      ring += (std::sin(2 * kPi * f * t) + std::sin(2 * kPi * (f + 0.8f + k * 0.5f) * t)) / (k + 1.5f);
    }
    float swell = std::min(1.0f, t / 0.5f) * std::min(1.0f, (seconds - t) / 0.4f);
    out.s[i] = (hum * 0.6f * (0.85f + 0.15f * std::sin(2 * kPi * 0.7f * t)) + ring * 0.25f) * swell;
  }
  return out;
}

Sound RatsChitter(int rate, Rng& rng) {
  const float seconds = 1.7f;
  Sound out(rate, seconds);
  for (int k = 0; k < 16; ++k) {
    float d = static_cast<float>(rng.Range(0.03, 0.09));
    float f = static_cast<float>(rng.Range(3200, 5600));
    Sound sq(rate, d);
    float phase = 0;
    for (int i = 0; i < sq.Size(); ++i) {
      float u = static_cast<float>(i) / sq.Size();
      float fi = f * (1 + 0.12f * std::sin(2 * kPi * 45 * sq.Time(i))) * (1 + 0.2f * u);
      phase += 2 * kPi * fi / rate;
      sq.s[i] = (std::sin(phase) + 0.3f * std::sin(2 * phase)) * std::sin(kPi * u);
    }
    // The start range shrinks by the squeak's own length, so even the latest squeak fits in the
    // buffer.
    MixIn(out, sq, static_cast<float>(rng.Range(0.0, seconds - d)), static_cast<float>(rng.Range(0.3, 0.8)));
  }
  // Claws scrabbling on stone.
  for (int k = 0; k < 90; ++k)
    MixIn(out, SweptNoise(rate, 0.02f, 2800, 2200, 1.5f, 0.0005f, 0.004f, rng),
          static_cast<float>(rng.Range(0.0, seconds - 0.02)), static_cast<float>(rng.Range(0.1, 0.5)));
  return out;
}

Sound IceBreaking(int rate, Rng& rng) {
  const float seconds = 2.3f;
  Sound out(rate, seconds);
  float t = 0.05f;
  for (int k = 0; k < 9; ++k) {
    // The gain climbs from 0.3 to 0.78 over the nine cracks, building up to the final break at
    // full gain.
    MixIn(out, IceCrack(rate, static_cast<float>(rng.Unit()), rng), t, 0.3f + 0.06f * k);
    t += static_cast<float>(rng.Range(0.05, 0.17));
  }
  // The final break: a big crack, a groan of the sheet and a splash.
  MixIn(out, IceCrack(rate, 1.0f, rng), 1.3f, 1.0f);
  MixIn(out, SweptNoise(rate, 0.5f, 2500, 600, 0.5f, 0.005f, 0.1f, rng), 1.3f, 0.8f);
  Sound splash = Rumble(rate, 0.8f, 1400, rng);
  for (int i = 0; i < splash.Size(); ++i) splash.s[i] *= Env(splash.Time(i), 0.05f, 0.2f);
  MixIn(out, splash, 1.45f, 0.8f);
  for (int k = 0; k < 12; ++k) {  // bubbles
    float f = static_cast<float>(rng.Range(500, 1300));
    // Each bubble's pitch rises by 1.6 times, and the latest ends at 2.15 s, within the 2.3 s
    // buffer.
    MixIn(out, Chirp(rate, 0.05f, f, f * 1.6f, 0.0f), static_cast<float>(rng.Range(1.55, 2.1)), 0.12f);
  }
  Reverb(out, 0.2f, 1.0f);
  return out;
}

}  // namespace assetgen
