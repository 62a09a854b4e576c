// A built page as terminal text: the display list wrapped to a width,
// headings set apart, bold as the terminal shows it, pictures and sounds as
// lines, and the page's choices numbered in the order they stand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "headless/HeadlessPlatform.h"

struct TerminalChoice {
  int16_t control;  // the button's command id, or 4000 + answer box
  bool answer;      // an answer box: the reader types
};

struct TerminalPage {
  std::string text;                     // UTF-8, lines of at most `width` columns
  std::vector<TerminalChoice> choices;  // [1] is choices[0]
};

// `subjects` are the pictures' subjects by index (UTF-8); `sounds` the
// sounds the build started; `bold` uses the terminal's bold.
TerminalPage RenderTerminalPage(const HeadlessPlatform& platform, const std::vector<std::string>& subjects,
                                const std::vector<std::string>& sounds, int width, bool bold);
