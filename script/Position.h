// What the markup reads and writes of the reader's position: the page being
// built, its Next and Prev links, and the sound setting. The shell's
// navigation moves the position; the state file loads and saves it.
#pragma once
#include <cstdint>

#include "platform/ResourceIds.h"

enum NavigationMode : int32_t { Follow = 0, Main = 1, Side = 2 };
enum LinkKind : int32_t { NoLink = 0, ParagraphLink = 1, ScreenLink = 2 };
struct PageLink {
  LinkKind kind;
  int16_t value;
};

struct PositionState {
  int16_t currentPage = FixedPage::Beginning;  // page number 1..713
  PageLink nextLink = {NoLink, 0};
  PageLink prevLink = {NoLink, 0};
  uint8_t soundEnabled = 0;  // the state image's sound byte, as stored; nonzero = sounds play
};
extern PositionState Position;

// The names the reader's code uses for the position.
inline int16_t& CurrentPage = Position.currentPage;
inline PageLink& NextLink = Position.nextLink;
inline PageLink& PrevLink = Position.prevLink;
inline uint8_t& SoundEnabled() { return Position.soundEnabled; }

void ResetPosition();  // the values at program start
void SetNextParagraph(int16_t paragraph);
void SetPrevParagraph(int16_t paragraph);
void ClearLinks();
