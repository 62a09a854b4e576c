// Drawing the owner-drawn choice buttons (WM_DRAWITEM of the main window).
#pragma once
#include <cstdint>
#include "platform/Surface.h"

// `surface` is the item's device context and `itemRect` its rectangle. A
// picture button copies its bitmap to (0, 0); a text button draws its label
// centred at the top in the font it was created with. Ids below
// CommandId::FirstChoice, and ids of buttons the page does not have, draw
// nothing. The caller then passes the message on to default processing.
void DrawChoiceButton(int32_t controlId, Surface& surface, const PixelRect& itemRect);
