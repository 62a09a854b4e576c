// A small JSON writer for the tool's output. Text from the book is
// Windows-1252 and is written as UTF-8.
#pragma once
#include <cstdint>
#include <string>

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(const char* key);
  void String(const char* windows1252);
  void Number(int64_t value);
  void Bool(bool value);
  void Null();
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool needComma_ = false;
};
