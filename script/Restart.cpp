// The restart-point table and its snapshots.
#include "script/Restart.h"

#include <cstring>

#include "book/BookData.h"
#include "book/Items.h"
#include "script/Position.h"

RestartPoint RestartPoints[Limits::RestartPointCount];
uint8_t RestartSnapshots[Limits::RestartPointCount][Limits::ItemStateSize];

bool IsRestartPoint(int32_t point) { return point >= 0 && point < Limits::RestartPointCount; }

void ResetRestartPoints() {
  for (int k = 0; k < Limits::RestartPointCount; ++k) {
    const bool inBook = k < TheBook->restartCount;
    RestartPoints[k].name = inBook ? TheBook->restartNames[k] : "";
    RestartPoints[k].saved = 0;
    RestartPoints[k].paragraph = inBook ? TheBook->restartParagraphs[k] : 1;
  }
  memset(RestartSnapshots, 0, sizeof RestartSnapshots);
}

void ClearRestartPoints() {
  for (RestartPoint& point : RestartPoints) point.saved = 0;
}

void SaveRestartPoint(int16_t point) {
  if (!IsRestartPoint(point)) return;
  RestartPoints[point].saved = 1;
  RestartPoints[point].paragraph = static_cast<int16_t>(CurrentPage - 1);
  ReadItemState(RestartSnapshots[point]);
}
