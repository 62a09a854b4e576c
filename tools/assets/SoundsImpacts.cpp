// Recipes of blows: steel on steel, axe on wood, hooves, bolts, an arrow, a
// creaking door and a carriage; modal strikes over shaped noise.
#include <algorithm>
#include <cmath>

#include "tools/assets/SoundKit.h"

namespace assetgen {

namespace {

// Builds short percussive sounds by layering struck resonances, low thumps and filtered noise. The
// helpers make single events such as one clash, one hoofbeat or one creak, and the recipes place
// them on a timeline with MixIn, giving a start in seconds and often a gain. Random variation
// comes from the caller's Rng, which is shared along the whole chain of calls, so adding, removing
// or reordering a draw changes what is heard after it. Where a recipe uses Reverb, it comes last,
// so that the layers share one room.
const float kPi = 3.14159265358979f;

// The ring argument stretches both the modes and the buffer: 1.0 gives 1.5 seconds for a lone hit,
// 0.45 gives 0.84 for a blow within a fight. One random factor scales all the mode frequencies, so
// the pitch varies from clash to clash while the ratios that make it sound like steel stay put.
// The close pair at 1730 and 1737 beats about seven times a second, which gives the ring its
// shimmer.
Sound SteelClash(int rate, float ring, Rng& rng) {
  float k = static_cast<float>(rng.Range(0.9, 1.12));
  std::vector<Mode> modes = {{1730 * k, 0.9f * ring, 0.5f},   {1737 * k, 0.8f * ring, 0.3f},
                             {2545 * k, 0.7f * ring, 0.45f},  {3930 * k, 0.5f * ring, 0.35f},
                             {5410 * k, 0.35f * ring, 0.25f}, {7260 * k, 0.25f * ring, 0.15f},
                             {980 * k, 0.25f * ring, 0.2f}};
  Sound out = Struck(rate, 0.3f + ring * 1.2f, modes, 1.2f, rng);
  MixIn(out, SweptNoise(rate, 0.1f, 5200, 2800, 1.5f, 0.001f, 0.02f, rng), 0, 0.8f);
  return out;
}

Sound WoodChop(int rate, Rng& rng) {
  float k = static_cast<float>(rng.Range(0.92, 1.08));
  std::vector<Mode> modes = {{170 * k, 0.09f, 0.6f},
                             {390 * k, 0.07f, 0.5f},
                             {720 * k, 0.05f, 0.4f},
                             {1150 * k, 0.04f, 0.3f},
                             {1900 * k, 0.03f, 0.2f}};
  Sound out = Struck(rate, 0.4f, modes, 1.0f, rng);
  MixIn(out, Thump(rate, 0.2f, 120, 70, 0.07f), 0, 0.8f);
  MixIn(out, SweptNoise(rate, 0.1f, 1000, 700, 1.3f, 0.001f, 0.035f, rng), 0, 0.7f);
  return out;
}

// Pitch moves the thump and the resonances together but leaves the noise alone, so hooves differ
// in weight while the scuff of the ground stays the same.
Sound Hoof(int rate, float pitch, Rng& rng) {
  Sound out = Thump(rate, 0.12f, 150 * pitch, 80 * pitch, 0.035f);
  std::vector<Mode> modes = {{620 * pitch, 0.02f, 0.5f}, {1350 * pitch, 0.015f, 0.3f}};
  MixIn(out, Struck(rate, 0.1f, modes, 0.6f, rng), 0, 0.8f);
  MixIn(out, SweptNoise(rate, 0.06f, 2200, 1600, 0.7f, 0.001f, 0.015f, rng), 0.005f, 0.4f);
  return out;
}

// Stick-slip friction: a pulse train of varying rate through wooden body
// resonances.
Sound Creak(int rate, float seconds, float r0, float r1, const float* res, Rng& rng) {
  Sound pulses(rate, seconds);
  uint64_t seed = rng.Next();
  float next = 0;
  for (int i = 0; i < pulses.Size(); ++i) {
    float t = pulses.Time(i);
    if (t >= next) {
      pulses.s[i] = static_cast<float>(rng.Range(0.5, 1.0));
      float u = t / seconds;
      // The pulse rate climbs from r0 to r1 at the middle and falls back, with a slow wander on
      // top. For CreakyDoor that is 22 pulses a second at the ends and about 85 halfway.
      float r = r0 + (r1 - r0) * std::sin(kPi * u) + 25 * (Wander(t, 6, seed) - 0.5f);
      // The floor of 8 keeps the wander from making the rate zero or negative, and limits the gap
      // between pulses to about 0.14 seconds.
      next = t + 1.0f / std::max(8.0f, r) * static_cast<float>(rng.Range(0.9, 1.1));
    }
  }
  Sound out(rate, seconds);
  for (int b = 0; b < 4; ++b) {
    // A new filter for each band keeps one resonance's ringing out of the next; higher bands are
    // mixed in more quietly, the fourth at about 0.36.
    Biquad f;
    f.Bandpass(rate, res[b], 9);
    for (int i = 0; i < out.Size(); ++i) out.s[i] += f.Run(pulses.s[i]) / (1 + b * 0.6f);
  }
  for (int i = 0; i < out.Size(); ++i)
    out.s[i] *= std::min(1.0f, out.Time(i) / 0.1f) * std::min(1.0f, (seconds - out.Time(i)) / 0.15f);
  return out;
}

}  // namespace

Sound SwordHit(int rate, Rng& rng) {
  Sound out(rate, 1.3f);
  MixIn(out, SteelClash(rate, 1.0f, rng), 0.01f);
  return out;
}

Sound Clank(int rate, Rng& rng) {
  Sound out(rate, 0.8f);
  std::vector<Mode> modes = {
      {310, 0.18f, 0.6f}, {845, 0.12f, 0.5f}, {1580, 0.1f, 0.4f}, {2450, 0.07f, 0.25f}, {3500, 0.05f, 0.15f}};
  MixIn(out, Struck(rate, 0.6f, modes, 1.0f, rng), 0.01f);
  MixIn(out, Thump(rate, 0.1f, 160, 90, 0.05f), 0.01f, 0.6f);
  // Raising the modes by 4 percent, 310 to about 322, makes the weaker second knock sound like a
  // rebound and not an echo. The first strike must be made before this line, as the list is
  // changed in place.
  for (Mode& m : modes) m.freq *= 1.04f;
  MixIn(out, Struck(rate, 0.5f, modes, 0.6f, rng), 0.19f, 0.35f);
  return out;
}

Sound WeaponWhoosh(int rate, Rng& rng) {
  const float seconds = 0.6f;
  Sound out(rate, seconds);
  Biquad bp, body;
  body.Bandpass(rate, 320, 1.0f);
  for (int i = 0; i < out.Size(); ++i) {
    float t = out.Time(i);
    // The moving filter is retuned only every 16 samples to save work. Sample 0 is included, so
    // the filter is set before its first use.
    if (i % 16 == 0) bp.Bandpass(rate, 450 + 1900 * Bell(t, 0.24f, 0.09f), 1.6f);
    float n = static_cast<float>(rng.Signed());
    out.s[i] = (bp.Run(n) + body.Run(n) * 0.4f) * Bell(t, 0.24f, 0.085f);
  }
  return out;
}

Sound SwordFight(int rate, Rng& rng) {
  Sound out(rate, 2.1f);
  const float hits[4] = {0.12f, 0.55f, 0.8f, 1.4f};
  for (float h : hits) {
    // The whoosh swells around 0.24 seconds into its own buffer, so starting it that much earlier
    // puts its peak on the hit. For the first hit the start is -0.12, before the buffer begins.
    MixIn(out, WeaponWhoosh(rate, rng), h - 0.24f, 0.35f);
    MixIn(out, SteelClash(rate, 0.45f, rng), h, static_cast<float>(rng.Range(0.7, 1.0)));
  }
  Sound scrape = SweptNoise(rate, 0.22f, 3600, 2400, 3.0f, 0.03f, 0.1f, rng);
  for (int i = 0; i < scrape.Size(); ++i) scrape.s[i] *= 0.6f + 0.4f * std::sin(2 * kPi * 60 * scrape.Time(i));
  // The scrape lasts 0.22 seconds, so from 0.58 it fills the gap after the second hit and ends as
  // the third lands at 0.8.
  MixIn(out, scrape, 0.58f, 0.6f);
  MixIn(out, Grunt(rate, rng), 1.45f, 0.6f);
  Reverb(out, 0.15f, 0.9f);
  return out;
}

Sound ShorterBattle(int rate, Rng& rng) {
  Sound out(rate, 1.8f);
  MixIn(out, SteelClash(rate, 0.4f, rng), 0.05f, 0.9f);
  MixIn(out, Grunt(rate, rng), 0.2f, 0.6f);
  MixIn(out, SteelClash(rate, 0.4f, rng), 0.45f, 0.8f);
  // HitByOpponent brings its own grunt, heard at about 0.87, in addition to the one mixed in
  // above.
  MixIn(out, HitByOpponent(rate, rng), 0.8f, 0.8f);
  MixIn(out, SteelClash(rate, 0.5f, rng), 1.15f, 1.0f);
  MixIn(out, Scream(rate, rng), 1.3f, 0.25f);
  Reverb(out, 0.18f, 1.0f);
  return out;
}

Sound AxeChops(int rate, Rng& rng) {
  Sound out(rate, 2.0f);
  for (int k = 0; k < 3; ++k) {
    // The interval is drawn anew for each chop and multiplied by k, so the second falls between
    // 0.73 and 0.81 and the third between 1.31 and 1.47; the rhythm is uneven but the order holds.
    float t = 0.15f + k * static_cast<float>(rng.Range(0.58, 0.66));
    MixIn(out, WeaponWhoosh(rate, rng), t - 0.26f, 0.25f);
    MixIn(out, WoodChop(rate, rng), t, 1.0f);
  }
  Reverb(out, 0.12f, 0.8f);
  return out;
}

Sound Bolts(int rate, Rng& rng) {
  // Two crossbows loosing: a short hard twang, the whirr of a bolt, a thunk.
  Sound out(rate, 1.7f);
  for (int k = 0; k < 2; ++k) {
    float t = 0.03f + k * 0.62f;
    std::vector<Mode> prod = {{210, 0.05f, 0.6f}, {430, 0.04f, 0.4f}, {660, 0.03f, 0.3f}};
    MixIn(out, Struck(rate, 0.2f, prod, 1.0f, rng), t, 0.9f);
    Sound whirr = SweptNoise(rate, 0.3f, 1800, 1100, 2.0f, 0.05f, 0.12f, rng);
    for (int i = 0; i < whirr.Size(); ++i) whirr.s[i] *= 0.6f + 0.4f * std::sin(2 * kPi * 70 * whirr.Time(i));
    MixIn(out, whirr, t + 0.02f, 0.8f);
    std::vector<Mode> wood = {{240, 0.06f, 0.6f}, {560, 0.045f, 0.4f}, {1080, 0.03f, 0.3f}};
    // The thunk starts 0.02 seconds before the whirr runs out, so flight and impact join without a
    // gap. The two shots land at 0.33 and 0.95.
    MixIn(out, Struck(rate, 0.3f, wood, 1.0f, rng), t + 0.3f, 1.0f);
    MixIn(out, Thump(rate, 0.12f, 150, 95, 0.04f), t + 0.3f, 0.6f);
  }
  Reverb(out, 0.15f, 0.9f);
  return out;
}

Sound Arrow(int rate, Rng& rng) {
  Sound out(rate, 0.9f);
  // The bowstring's twang.
  Sound twang(rate, 0.3f);
  for (int i = 0; i < twang.Size(); ++i) {
    float t = twang.Time(i);
    float v = 0;
    // Six harmonics of 150 Hz, each weaker and faster to die than the one below, so the twang
    // starts bright and turns dull. The factor in t lets the pitch sag slightly, to about 141 Hz
    // by the end.
    for (int k = 1; k <= 6; ++k)
      v += std::sin(2 * kPi * 150 * k * (1 - 0.1f * t) * t) * std::exp(-t * (10 + 8 * k)) / k;
    twang.s[i] = v;
  }
  MixIn(out, twang, 0.01f, 0.8f);
  MixIn(out, SweptNoise(rate, 0.45f, 2600, 700, 1.3f, 0.15f, 0.1f, rng), 0.03f, 1.0f);
  std::vector<Mode> wood = {{230, 0.06f, 0.6f}, {540, 0.05f, 0.4f}, {1020, 0.03f, 0.3f}};
  MixIn(out, Struck(rate, 0.3f, wood, 1.0f, rng), 0.5f, 0.9f);
  MixIn(out, Thump(rate, 0.12f, 160, 100, 0.04f), 0.5f, 0.6f);
  return out;
}

Sound GallopingHooves(int rate, Rng& rng) {
  const float seconds = 2.6f;
  Sound out(rate, seconds);
  float t = 0.05f;
  // Strides start every 0.42 seconds from 0.05 to 2.15, six in all, and stopping 0.3 early leaves
  // room for the last three beats. The jitter of 6 milliseconds is far below the 85 between beats,
  // so they cannot swap places.
  while (t < seconds - 0.3f) {
    float loud = 0.5f + 0.5f * std::sin(kPi * t / seconds);
    const float beats[3] = {0.0f, 0.085f, 0.17f};
    for (int k = 0; k < 3; ++k)
      MixIn(out, Hoof(rate, 0.9f + 0.1f * k, rng), t + beats[k] + static_cast<float>(rng.Range(-0.006, 0.006)),
            loud * static_cast<float>(rng.Range(0.7, 1.0)));
    t += 0.42f;
  }
  Reverb(out, 0.1f, 0.8f);
  return out;
}

Sound CreakyDoor(int rate, Rng& rng) {
  const float res[4] = {430, 980, 1850, 3100};
  Sound out = Creak(rate, 1.7f, 22, 85, res, rng);
  Reverb(out, 0.12f, 0.8f);
  return out;
}

Sound HorseAndCarriage(int rate, Rng& rng) {
  const float seconds = 3.0f;
  Sound out(rate, seconds);
  // The second hoof falls half a period after the first, which gives an even trot in place of the
  // gallop's groups of three.
  for (float t = 0.03f; t < seconds - 0.2f; t += 0.34f) {
    MixIn(out, Hoof(rate, 1.05f, rng), t, 0.8f);
    MixIn(out, Hoof(rate, 0.85f, rng), t + 0.17f, 0.7f);
  }
  // Iron-shod wheels rumbling on cobbles.
  Sound wheels(rate, seconds);
  Biquad lp;
  lp.Lowpass(rate, 260, 0.9f);
  uint64_t seed = rng.Next();
  for (int i = 0; i < wheels.Size(); ++i) {
    float t = wheels.Time(i);
    // The chance applies to each sample, so the number of bumps per second grows with the sample
    // rate: about 88 at 22050. The low-pass filter rounds each spike into a dull knock.
    float bump = rng.Chance(0.004) ? 4.0f : 0.0f;
    wheels.s[i] = lp.Run(static_cast<float>(rng.Signed()) + bump) * (0.5f + 0.5f * Wander(t, 9, seed));
  }
  MixIn(out, wheels, 0, 0.9f);
  const float res[4] = {520, 1150, 2100, 3300};
  MixIn(out, Creak(rate, 0.4f, 30, 50, res, rng), 0.8f, 0.25f);
  MixIn(out, Creak(rate, 0.35f, 30, 45, res, rng), 2.1f, 0.2f);
  for (int k = 0; k < 10; ++k) {  // harness jingle
    std::vector<Mode> bell = {{3200, 0.12f, 0.4f}, {4650, 0.08f, 0.3f}, {6100, 0.05f, 0.2f}};
    // The latest start is 0.3 seconds before the end, so a bell's full length fits in the buffer.
    MixIn(out, Struck(rate, 0.3f, bell, 0.2f, rng), static_cast<float>(rng.Range(0.0, seconds - 0.3)), 0.08f);
  }
  return out;
}

Sound HitByOpponent(int rate, Rng& rng) {
  Sound out(rate, 0.7f);
  MixIn(out, Thump(rate, 0.3f, 130, 55, 0.09f), 0.01f, 1.0f);
  MixIn(out, SweptNoise(rate, 0.1f, 700, 400, 0.8f, 0.002f, 0.04f, rng), 0.01f, 0.9f);
  MixIn(out, SweptNoise(rate, 0.06f, 2600, 1500, 1.0f, 0.001f, 0.012f, rng), 0.01f, 0.6f);
  // The grunt follows the blow by 0.06 seconds, so it is heard as a reaction and does not mask the
  // impact.
  MixIn(out, Grunt(rate, rng), 0.07f, 0.7f);
  return out;
}

}  // namespace assetgen
