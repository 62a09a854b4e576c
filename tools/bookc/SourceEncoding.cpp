// Detecting UTF-16 and CR line ends, and turning them into UTF-8 with LF.
#include "tools/bookc/SourceEncoding.h"

#include <cstdint>

namespace {

// Rewrites the text of source files in place so that the parsers see UTF-8 with LF line ends.
// NormaliseEncoding looks for a byte order mark, falls back on a guess from where the zero bytes
// lie, converts, and then looks at the line ends. NormaliseEncodings does this for the whole book
// and must run before the tables are read.
enum class Utf16 { No, Little, Big };

// With no byte order mark, text in UTF-16 shows as a zero byte in most
// characters, always on the same side of each pair.
Utf16 GuessUtf16(const std::string& text) {
  // A sample of at most 2048 pairs decides.
  const size_t pairs = (text.size() < 4096 ? text.size() : 4096) / 2;
  if (pairs == 0) return Utf16::No;
  size_t zeroEven = 0, zeroOdd = 0;
  for (size_t i = 0; i < pairs; ++i) {
    if (text[2 * i] == '\0') ++zeroEven;
    if (text[2 * i + 1] == '\0') ++zeroOdd;
  }
  // Plain Latin text has its zero in the second byte when little-endian: 61 00 62 00 gives zeroOdd
  // 2 and zeroEven 0. Over half the pairs must show it, and the other side under a quarter as
  // many, so a block of zeros counts as neither.
  if (zeroOdd * 2 > pairs && zeroEven * 4 < zeroOdd) return Utf16::Little;
  if (zeroEven * 2 > pairs && zeroOdd * 4 < zeroEven) return Utf16::Big;
  return Utf16::No;
}

// Expects a code point up to 0x10FFFF with surrogates already replaced. U+00E9 becomes C3 A9.
void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A lone surrogate becomes U+FFFD, which the text checks then report.
std::string Utf16ToUtf8(const std::string& text, size_t start, bool little) {
  std::string out;
  auto unit = [&](size_t at) -> uint32_t {
    // Going through uint8_t stops bytes from 0x80 up being sign-extended where char is signed.
    const uint32_t a = static_cast<uint8_t>(text[at]), b = static_cast<uint8_t>(text[at + 1]);
    return little ? (a | b << 8) : (a << 8 | b);
  };
  // An odd byte at the end is dropped.
  for (size_t at = start; at + 1 < text.size(); at += 2) {
    uint32_t cp = unit(at);
    if (cp >= 0xD800 && cp <= 0xDBFF && at + 3 < text.size()) {
      const uint32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
        // step below skips the second half.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    AppendUtf8(cp, out);
  }
  return out;
}

}  // namespace

void NormaliseEncoding(SourceFile& file, FaultList& faults) {
  if (!file.present) return;
  std::string& text = file.text;
  const bool littleMark = text.compare(0, 2, "\xFF\xFE") == 0;
  const bool bigMark = text.compare(0, 2, "\xFE\xFF") == 0;
  // A mark settles the matter, so the guess is made only without one.
  const Utf16 guess = littleMark || bigMark ? Utf16::No : GuessUtf16(text);
  if (littleMark || bigMark || guess != Utf16::No) {
    const bool little = littleMark || guess == Utf16::Little;
    AddFault(faults, file.name, 1,
             std::string("the file is in UTF-16 (") + (little ? "little" : "big") + "-endian, " +
                 (littleMark || bigMark ? "with" : "without") + " a byte order mark); save it as UTF-8");
    text = Utf16ToUtf8(text, littleMark || bigMark ? 2 : 0, little);
  }
  // Counted after the conversion, because in UTF-16 a zero byte parts CR from LF and each CR would
  // look alone.
  size_t loneCr = 0, lf = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++lf;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++loneCr;
  }
  // A few stray CRs in a file with LF line ends are left as they are.
  if (loneCr > lf) {
    AddFault(faults, file.name, 1, "the file's lines end in CR alone; save it with LF or CR LF line ends");
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    }
  }
}

void NormaliseEncodings(BookSource& source, FaultList& faults) {
  for (SourceFile* file : {&source.ini, &source.items, &source.pictures, &source.sounds, &source.restarts}) {
    NormaliseEncoding(*file, faults);
  }
  for (SourceFile& file : source.texts) NormaliseEncoding(file, faults);
}
