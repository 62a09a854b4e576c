// The pieces a page's marked-up text is made of, for the readers that read
// a page without running it (the compiler's checks and the author tools):
// runs of text, commands from '<' to '>', block braces, and markup out of
// place. One walk, so that every static reader cuts a page the same way.
#pragma once
#include <cstdint>

enum class PieceKind : uint8_t {
  Text,        // [start, end): no markup character in it
  Command,     // '<' at start, its '>' at end
  BlockOpen,   // '{' at start
  BlockClose,  // '}' at start
  StrayClose,  // a '>' outside a command, at start
  Unclosed,    // a '<' at start that another markup character (at end) or the text's end cuts off
};

struct MarkupPiece {
  PieceKind kind = PieceKind::Text;
  int32_t start = 0;
  int32_t end = 0;  // one past a single character's piece
};

struct MarkupWalk {
  const char* text = nullptr;
  int32_t length = 0;
  int32_t position = 0;  // where the next piece starts
};

inline MarkupWalk StartMarkupWalk(const char* text, int32_t length) { return MarkupWalk{text, length, 0}; }

// The next piece, false at the text's end. A command's piece ends at its
// '>'; the walk goes on after it, or from `walk.position` when the caller
// moves it on (a command that it reads as running further).
bool NextMarkupPiece(MarkupWalk& walk, MarkupPiece& piece);
