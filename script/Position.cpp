// The reader's position and the links the markup sets.
#include "script/Position.h"

PositionState Position;

void ResetPosition() { Position = PositionState{}; }
void SetNextParagraph(int16_t paragraph) { NextLink = {ParagraphLink, paragraph}; }
void SetPrevParagraph(int16_t paragraph) { PrevLink = {ParagraphLink, paragraph}; }
void ClearLinks() { NextLink = PrevLink = {NoLink, 0}; }
