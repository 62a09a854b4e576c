// Recipes built on the formant voice: laughs, roars, growls, screams, cries,
// a howl, a crowd's babble and a kiss.
#include <algorithm>
#include <cmath>

#include "tools/assets/SoundKit.h"
#include "tools/assets/Voice.h"

namespace assetgen {

namespace {

// "ha ha ha": each syllable an aspirated onset, a voiced vowel and a gap.
void LaughKeys(VoiceSpec& v, float start, int count, float period, float p0, float p1, Vowel vowel, Rng& rng) {
  for (int k = 0; k < count; ++k) {
    float s = start + k * period * static_cast<float>(rng.Range(0.9, 1.1));
    // The pitch moves evenly from p0 to p1: 190 to 125 over 7 syllables gives 157.5 at k = 3. The
    // max keeps a single syllable from dividing by zero and leaves it at p0.
    float p = p0 + (p1 - p0) * k / std::max(1, count - 1);
    p *= static_cast<float>(rng.Range(0.95, 1.06));
    float loud = 1.0f - 0.4f * k / count;
    // Five keys shape a syllable. Loudness climbs from zero to its peak at 0.07 s while the last
    // value, the breath, drops from 0.9 to 0.12, which gives the "h" before the vowel.
    v.keys.push_back({s, p * 0.9f, vowel, 0.0f, 0.9f});
    v.keys.push_back({s + 0.035f, p, vowel, 0.5f * loud, 0.7f});
    v.keys.push_back({s + 0.07f, p * 1.04f, vowel, loud, 0.12f});
    v.keys.push_back({s + period * 0.6f, p * 0.92f, vowel, 0.7f * loud, 0.2f});
    // Voicing is back to zero at 0.8 of the period, leaving about a fifth of it as the gap before
    // the next syllable.
    v.keys.push_back({s + period * 0.8f, p * 0.85f, vowel, 0.0f, 0.5f});
  }
}

Sound ScreamVoice(int rate, Rng& rng, float seconds, float p0, float peak, float end, Vowel v0, Vowel v1,
                  float fscale) {
  VoiceSpec v;
  // The first three times are fixed and the rest scale with the length, so the length must exceed
  // about 0.32 s for the keys to stay in order. The shortest scream asked for here is 0.9 s.
  v.keys = {{0.0f, p0, v0, 0.0f, 0.5f},
            {0.06f, p0 * 1.1f, v0, 0.8f, 0.2f},
            {0.22f, peak, v1, 1.0f, 0.12f},
            {seconds * 0.7f, peak * 0.97f, v1, 0.95f, 0.15f},
            {seconds * 0.92f, end, v1, 0.4f, 0.3f},
            {seconds, end * 0.9f, v1, 0.0f, 0.5f}};
  v.formantScale = fscale;
  v.vibratoRate = static_cast<float>(rng.Range(5.5, 7.5));
  v.vibratoDepth = 0.45f;
  v.jitter = 0.03f;
  v.roughRate = 43;
  v.roughDepth = 0.15f;
  v.brightness = 3800;
  v.drive = 1.5f;
  return Voice(rate, seconds, v, rng);
}

Sound Roar(int rate, Rng& rng, float seconds, float pitch, float fscale, float drive, float sub) {
  VoiceSpec v;
  // The pitch jumps from 0.7 to 1.1 times its base and then sinks, while the vowels open from O to
  // A and close again through O to U. The key at 0.18 s is fixed, so the length must be over about
  // 0.33 s.
  v.keys = {{0.0f, pitch * 0.7f, VowelO, 0.0f, 0.6f},
            {0.18f, pitch * 1.1f, VowelA, 1.0f, 0.35f},
            {seconds * 0.55f, pitch, VowelA, 0.95f, 0.35f},
            {seconds * 0.85f, pitch * 0.8f, VowelO, 0.6f, 0.45f},
            {seconds, pitch * 0.6f, VowelU, 0.0f, 0.6f}};
  v.formantScale = fscale;
  v.jitter = 0.06f;
  v.roughRate = static_cast<float>(rng.Range(24, 34));
  v.roughDepth = 0.55f;
  v.brightness = 1300;
  v.drive = drive;
  v.subOctave = sub;
  v.vibratoRate = 3;
  v.vibratoDepth = 0.6f;
  return Voice(rate, seconds, v, rng);
}

}  // namespace

Sound ElvesLaughing(int rate, Rng& rng) {
  Sound out(rate, 2.4f);
  const Vowel vowels[3] = {VowelI, VowelA, VowelE};
  for (int k = 0; k < 3; ++k) {
    VoiceSpec v;
    float p = static_cast<float>(rng.Range(360, 480));
    // The three laughs start 0.33 s apart and overlap. The longest case, 8 syllables with a period
    // of 0.19 s, falls silent at about 2.3 s, inside the 2.4 s buffer.
    LaughKeys(v, 0.05f + k * 0.33f, 6 + rng.Below(3), static_cast<float>(rng.Range(0.15, 0.19)), p * 1.15f, p * 0.85f,
              vowels[k], rng);
    v.formantScale = static_cast<float>(rng.Range(1.18, 1.3));
    v.brightness = 3000;
    v.vibratoRate = 6;
    v.vibratoDepth = 0.2f;
    // The first elf is at full gain and the other two sit behind at 0.7.
    MixIn(out, Voice(rate, 2.4f, v, rng), 0, k == 0 ? 1.0f : 0.7f);
  }
  Reverb(out, 0.3f, 1.1f);
  return out;
}

Sound Laugh(int rate, Rng& rng) {
  VoiceSpec v;
  // At its slowest the seventh syllable ends near 1.6 s, which leaves the rest of the 1.8 s for
  // the reverb's tail.
  LaughKeys(v, 0.04f, 7, 0.21f, 190, 125, VowelA, rng);
  v.brightness = 2200;
  v.jitter = 0.03f;
  Sound out = Voice(rate, 1.8f, v, rng);
  Reverb(out, 0.12f, 0.8f);
  return out;
}

Sound TrollRoar(int rate, Rng& rng) {
  Sound out = Roar(rate, rng, 2.0f, 88, 0.68f, 2.2f, 0.5f);
  // The second roar is lower, differs in formants and enters 20 ms late, so the two thicken the
  // sound instead of merging into one voice.
  MixIn(out, Roar(rate, rng, 2.0f, 61, 0.6f, 1.5f, 0.3f), 0.02f, 0.5f);
  Reverb(out, 0.22f, 1.2f);
  return out;
}

Sound DemonRoar(int rate, Rng& rng) {
  Sound out = Roar(rate, rng, 2.4f, 62, 0.58f, 3.0f, 0.8f);
  MixIn(out, Roar(rate, rng, 2.4f, 93, 0.72f, 2.0f, 0.2f), 0.05f, 0.55f);
  // A slow ring modulation makes the voice unearthly.
  for (int i = 0; i < out.Size(); ++i) out.s[i] *= 0.6f + 0.4f * std::sin(2 * 3.14159265f * 31.0f * out.Time(i));
  MixIn(out, Thump(rate, 1.5f, 70, 35, 0.6f), 0.1f, 0.35f);
  Reverb(out, 0.38f, 1.5f);
  return out;
}

Sound BearGrowl(int rate, Rng& rng) {
  Sound out(rate, 2.0f);
  for (int k = 0; k < 2; ++k) {
    VoiceSpec v;
    // The two growls run from 0 to 0.9 s and from 0.95 to 1.95 s. The offset is put into the key
    // times, which is why both voices are rendered at the full 2 s and mixed in at zero.
    float s = k * 0.95f, d = k == 0 ? 0.9f : 1.0f;
    v.keys = {{s, 80, VowelU, 0.0f, 0.7f},
              {s + 0.12f, 95, VowelO, 0.9f, 0.55f},
              {s + d * 0.6f, 88, VowelA, 1.0f, 0.5f},
              {s + d, 70, VowelU, 0.0f, 0.7f}};
    v.formantScale = 0.72f;
    v.roughRate = static_cast<float>(rng.Range(18, 24));
    v.roughDepth = 0.8f;
    v.jitter = 0.08f;
    v.brightness = 900;
    v.drive = 1.6f;
    v.subOctave = 0.4f;
    MixIn(out, Voice(rate, 2.0f, v, rng), 0);
  }
  Reverb(out, 0.15f, 0.9f);
  return out;
}

Sound ManScream(int rate, Rng& rng) {
  // The three pitches are start, peak and end, and the last argument scales the formants; the
  // higher screams below use values above 1 for a smaller-sounding throat.
  Sound out = ScreamVoice(rate, rng, 1.6f, 190, 430, 280, VowelA, VowelA, 1.0f);
  Reverb(out, 0.2f, 1.0f);
  return out;
}

Sound WomanScream(int rate, Rng& rng) {
  Sound out = ScreamVoice(rate, rng, 1.5f, 520, 980, 700, VowelAe, VowelI, 1.22f);
  Reverb(out, 0.2f, 1.0f);
  return out;
}

Sound Scream(int rate, Rng& rng) {
  Sound out = ScreamVoice(rate, rng, 1.4f, 330, 680, 420, VowelA, VowelAe, 1.12f);
  Reverb(out, 0.2f, 1.0f);
  return out;
}

Sound PeopleScreaming(int rate, Rng& rng) {
  Sound out(rate, 2.6f);
  MixIn(out, CrowdTalking(rate, rng), 0, 0.25f);
  for (int k = 0; k < 6; ++k) {
    float d = static_cast<float>(rng.Range(0.9, 1.6));
    // Alternating by index ensures three women and three men, whatever the generator yields.
    bool woman = k % 2 == 0;
    float peak = woman ? static_cast<float>(rng.Range(800, 1050)) : static_cast<float>(rng.Range(380, 520));
    // Start and end pitches follow the peak: a peak of 1000 begins at 550 and ends at 700.
    Sound s = ScreamVoice(rate, rng, d, peak * 0.55f, peak, peak * 0.7f, woman ? VowelI : VowelA, VowelA,
                          woman ? 1.2f : 1.0f);
    // A scream of length d starts at 2.5 - d at the latest, so it is over 0.1 s before the buffer
    // ends.
    MixIn(out, s, static_cast<float>(rng.Range(0.0, 2.5 - d)), static_cast<float>(rng.Range(0.5, 0.9)));
  }
  Reverb(out, 0.3f, 1.2f);
  return out;
}

Sound Ouch(int rate, Rng& rng) {
  Sound out(rate, 0.62f);
  VoiceSpec v;
  // Moving from A through O to U while the pitch falls makes the "ou" of the word; the hiss mixed
  // in below supplies the "ch".
  v.keys = {{0.0f, 250, VowelA, 0.0f, 0.6f},
            {0.03f, 290, VowelA, 1.0f, 0.15f},
            {0.16f, 240, VowelO, 0.9f, 0.1f},
            {0.3f, 180, VowelU, 0.6f, 0.2f},
            {0.36f, 160, VowelU, 0.0f, 0.4f}};
  v.brightness = 2600;
  v.drive = 0.8f;
  MixIn(out, Voice(rate, 0.4f, v, rng), 0);
  // The hiss starts 0.01 s before the vowel reaches silence, so the two join without a gap.
  MixIn(out, SweptNoise(rate, 0.16f, 2600, 3300, 1.8f, 0.015f, 0.05f, rng), 0.35f, 0.45f);
  return out;
}

Sound Grunt(int rate, Rng& rng) {
  VoiceSpec v;
  float p = static_cast<float>(rng.Range(115, 150));
  v.keys = {{0.0f, p, VowelEr, 0.0f, 0.7f},
            {0.03f, p * 1.1f, VowelA, 1.0f, 0.35f},
            {0.16f, p * 0.85f, VowelEr, 0.5f, 0.4f},
            {0.24f, p * 0.7f, VowelEr, 0.0f, 0.7f}};
  v.drive = 1.5f;
  v.roughRate = 35;
  v.roughDepth = 0.3f;
  return Voice(rate, 0.26f, v, rng);
}

Sound CrowdTalking(int rate, Rng& rng) {
  const float seconds = 2.8f;
  Sound out(rate, seconds);
  const Vowel vowels[7] = {VowelA, VowelE, VowelI, VowelO, VowelU, VowelAe, VowelEr};
  for (int k = 0; k < 11; ++k) {
    VoiceSpec v;
    bool woman = rng.Chance(0.45);
    float base = woman ? static_cast<float>(rng.Range(185, 250)) : static_cast<float>(rng.Range(95, 145));
    float t = static_cast<float>(rng.Range(0.0, 0.3));
    // A silent key at zero gives the voice a start to rise from, since the first syllable may come
    // up to 0.3 s later.
    v.keys.push_back({0.0f, base, VowelEr, 0.0f, 0.3f});
    while (t < seconds) {
      float syl = static_cast<float>(rng.Range(0.09, 0.2));
      bool pause = rng.Chance(0.12);
      float pitch = base * static_cast<float>(rng.Range(0.85, 1.25));
      // A pause is a key of zero loudness, and the time then moves on by a further 0.25 s.
      v.keys.push_back({t, pitch, vowels[rng.Below(7)], pause ? 0.0f : static_cast<float>(rng.Range(0.5, 1.0)),
                        static_cast<float>(rng.Range(0.05, 0.3))});
      // The weaker key at three quarters of the syllable makes the loudness dip before the next
      // one, which gives the babble its speech rhythm.
      v.keys.push_back(
          {t + syl * 0.75f, pitch * 0.95f, vowels[rng.Below(7)], static_cast<float>(rng.Range(0.05, 0.4)), 0.3f});
      t += syl + (pause ? 0.25f : 0.0f);
    }
    v.formantScale = woman ? 1.17f : 1.0f;
    v.brightness = 1600;
    // Random gains place the eleven speakers at different distances.
    MixIn(out, Voice(rate, seconds, v, rng), 0, static_cast<float>(rng.Range(0.35, 1.0)));
  }
  Reverb(out, 0.35f, 1.2f);
  return out;
}

Sound WomanCrying(int rate, Rng& rng) {
  const float seconds = 2.9f;
  Sound out(rate, seconds);
  float t = 0.05f;
  for (int k = 0; k < 3; ++k) {
    // A catching, rising in-breath, then a falling, shaking wail.
    MixIn(out, SweptNoise(rate, 0.22f, 900, 2200, 2.5f, 0.12f, 0.05f, rng), t, 0.18f);
    // The wail starts exactly where the 0.22 s in-breath ends.
    t += 0.22f;
    float d = static_cast<float>(rng.Range(0.55, 0.75));
    VoiceSpec v;
    float p = static_cast<float>(rng.Range(400, 460));
    // These times count from the start of the wail, as the mix places it at t; adding t here as
    // well would delay it twice.
    v.keys = {{0.0f, p * 0.9f, VowelU, 0.0f, 0.5f},
              {0.07f, p, VowelA, 0.9f, 0.35f},
              {d * 0.6f, p * 0.85f, VowelA, 0.8f, 0.35f},
              {d, p * 0.7f, VowelU, 0.0f, 0.6f}};
    v.formantScale = 1.18f;
    v.vibratoRate = 7.5f;
    v.vibratoDepth = 1.0f;
    // At 5.5 the roughness is slow enough to be heard as a sobbing shake, where the roars use 24
    // to 34 for a growl.
    v.roughRate = 5.5f;
    v.roughDepth = 0.6f;
    v.brightness = 2000;
    MixIn(out, Voice(rate, d, v, rng), t, 0.9f);
    t += d + static_cast<float>(rng.Range(0.02, 0.1));
  }
  Reverb(out, 0.18f, 0.9f);
  return out;
}

Sound WolfHowl(int rate, Rng& rng) {
  VoiceSpec v;
  float p = static_cast<float>(rng.Range(360, 420));
  // The call leaps, holds and sinks: with p = 400 it runs 400, 540, 720, 700, 480 and 420 Hz.
  v.keys = {{0.0f, p, VowelU, 0.0f, 0.3f},           {0.25f, p * 1.35f, VowelU, 0.85f, 0.08f},
            {0.65f, p * 1.8f, VowelO, 1.0f, 0.06f},  {1.8f, p * 1.75f, VowelO, 0.9f, 0.06f},
            {2.35f, p * 1.2f, VowelU, 0.35f, 0.12f}, {2.6f, p * 1.05f, VowelU, 0.0f, 0.3f}};
  v.formantScale = 1.1f;
  v.vibratoRate = 4.5f;
  v.vibratoDepth = 0.25f;
  v.jitter = 0.005f;
  v.brightness = 1100;
  Sound out(rate, 3.0f);
  MixIn(out, Voice(rate, 2.7f, v, rng), 0);
  // Two answers, further off: shorter, quieter and duller.
  for (int k = 0; k < 2; ++k) {
    // Each answer works on a copy, so the second is not shortened from the first. The last key
    // moves from 2.6 to 1.17 s, inside the 1.3 s rendered.
    VoiceSpec far = v;
    float q = static_cast<float>(rng.Range(0.85, 1.15));
    for (VoiceKey& key : far.keys) {
      key.t *= 0.45f;
      // One factor for the whole call shifts its pitch but keeps the shape of the howl.
      key.pitch *= q;
    }
    far.brightness = 700;
    MixIn(out, Voice(rate, 1.3f, far, rng), 1.5f + k * 0.45f, 0.22f - k * 0.06f);
  }
  Reverb(out, 0.45f, 1.4f);
  return out;
}

Sound Kiss(int rate, Rng& rng) {
  Sound out(rate, 0.5f);
  VoiceSpec hum;
  hum.keys = {{0.0f, 190, VowelU, 0.0f, 0.2f}, {0.04f, 200, VowelU, 0.25f, 0.2f}, {0.09f, 210, VowelU, 0.0f, 0.3f}};
  hum.brightness = 450;
  // The hum falls silent at 0.11 s in the mix, just as the smack at 0.1 s takes over; the breathy
  // vowel follows from 0.12 s.
  MixIn(out, Voice(rate, 0.1f, hum, rng), 0.02f);
  // The smack: a sharp lip pop with a short wet release.
  MixIn(out, SweptNoise(rate, 0.05f, 2400, 1100, 2.0f, 0.0008f, 0.008f, rng), 0.1f, 1.0f);
  MixIn(out, Struck(rate, 0.04f, {{1450, 0.008f, 0.6f}, {2900, 0.005f, 0.3f}}, 0.5f, rng), 0.1f, 0.6f);
  VoiceSpec ah;
  ah.keys = {{0.0f, 230, VowelA, 0.0f, 0.8f}, {0.03f, 220, VowelA, 0.35f, 0.6f}, {0.16f, 190, VowelA, 0.0f, 0.9f}};
  MixIn(out, Voice(rate, 0.17f, ah, rng), 0.12f, 0.5f);
  return out;
}

}  // namespace assetgen
