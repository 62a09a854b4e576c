// Owner-drawn choice buttons: the same look in every state.
#include "page/ButtonDraw.h"

#include "page/Controls.h"
#include "page/Fonts.h"

void DrawChoiceButton(int32_t controlId, Surface& surface, const PixelRect& itemRect) {
  if (controlId < ChoiceButtonIdBase) return;
  // The id comes from the system: only buttons of the current page are drawn.
  const int32_t index = controlId - ChoiceButtonIdBase;
  if (index >= ButtonCount) return;
  const ButtonRecord& button = Buttons[index];
  if (button.bitmap != 0) {
    surface.DrawBitmap(button.bitmap, 0, 0, button.width, button.height);
    return;
  }
  const FontHandle previous = surface.SelectFont(button.bold ? BoldFont : LightFont);
  surface.DrawTextRun(button.label, button.labelLength, itemRect, DrawCenter | DrawNoPrefix);
  surface.SelectFont(previous);
}
