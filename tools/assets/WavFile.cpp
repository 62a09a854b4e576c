// RIFF/WAVE with one fmt chunk (PCM, mono, 16 bits) and one data chunk.
#include "tools/assets/WavFile.h"

#include <cmath>

namespace assetgen {

namespace {
// Builds the whole WAV file in memory, header first and then the samples. Put16 and Put32 write
// the low byte first, as RIFF requires, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate) {
  uint32_t dataSize = static_cast<uint32_t>(samples.size()) * 2;
  std::vector<uint8_t> b;
  b.reserve(44 + dataSize + 1);
  PutTag(b, "RIFF");
  // Counts the bytes after this field: 36 of header plus the data, so two samples give 40.
  Put32(b, 36 + dataSize + (dataSize & 1));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  // Bytes per second: the rate times the two bytes of a mono sample.
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataSize);
  for (float s : samples) {
    float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767, stored as 01 80.
    long v = std::lround(c * 32767.0f);
    Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  return b;
}

}  // namespace assetgen
