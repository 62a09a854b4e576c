// UTF-8 decoding, the Windows-1252 table for 0x80..0x9F, and the way back.
#include "tools/bookc/Windows1252.h"

#include <cstdint>
#include <cstdio>

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 has no character.
static const uint16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Pads to at least four hex digits, as in U+0007; the longest name, U+10FFFF, fits the buffer with
// room to spare.
static std::string CodePointName(uint32_t cp) {
  char text[16];
  snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Appends at most one byte to `out`, and nothing on failure. Control characters are refused first,
// as the ASCII range below would let them through.
static bool EncodeCodePoint(uint32_t cp, std::string& out, std::string& problem) {
  if ((cp < 0x20 && cp != '\t' && cp != '\r') || cp == 0x7F) {
    problem = "control character " + CodePointName(cp) + " in the text";
    return false;
  }
  // ASCII and 0xA0 to 0xFF have the same values in Unicode and Windows-1252, so the code point is
  // the byte.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out.push_back(static_cast<char>(cp));
    return true;
  }
  // The position in the table gives the byte: U+2019 is entry 18, so it becomes 0x80 + 18 = 0x92.
  // Code points U+0080 to U+009F are not in the table and are refused.
  for (int i = 0; i < 32; ++i) {
    if (HighControls[i] != 0 && HighControls[i] == cp) {
      out.push_back(static_cast<char>(0x80 + i));
      return true;
    }
  }
  problem = "character " + CodePointName(cp) + " has no Windows-1252 form";
  return false;
}

// Decodes one character at a time and stops at the first problem; `out` then holds the part
// converted before it, so a caller must not use it after a false return.
bool Utf8ToWindows1252(const std::string& utf8, std::string& out, std::string& problem) {
  out.clear();
  const size_t size = utf8.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    uint32_t cp;
    size_t length;
    // The lowest code point that needs this many bytes, used below to refuse overlong forms.
    uint32_t smallest;
    if (lead < 0x80) {
      cp = lead;
      length = 1;
      smallest = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      length = 2;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      length = 3;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      length = 4;
      smallest = 0x10000;
    } else {
      problem = "invalid UTF-8 byte sequence";
      return false;
    }
    // Checked before the loop so that a sequence cut off at the end of the line is not read past
    // it.
    if (i + length > size) {
      problem = "invalid UTF-8 byte sequence";
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        problem = "invalid UTF-8 byte sequence";
        return false;
      }
      // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
      // 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the end of Unicode, and
    // surrogates, which UTF-8 may not carry.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      problem = "invalid UTF-8 byte sequence";
      return false;
    }
    if (!EncodeCodePoint(cp, out, problem)) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // Only one '\r' directly before the line end goes; others stay in the line. "a\r\n\nb" gives
    // "a", "" and "b", so empty lines still count for line numbers.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

std::string Windows1252ToUtf8(unsigned char byte) {
  uint32_t code = byte;
  // The undefined bytes have a 0 in the table and become the replacement character; bytes outside
  // this range keep their own value as the code point.
  if (byte >= 0x80 && byte < 0xA0) code = HighControls[byte - 0x80] ? HighControls[byte - 0x80] : 0xFFFD;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // Two bytes cover the Latin letters: 0xE9 gives C3 A9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Three bytes are enough, as no table entry exceeds 16 bits: 0x80 maps to U+20AC and gives E2
    // 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

std::string Windows1252ToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) out += Windows1252ToUtf8(static_cast<unsigned char>(c));
  return out;
}
