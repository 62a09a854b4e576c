// Scans over NUL-terminated text for the few characters the page build and
// the line fitting stop at, sixteen bytes at a time where the processor can.
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextScan {

// The characters that mark up a page's text.
inline bool IsMarkup(char c) { return c == '<' || c == '>' || c == '{' || c == '}'; }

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
    const __m128i stops =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return static_cast<uint32_t>(_mm_movemask_epi8(stops));
  });
#else
  while (*text != ' ' && *text != '\0') ++text;
  return text;
#endif
}

#if defined(__SSE2__)
// 0xFF in each byte that is a markup character (< > { }).
inline __m128i MarkupBytes(__m128i bytes) {
  // '<' and '>' differ only in bit 1: one compare for both once it is set.
  const __m128i angle = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
  const __m128i brace =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}')));
  return _mm_or_si128(angle, brace);
}
#endif

// Bit i set where bytes[i] is a markup character (< > { }), over the sixteen
// bytes at `bytes`, all of which must be readable.
inline uint32_t MarkupMask16(const char* bytes) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(
      _mm_movemask_epi8(MarkupBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)))));
#else
  uint32_t hits = 0;
  for (int32_t i = 0; i < 16; ++i) {
    if (IsMarkup(bytes[i])) hits |= 1u << i;
  }
  return hits;
#endif
}

// Writes to `at` the index of every markup character in text[0, length),
// ascending, then `length`: at most length + 1 entries. Returns how many
// characters it listed. Reads only inside the text.
inline int32_t ListMarkup(const char* text, int32_t length, int16_t* at) {
  int16_t* const start = at;
  int32_t from = 0;
  for (; from + 16 <= length; from += 16) {
    for (uint32_t hits = MarkupMask16(text + from); hits != 0; hits &= hits - 1) {
      *at++ = static_cast<int16_t>(from + __builtin_ctz(hits));
    }
  }
  for (; from < length; ++from) {
    if (IsMarkup(text[from])) *at++ = static_cast<int16_t>(from);
  }
  *at = static_cast<int16_t>(length);
  return static_cast<int32_t>(at - start);
}

// Where a text is read sixteen bytes at a time, its blocks start at an
// address aligned to sixteen, so the first may start before the text.
inline int32_t BlockSkew(const char* text) {
#if defined(__SSE2__)
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(text) & 15u);
#else
  (void)text;
  return 0;
#endif
}

// Reads the sixteen-byte block at `block` (which BlockSkew has aligned),
// copies it to `to` and returns where its spaces are (bits 0 to 15) and its
// NULs (bits 16 to 31). Past the first NUL, the bytes copied and the bits are
// of no meaning: they are read only where a read cannot fault.
#if defined(__SSE2__)
__attribute__((no_sanitize_address)) inline uint32_t CopyBlock(const char* block, char* to) {
  const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
  const uint32_t spaces = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  const uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
  return spaces | ends << 16;
}
#else
inline uint32_t CopyBlock(const char* block, char* to) {
  uint32_t bits = 0;
  for (int32_t i = 0; i < 16; ++i) {
    to[i] = block[i];
    if (block[i] == ' ') bits |= 1u << i;
    if (block[i] == '\0') return bits | 1u << (16 + i);  // nothing after the NUL is read
  }
  return bits;
}
#endif

}  // namespace TextScan
