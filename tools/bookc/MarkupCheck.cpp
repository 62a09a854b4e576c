// The markup checker: a pass over the assembled page text that follows the
// reader's tokenizer: commands, blocks, headings and the word buffer.
#include "tools/bookc/MarkupCheck.h"

#include <algorithm>
#include <cstdint>

#include "script/Grammar.h"
#include "script/MarkupPieces.h"
#include "tools/bookc/CommandArguments.h"

namespace {

// The reader's word buffer outside headings: text gathers, spaces included,
// until a command starts or a space comes after more than 150 characters;
// the buffer reaches its limit when a long word follows, or when the space
// after a word of 299 characters is stored. After a block the buffer holds
// the block's text, or, when the block was passed over, what it held before:
// each length that may be is followed, and a word is reported once.
struct WordBufferCheck {
  struct Fill {
    int length;
    bool reported;
    bool operator==(const Fill& other) const { return length == other.length && reported == other.reported; }
  };
  std::vector<Fill> fills{{0, false}};
  std::vector<Fill> beforeBlock{{0, false}};

  void Empty() { fills.assign(1, Fill{0, false}); }
  void OpenBlock() { beforeBlock = fills; }
  void CloseBlock() {
    for (const Fill& fill : beforeBlock) {
      if (std::find(fills.begin(), fills.end(), fill) == fills.end()) fills.push_back(fill);
    }
  }
  // Text a command writes into the buffer: no space in it ends the run.
  // False when it first makes the buffer reach its limit.
  bool Write(size_t count) {
    bool fits = true;
    for (Fill& fill : fills) {
      const size_t length = static_cast<size_t>(fill.length) + count;
      fill.length =
          length < static_cast<size_t>(Limits::WordBufferChars) ? static_cast<int>(length) : Limits::WordBufferChars;
      if (fill.length >= Limits::WordBufferChars && !fill.reported) fits = false;
    }
    for (Fill& fill : fills) {
      if (!fits || fill.length >= Limits::WordBufferChars) fill.reported = true;
    }
    return fits;
  }
  // False when this character first makes the buffer reach its limit.
  bool Store(char c) {
    bool fits = true;
    for (Fill& fill : fills) {
      if (fill.length < Limits::WordBufferChars) ++fill.length;
      if (fill.length >= Limits::WordBufferChars && !fill.reported) {
        fill.reported = true;
        fits = false;
      }
    }
    for (Fill& fill : fills) {
      if (!fits) fill.reported = true;  // one fault for the word, whichever way the blocks went
      if (c == ' ' && fill.length > Limits::WordFlushChars) fill = Fill{0, false};
    }
    return fits;
  }
};

// A condition cut short by a '>' meant as "greater than": its parentheses
// are still open and the text after the '>' closes them before another '>'.
// The index of that later '>', or npos.
size_t StrayGreaterThan(const std::string& text, size_t close, const std::string& command) {
  if (command.empty() || (command[0] != 'O' && command[0] != 'o')) return std::string::npos;
  int open = 0;
  for (char c : command) open += c == '(' ? 1 : c == ')' ? -1 : 0;
  if (open <= 0) return std::string::npos;
  const size_t next = text.find_first_of("<>{}", close + 1);
  if (next == std::string::npos || text[next] != '>') return std::string::npos;
  const std::string between = text.substr(close + 1, next - close - 1);
  return between.find(')') != std::string::npos ? next : std::string::npos;
}

// A restart returns to the paragraph restart.tsv gives the point, which
// must be the page that saves it.
void CheckSavedPoint(const BookModel& model, const PageSource& page, const std::string& file, int line,
                     const std::string& command, FaultList& faults) {
  const CommandReading reading = ReadCommand(command.data(), static_cast<int16_t>(command.size()));
  if (reading.item < 0 || static_cast<size_t>(reading.item) >= model.restarts.size()) return;
  const RestartSource& point = model.restarts[static_cast<size_t>(reading.item)];
  int paragraph = -1;  // the page's number: where it stands in the model
  for (size_t p = 0; p < model.pages.size(); ++p) {
    if (&model.pages[p] == &page) paragraph = static_cast<int>(p);
  }
  if (!point.valid || paragraph < 0 || point.paragraph == paragraph) return;
  AddFault(faults, file, line,
           "<s>: paragraph " + std::to_string(paragraph) + " saves restart point " + std::to_string(reading.item) +
               ", but restart.tsv line " + std::to_string(point.line) + " gives the point paragraph " +
               std::to_string(point.paragraph) + ": a restart would land there");
}

// The most characters a command adds to the reader's word buffer: a restart
// choice its point's name and a space; in a heading, <a> a space and <l> the
// item's longest state name or number. A picture cannot stand in a heading.
size_t CommandWrites(const BookModel& model, const std::string& command, bool inHeading, std::string& problem) {
  const char letter = command.empty() ? '\0' : command[0];
  const CommandReading reading = ReadCommand(command.data(), static_cast<int16_t>(command.size()));
  if (letter == 'u') {
    const int64_t point = reading.item;
    if (point < 0 || static_cast<size_t>(point) >= model.restarts.size()) return 0;
    return model.restarts[static_cast<size_t>(point)].name.size() + 1;
  }
  if (!inHeading) return 0;
  if (letter == 'a') return 1;
  if (letter != 'l') return 0;
  const int64_t index = reading.item;
  if (index < 0 || static_cast<size_t>(index) >= model.items.size()) return 0;
  const ItemSource& item = model.items[static_cast<size_t>(index)];
  if (item.kind == Number) return 7;  // " -32768"
  if (item.kind == PictureList) {
    problem = "<l>: item " + std::to_string(index) + " shows a picture, which a heading cannot hold";
    return 0;
  }
  size_t longest = 0;
  for (const std::string& state : item.states) longest = state.size() > longest ? state.size() : longest;
  return longest;
}

// One page's check: the state the reader's pass carries from piece to piece.
struct PageCheck {
  const BookModel& model;
  const PageSource& page;
  FaultList& faults;
  std::string text;        // the text as the reader assembles it,
  std::vector<int> lines;  // with the source line of each character
  bool inBlock = false, awaitingBlock = false;
  int blockLine = 0, conditionalLine = 0;
  char conditional = 0;
  // A heading gathers all text from <H> to <J> in the reader's word buffer.
  bool inHeading = false;
  int headingLine = 0;
  size_t headingText = 0;
  bool betweenWords = true;  // the reader drops spaces after a command or a '}'
  WordBufferCheck wordBuffer;
  // A '<' still open at the page's end: reported after the heading that is still open.
  size_t unclosedAtEnd = std::string::npos;

  PageCheck(const BookModel& m, const PageSource& p, FaultList& f) : model(m), page(p), faults(f) {
    for (size_t i = 0; i < page.words.size(); ++i) {
      text += page.words[i];
      text += ' ';
      lines.insert(lines.end(), page.words[i].size() + 1, page.wordLines[i]);
    }
  }

  void Fault(int line, const std::string& message) { AddFault(faults, page.file, line, message); }

  void AddHeadingText(size_t count) {
    const size_t before = headingText;
    headingText += count;
    const size_t limit = static_cast<size_t>(Limits::WordBufferChars);
    if (before < limit && headingText >= limit) {
      Fault(headingLine,
            "heading text reaches " + std::to_string(limit) + " characters; the limit is " + std::to_string(limit - 1));
    }
  }

  void WordBufferFault(int line) {
    Fault(line, "the reader's word buffer reaches " + std::to_string(Limits::WordBufferChars) +
                    " characters here (a word, the space after it and any text gathered before it); it holds " +
                    std::to_string(Limits::WordBufferChars - 1));
  }

  void BlockExpected() {
    if (!awaitingBlock) return;
    Fault(conditionalLine, "<" + std::string(1, conditional) + "> must be followed by a block in braces { }");
    awaitingBlock = false;
  }

  // Text, and the spaces and skip count between a conditional command and its block.
  void TextCharacter(size_t i) {
    const char c = text[i];
    if (c != ' ' && !(c >= '0' && c <= '9')) BlockExpected();
    if (c == ' ' && betweenWords) return;
    if (awaitingBlock) return;  // spaces and the skip count before a block are not text
    betweenWords = false;
    if (inHeading) AddHeadingText(1);
    if (!inHeading && !wordBuffer.Store(c)) WordBufferFault(lines[i]);
  }

  void Heading(const std::string& command, int line) {
    if (command == "H") {
      if (inHeading)
        Fault(line, "<H> inside a heading: the heading from line " + std::to_string(headingLine) + " has no <J>");
      inHeading = true;
      headingLine = line;
      headingText = 0;
    } else if (command == "J") {
      if (!inHeading) Fault(line, "<J> without <H>");
      inHeading = false;
      wordBuffer.Empty();
    }
  }

  // A command, from its '<' at `start` to its '>' at `close`.
  void Command(MarkupWalk& walk, size_t start, size_t close) {
    betweenWords = true;
    const int line = lines[start];
    std::string command = text.substr(start + 1, close - start - 1);
    const size_t stray = StrayGreaterThan(text, close, command);
    if (stray != std::string::npos) {
      // One fault for what reads as four: the rest of the test up to its ')' is part of the command.
      Fault(line, "<" + std::string(1, command[0]) +
                      ">: '>' ends the command, so the test stops there; to compare, write x for greater than and "
                      "y for less than, as in (%4 x 2)");
      walk.position = static_cast<int32_t>(stray + 1);
      command = text.substr(start + 1, stray - start - 1);
    }
    if (command.size() >= static_cast<size_t>(Limits::CommandBufferChars)) {
      Fault(line, "command has " + std::to_string(command.size()) + " characters; the limit is " +
                      std::to_string(Limits::CommandBufferChars - 1));
    }
    Heading(command, line);
    if (stray == std::string::npos) CheckCommandArguments(model, page.file, line, command, faults);
    if (!command.empty() && command[0] == 's') CheckSavedPoint(model, page, page.file, line, command, faults);
    std::string problem;
    const size_t written = CommandWrites(model, command, inHeading, problem);
    if (!problem.empty()) Fault(line, problem);
    if (inHeading) {
      AddHeadingText(written);
    } else if (written > 0 && !wordBuffer.Write(written)) {
      WordBufferFault(line);
    }
    if (!command.empty() && IsConditionalLetter(command[0])) {
      awaitingBlock = true;
      conditional = command[0];
      conditionalLine = line;
    }
  }

  void Piece(MarkupWalk& walk, const MarkupPiece& piece) {
    const size_t at = static_cast<size_t>(piece.start);
    switch (piece.kind) {
      case PieceKind::Text:
        for (size_t i = at; i < static_cast<size_t>(piece.end); ++i) TextCharacter(i);
        break;
      case PieceKind::Command:
      case PieceKind::Unclosed:
        BlockExpected();
        if (!inHeading) wordBuffer.Empty();
        if (piece.kind == PieceKind::Command) {
          Command(walk, at, static_cast<size_t>(piece.end));
        } else if (piece.end < walk.length) {
          Fault(lines[at], "'<' is not closed by '>'");
        } else {
          unclosedAtEnd = at;
        }
        break;
      case PieceKind::StrayClose:
        BlockExpected();
        Fault(lines[at], "'>' outside a command");
        break;
      case PieceKind::BlockOpen:
        if (!awaitingBlock) {
          Fault(lines[at], "'{' must follow a conditional command (O, o, E or u)");
        } else if (inBlock) {
          Fault(lines[at], "a block inside a block: blocks do not nest");
        }
        awaitingBlock = false;
        if (!inBlock) blockLine = lines[at];
        inBlock = true;
        wordBuffer.OpenBlock();
        break;
      case PieceKind::BlockClose:
        BlockExpected();
        if (!inBlock) Fault(lines[at], "'}' without '{'");
        inBlock = false;
        wordBuffer.CloseBlock();
        betweenWords = true;
        break;
    }
  }

  void Run() {
    MarkupWalk walk = StartMarkupWalk(text.data(), static_cast<int32_t>(text.size()));
    for (MarkupPiece piece; NextMarkupPiece(walk, piece);) Piece(walk, piece);
    if (inHeading) Fault(headingLine, "<H> without <J>: the heading runs to the end of the page");
    if (unclosedAtEnd != std::string::npos) Fault(lines[unclosedAtEnd], "'<' is not closed by '>'");
    BlockExpected();
    if (inBlock) Fault(blockLine, "'{' is not closed by '}'");
  }
};

}  // namespace

void CheckPageMarkup(const BookModel& model, const PageSource& page, FaultList& faults) {
  PageCheck check(model, page, faults);
  check.Run();
}
