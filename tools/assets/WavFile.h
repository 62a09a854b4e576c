// Encodes a mono sound as a 16-bit PCM RIFF WAVE file.
#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// samples in [-1, 1]; values outside are clipped.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
