// Scans over NUL-terminated text for the few characters the page build and
// the line fitting stop at, sixteen bytes at a time where the processor can.
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextScan {

#if defined(__SSE2__)
// Loads are aligned, so a block never crosses into a page the text does not
// reach; the bytes it reads past the NUL are ignored. The address sanitizer
// would still call such a read an overflow, so it is not instrumented.
template <typename Match>
__attribute__((no_sanitize_address)) inline const char* FindFirst(const char* text, Match match) {
  const uintptr_t skew = reinterpret_cast<uintptr_t>(text) & 15u;
  const char* block = text - skew;
  uint32_t hits = match(_mm_load_si128(reinterpret_cast<const __m128i*>(block))) & (0xFFFFu << skew);
  while (hits == 0) {
    block += 16;
    hits = match(_mm_load_si128(reinterpret_cast<const __m128i*>(block)));
  }
  return block + __builtin_ctz(hits);
}
#endif

// The first space or the terminating NUL.
inline const char* FindSpaceOrEnd(const char* text) {
#if defined(__SSE2__)
  return FindFirst(text, [](__m128i bytes) {
    const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return static_cast<uint32_t>(_mm_movemask_epi8(stops));
  });
#else
  while (*text != ' ' && *text != '\0') ++text;
  return text;
#endif
}

// The first markup character (< > { }) or the terminating NUL.
inline const char* FindMarkupOrEnd(const char* text) {
#if defined(__SSE2__)
  return FindFirst(text, [](__m128i bytes) {
    // '<' and '>' differ only in bit 1: one compare for both once it is set.
    const __m128i angle = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
    const __m128i brace = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}')));
    const __m128i end = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(angle, brace), end)));
  });
#else
  for (;; ++text) {
    const char c = *text;
    if (c == '<' || c == '>' || c == '{' || c == '}' || c == '\0') return text;
  }
#endif
}

}  // namespace TextScan
