// The JSON writer.
#include "tools/tessaly/Json.h"

#include <cstdio>

// Code points of 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
static const uint16_t kHighBytes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Windows1252ToUtf8(unsigned char byte) {
  uint32_t code = byte;
  if (byte >= 0x80 && byte < 0xA0) code = kHighBytes[byte - 0x80] ? kHighBytes[byte - 0x80] : 0xFFFD;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

void JsonWriter::Separate() {
  if (needComma_) out_ += ',';
  needComma_ = true;
}

void JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  needComma_ = false;
}

void JsonWriter::EndObject() {
  out_ += '}';
  needComma_ = true;
}

void JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  needComma_ = false;
}

void JsonWriter::EndArray() {
  out_ += ']';
  needComma_ = true;
}

void JsonWriter::Key(const char* key) {
  Separate();
  out_ += '"';
  out_ += key;
  out_ += "\":";
  needComma_ = false;
}

void JsonWriter::String(const char* text) {
  Separate();
  out_ += '"';
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == '"' || *p == '\\') {
      out_ += '\\';
      out_ += static_cast<char>(*p);
    } else if (*p < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", *p);
      out_ += escape;
    } else {
      out_ += Windows1252ToUtf8(*p);
    }
  }
  out_ += '"';
}

void JsonWriter::Number(int64_t value) {
  Separate();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  out_ += "null";
}
