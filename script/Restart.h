// Restart points: nine snapshots of the item state that the Restart page can restore.
#pragma once
#include <cstdint>
#include "book/Limits.h"

struct RestartPoint {
  const char* name = "";  // shown after a restart choice's button
  uint8_t saved = 0;
  int16_t paragraph = 1;  // the page that saved it
};

// Points that the book does not name keep these values.
struct RestartState {
  RestartPoint points[Limits::RestartPointCount];
  uint8_t snapshots[Limits::RestartPointCount][Limits::ItemStateSize];
};
extern RestartState RestartTable;

inline RestartPoint (&RestartPoints)[Limits::RestartPointCount] = RestartTable.points;
inline uint8_t (&RestartSnapshots)[Limits::RestartPointCount][Limits::ItemStateSize] = RestartTable.snapshots;

bool IsRestartPoint(int32_t point);
void ResetRestartPoints();  // unsaved, initial paragraphs and names, zero snapshots
void ClearRestartPoints();  // unsaved; paragraphs and snapshots stay
void SaveRestartPoint(int16_t point);
