// Creating answer boxes, text buttons and picture buttons while a page is
// built. Controls start at a provisional place; the layout moves them.
#include "page/Controls.h"

#include <cstdio>
#include <cstring>

#include "book/LayoutNumbers.h"
#include "book/Media.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"

using namespace LayoutNumbers;

// Builds the page's answer boxes and buttons, giving each a record, a window and a display list
// entry that share one table index. An add first checks for room in its table and in the display
// list, then works out the size, fills the record, creates the window through Host() and appends
// the entry. The layout later reads the size through that index and moves the window to its final
// place. The tables own the windows and button bitmaps until DestroyPageControls releases them.
ControlsState Controls;

// Assigning a fresh value also zeroes the arrays, and the references in the header stay bound to
// the same object.
void ResetControls() { Controls = ControlsState{}; }

// LineTop serves as a running offset here: each add moves it down by the control's height plus
// ControlStep, so new controls stack up. LayOutPage sets it afresh before placing anything.
void ProvisionalPosition(int32_t* x, int32_t* y) {
  *x = ClientRect.left;
  *y = ClientRect.top + LineTop;
}

int16_t AddAnswerBox(int16_t limit) {
  if (AnswerBoxCount >= Limits::ControlTableSize) return 0;
  // Checked before the window exists, because AppendControl below silently adds nothing when the
  // list is full.
  if (DisplayListFull()) return 0;
  const int16_t index = AnswerBoxCount;
  int32_t width = AnswerBoxCharWidths * limit * AverageCharWidth + AnswerBoxBorder;
  const int32_t clientWidth = ClientRect.right - ClientRect.left;
  if (width > clientWidth) width = clientWidth;
  const int32_t height = static_cast<int32_t>(AnswerBoxLines * DefaultLineHeight);
  int32_t x, y;
  ProvisionalPosition(&x, &y);
  AnswerBoxRecord& box = AnswerBoxes[index];
  box.width = static_cast<int16_t>(width);
  box.height = static_cast<int16_t>(height);
  // The record must match the place given to the window, since PlaceControl moves a control only
  // when its new place differs from the recorded one.
  box.placedX = x;
  box.placedY = static_cast<int16_t>(y);
  box.limit = limit;
  const int16_t id = static_cast<int16_t>(AnswerBoxIdBase + index);
  AnswerBoxWindows[index] = Host().CreateAnswerBox(id, x, y, width, height, limit);
  LineTop += height + ControlStep;
  // A failed box keeps its record and entry with a zero handle; the layout still reserves its
  // space but skips the window calls.
  if (AnswerBoxWindows[index] == 0) Host().ErrorBox("Null Edit Box", "Bad Edit Box");
  AppendControl(AnswerBox, index);
  AnswerBoxCount = static_cast<int16_t>(index + 1);
  return id;
}

int16_t AddButton(const char* label, int16_t id) {
  if (ButtonCount >= Limits::ControlTableSize) return 0;
  if (DisplayListFull()) return 0;
  const int16_t index = ButtonCount;
  ButtonRecord& button = Buttons[index];
  size_t length = strlen(label);
  // Leaves one byte for the NUL; a longer label is cut, and the cut text is what gets measured and
  // shown.
  if (length > Limits::ButtonLabelSize - 1) length = Limits::ButtonLabelSize - 1;
  // Ids below the choice range get the bold font whatever ComposeBold says, while button.bold
  // records ComposeBold alone.
  const FontHandle font = (ComposeBold || id < ChoiceButtonIdBase) ? BoldFont : LightFont;
  memcpy(button.label, label, length);
  button.label[length] = '\0';
  const int32_t len = static_cast<int32_t>(length);
  const TextSize size = Host().MeasureLabel(font, button.label, len);
  // The wider of the measured text and a minimum per character counts: a 3-character label gets at
  // least 3 * ButtonMinCharWidth, plus the padding.
  const int32_t width = (size.cx > ButtonMinCharWidth * len ? size.cx : ButtonMinCharWidth * len) + ButtonPaddingX;
  const int32_t height = size.cy + ButtonPaddingY;
  int32_t x, y;
  ProvisionalPosition(&x, &y);
  button.width = static_cast<int16_t>(width);
  button.height = static_cast<int16_t>(height);
  button.placedX = x;
  button.placedY = static_cast<int16_t>(y);
  button.labelLength = static_cast<int16_t>(len);
  button.id = id;
  button.bold = ComposeBold ? 1 : 0;
  button.bitmap = 0;
  button.resourceId = 0;
  ButtonWindows[index] = Host().CreateTextButton(button.label, id, x, y, width, height);
  LineTop += height + ControlStep;
  if (ButtonWindows[index] == 0) {
    char caption[32];
    snprintf(caption, sizeof caption, " Error %x", static_cast<unsigned>(Host().LastErrorCode()));
    Host().ErrorBox("Could not create button", caption);
    Host().PostClose();
  }
  AppendControl(Button, index);
  ButtonCount = static_cast<int16_t>(index + 1);
  return id;
}

int16_t AddPictureButton(int32_t picture, int16_t id) {
  if (ButtonCount >= Limits::ControlTableSize) return 0;
  if (DisplayListFull()) return 0;
  const int16_t index = ButtonCount;
  ButtonRecord& button = Buttons[index];
  button.resourceId = PictureResourceId(picture);
  button.bitmap = Host().LoadBitmapResource(button.resourceId);
  int32_t width = 0, height = 0;
  // The handle can be nonzero here when only the size query failed; it stays in the record and is
  // deleted with the page.
  if (button.bitmap == 0 || !Host().BitmapSize(button.bitmap, &width, &height)) {
    // Unreadable bitmap: a full-width strip one line high keeps the page usable.
    width = RightLimit - ClientRect.left;
    height = DefaultLineHeight;
  }
  int32_t x, y;
  ProvisionalPosition(&x, &y);
  button.width = static_cast<int16_t>(width);
  button.height = static_cast<int16_t>(height);
  button.placedX = x;
  button.placedY = static_cast<int16_t>(y);
  button.labelLength = 0;
  button.id = id;
  button.label[0] = '\0';
  button.bold = ComposeBold ? 1 : 0;
  ButtonWindows[index] = Host().CreatePictureButton(id, x, y, width, height);
  LineTop += height + ControlStep;
  AppendControl(Button, index);
  ButtonCount = static_cast<int16_t>(index + 1);
  return id;
}

// The id minus ChoiceButtonIdBase is the button's table index: with two buttons in the table, the
// next gets base + 2. Buttons added under other ids take up an index too.
int16_t AddChoiceButton(const char* label) {
  return AddButton(label, static_cast<int16_t>(ChoiceButtonIdBase + ButtonCount));
}

int16_t AddChoicePictureButton(int32_t picture) {
  return AddPictureButton(picture, static_cast<int16_t>(ChoiceButtonIdBase + ButtonCount));
}

void DestroyPageControls() {
  for (int16_t i = 0; i < ButtonCount; ++i) {
    if (ButtonWindows[i] != 0) Host().DestroyControl(ButtonWindows[i]);
    ButtonWindows[i] = 0;
    // Runs after the button's window is gone, so no live button still refers to the bitmap.
    // Clearing the handles keeps a second call from releasing them again.
    if (Buttons[i].bitmap != 0) Host().DeleteBitmap(Buttons[i].bitmap);
    Buttons[i].bitmap = 0;
  }
  for (int16_t i = 0; i < AnswerBoxCount; ++i) {
    if (AnswerBoxWindows[i] != 0) Host().DestroyControl(AnswerBoxWindows[i]);
    AnswerBoxWindows[i] = 0;
  }
  // With both counts at 0, LayOutItem skips any control entry still in the display list, as its
  // index is no longer below the count.
  ButtonCount = 0;
  AnswerBoxCount = 0;
}
