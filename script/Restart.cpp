// The restart-point table and its snapshots.
#include "script/Restart.h"

#include "book/BookData.h"
#include "book/Items.h"
#include "script/Position.h"

// Keeps a paragraph and an item snapshot per point; ResolveChoice reads both back for a 'u'
// choice. ResetRestartPoints reads TheBook, so the book must be set first.
RestartState RestartTable;

bool IsRestartPoint(int32_t point) { return point >= 0 && point < Limits::RestartPointCount; }

void ResetRestartPoints() {
  RestartTable = RestartState{};
  for (int k = 0; k < Limits::RestartPointCount && k < TheBook->restartCount; ++k) {
    RestartPoints[k].name = TheBook->restartNames[k];
    RestartPoints[k].paragraph = TheBook->restartParagraphs[k];
  }
}

void ClearRestartPoints() {
  for (RestartPoint& point : RestartPoints) point.saved = 0;
}

void SaveRestartPoint(int16_t point) {
  if (!IsRestartPoint(point)) return;
  RestartPoints[point].saved = 1;
  // Zero-based, as GoToParagraph expects: page 12 is stored as 11.
  RestartPoints[point].paragraph = static_cast<int16_t>(CurrentPage - 1);
  ReadItemState(RestartSnapshots[point]);
}
