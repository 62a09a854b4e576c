// Turning the display list into wrapped terminal lines.
#include "tools/tessaly/TerminalPage.h"

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "tools/bookc/Windows1252.h"

namespace {

const char* const BoldStart = "\033[1m";
// This code resets every terminal attribute, which is enough here because bold is the only one the
// wrapper turns on.
const char* const BoldEnd = "\033[0m";

// Words with their bold state, wrapped into lines.
struct Wrapper {
  int width = 80;
  bool useBold = false;
  // out holds finished lines, each with its newline; line is the one being filled. line also holds
  // escape codes and multi-byte characters, so its size is not its width, and column keeps count
  // instead.
  std::string out, line;
  int column = 0;
  bool lineBold = false;  // bold is on in the line being filled

  // The 1 is the space between words. At width 20 with column 15, a word of 4 fits exactly (15 + 1
  // + 4 = 20) and a word of 5 starts a new line. A word wider than the line is not split.
  void Word(const std::string& utf8, int columns, bool bold) {
    if (column > 0 && column + 1 + columns > width) Break();
    if (column > 0) {
      line += ' ';
      ++column;
    }
    // The code is written only when the state changes, and after the space, so it stands right
    // against the word.
    if (useBold && bold != lineBold) {
      line += bold ? BoldStart : BoldEnd;
      lineBold = bold;
    }
    line += utf8;
    column += columns;
  }
  void Text(const std::string& windows1252, bool bold) {
    std::string word;
    int columns = 0;
    for (char c : windows1252) {
      if (c == ' ') {
        if (columns > 0) Word(word, columns, bold);
        word.clear();
        columns = 0;
      } else {
        // Each input byte is one character and one column, though it may take several bytes in
        // UTF-8: an e with an acute accent is one column and two bytes.
        word += Windows1252ToUtf8(static_cast<unsigned char>(c));
        ++columns;
      }
    }
    if (columns > 0) Word(word, columns, bold);
  }
  // Bold is closed before the newline and marked as off, so a bold passage that wraps is opened
  // again by the next Word.
  void Break() {
    if (useBold && lineBold) line += BoldEnd;
    out += line + "\n";
    line.clear();
    column = 0;
    lineBold = false;
  }
  void EndLine() {
    if (column > 0) Break();
  }
  // Calling this twice leaves one blank line, and at the very start it adds none. Lines in out
  // have at least one character before the newline, so there are two characters to compare.
  void Blank() {
    EndLine();
    if (!out.empty() && out.compare(out.size() - 2, 2, "\n\n") != 0) out += "\n";
  }
};

}  // namespace

TerminalPage RenderTerminalPage(const HeadlessPlatform& platform, const std::vector<std::string>& subjects,
                                const std::vector<std::string>& sounds, int width, bool bold) {
  TerminalPage page;
  Wrapper w;
  w.width = width < 20 ? 20 : width;
  w.useBold = bold;
  for (const std::string& sound : sounds) {
    // Anything but "stop" must start with a five-character prefix, which is dropped here; substr
    // throws on a shorter string.
    w.Text(sound == "stop" ? "(the sound stops)" : "(sound: " + sound.substr(5) + ")", false);
    w.EndLine();
  }
  bool inBold = false;
  for (int16_t i = 0; i < DisplayCount; ++i) {
    const DisplayItem& item = DisplayList[i];
    switch (item.kind) {
      case Text: w.Text(item.text, inBold); break;
      case Heading: {
        w.Blank();
        std::string heading = item.text;
        w.Text(heading, true);
        w.EndLine();
        // The underline is cut to the line width: a heading of 30 characters at width 20 gets 20
        // signs. It goes straight to out, so EndLine must have run first. The blank line after it
        // absorbs a ParagraphBreak that follows.
        w.out +=
            std::string(static_cast<size_t>(heading.size() < static_cast<size_t>(w.width) ? heading.size() : w.width),
                        '=') +
            "\n\n";
        break;
      }
      case BoldOn: inBold = true; break;
      case BoldOff: inBold = false; break;
      case ParagraphBreak: w.Blank(); break;
      case LineBreak: w.EndLine(); break;
      case Tab: w.Text("   ", false); break;
      case Picture: {
        const int32_t index = HeadlessPlatform::PictureOf(item.value);
        const std::string subject = index >= 0 && index < static_cast<int32_t>(subjects.size()) ? subjects[index] : "";
        // The text before the picture is still in line; without this it would come out after the
        // picture.
        w.EndLine();
        w.out += "[picture: " + (subject.empty() ? std::to_string(item.value) : subject) + "]\n";
        break;
      }
      case Button:
      case AnswerBox: {
        const bool answer = item.kind == AnswerBox;
        const int16_t control =
            answer ? static_cast<int16_t>(CommandId::FirstAnswerBox + item.value) : Buttons[item.value].id;
        // The choice is stored before its mark is made, so the size is already its number: the
        // first one shows [1] and is choices[0].
        page.choices.push_back({control, answer});
        std::string label;
        const ControlHandle handle = answer ? AnswerBoxWindows[item.value] : ButtonWindows[item.value];
        // Control is not const, hence the cast. A handle with no control leaves a button's label
        // empty, but its number is still printed and stays in step with choices.
        const HeadlessControl* c = const_cast<HeadlessPlatform&>(platform).Control(handle);
        if (answer) {
          label = "type an answer";
        } else if (c != nullptr && c->type == "picture") {
          const int32_t p = c->picture;
          label = "picture: " + (p >= 0 && p < static_cast<int32_t>(subjects.size()) ? subjects[p] : std::to_string(p));
        } else if (c != nullptr) {
          label = Windows1252ToUtf8(c->label);
        }
        const std::string mark = "[" + std::to_string(page.choices.size()) + "]";
        w.Word(mark, static_cast<int>(mark.size()), true);
        w.Word(label, static_cast<int>(label.size()), inBold);
        break;
      }
      default: break;
    }
  }
  w.EndLine();
  page.text = w.out;
  return page;
}
