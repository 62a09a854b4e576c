// Deterministic hashing and pseudo-random numbers for the asset generators.
// Everything generated must be byte-identical from run to run and machine to
// machine, so nothing here touches the clock or the standard distributions.
#pragma once
#include <cstdint>
#include <string>

namespace assetgen {

// FNV-1a over a string, used to seed a picture's or a sound's generator.
inline uint64_t HashText(const std::string& text, uint64_t seed = 1469598103934665603ull) {
  uint64_t h = seed;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// splitmix64: small, fast and good enough for art.
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform in [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance(double p) { return Unit() < p; }
};

}  // namespace assetgen
