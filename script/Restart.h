// Restart points: nine snapshots of the item state that the Restart page can restore.
#pragma once
#include <cstdint>
#include "book/Limits.h"

struct RestartPoint {
  const char* name;   // shown after a restart choice's button
  uint8_t saved;
  int16_t paragraph;  // the page that saved it
};

extern RestartPoint RestartPoints[Limits::RestartPointCount];
extern uint8_t RestartSnapshots[Limits::RestartPointCount][Limits::ItemStateSize];

bool IsRestartPoint(int32_t point);
void ResetRestartPoints();  // unsaved, initial paragraphs and names, zero snapshots
void ClearRestartPoints();  // unsaved; paragraphs and snapshots stay
void SaveRestartPoint(int16_t point);
