// UTF-8 source text to the reader's 8-bit text (Windows-1252), and back for
// the tools' output.
#pragma once
#include <string>
#include <vector>

// Converts one line. On failure returns false and says why in `problem`
// (invalid UTF-8, a character with no Windows-1252 form, a control character).
// Tabs and carriage returns pass; a NUL or other control character does not.
bool Utf8ToWindows1252(const std::string& utf8, std::string& out, std::string& problem);

// Splits text into lines at '\n', dropping a '\r' before it and a UTF-8 byte
// order mark at the start. A final line end makes no extra empty line.
std::vector<std::string> SplitLines(const std::string& text);

// One Windows-1252 byte as UTF-8; the five bytes it leaves undefined become U+FFFD.
std::string Windows1252ToUtf8(unsigned char byte);
// A whole Windows-1252 text as UTF-8.
std::string Windows1252ToUtf8(const std::string& text);
