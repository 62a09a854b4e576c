// The walk over a page's pieces (see MarkupPieces.h).
#include "script/MarkupPieces.h"

#include "platform/TextScan.h"

static int32_t NextMarkupCharacter(const MarkupWalk& walk, int32_t from) {
  while (from < walk.length && !TextScan::IsMarkup(walk.text[from])) ++from;
  return from;
}

bool NextMarkupPiece(MarkupWalk& walk, MarkupPiece& piece) {
  const int32_t at = walk.position;
  if (at >= walk.length) return false;
  switch (walk.text[at]) {
    case '<': {
      // A command runs to the first '>'; any other markup character first cuts it off.
      const int32_t end = NextMarkupCharacter(walk, at + 1);
      const bool closed = end < walk.length && walk.text[end] == '>';
      piece = MarkupPiece{closed ? PieceKind::Command : PieceKind::Unclosed, at, end};
      walk.position = closed ? end + 1 : end;  // the character that cut it is a piece of its own
      return true;
    }
    case '>': piece = MarkupPiece{PieceKind::StrayClose, at, at + 1}; break;
    case '{': piece = MarkupPiece{PieceKind::BlockOpen, at, at + 1}; break;
    case '}': piece = MarkupPiece{PieceKind::BlockClose, at, at + 1}; break;
    default: piece = MarkupPiece{PieceKind::Text, at, NextMarkupCharacter(walk, at)}; break;
  }
  walk.position = piece.end;
  return true;
}
