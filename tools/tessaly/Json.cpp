// The JSON writer.
#include "tools/tessaly/Json.h"

#include <cstdio>

#include "tools/bookc/Windows1252.h"

// Builds a JSON document in one growing string, with a single flag that says whether a comma is
// due before the next thing written. Separate writes that comma and sets the flag again. An
// opening bracket or a key clears it, and a closing bracket sets it. Callers must balance the
// brackets and write a key before each value in an object, because nothing here checks that.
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

// The key is copied without escaping or conversion, so it must be plain ASCII with no quotes or
// backslashes.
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
  // Bytes are read as unsigned, so that those from 0x80 up do not turn negative and pass the
  // control-character test below.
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
