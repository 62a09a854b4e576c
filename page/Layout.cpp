// Breaking the display list into lines. Full lines of text at the left
// margin are drawn at once; everything else waits in the pending line until
// its line ends, when its width and height are known and it can be aligned.
#include "page/Layout.h"

#include <cstring>

#include "book/LayoutNumbers.h"
#include "page/Controls.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "platform/Platform.h"

LayoutState PageLayout;

namespace {

enum LineEnd { EndWithGap, EndPlain, EndParagraph };

void EndLine(Surface& surface, LineEnd end) {
  if (PendingCount > 0) FlushLine(surface);
  switch (end) {
    case EndWithGap: LineTop += LineHeight + LayoutNumbers::LineGap; break;
    case EndPlain: LineTop += LineHeight; break;
    case EndParagraph: LineTop += LayoutNumbers::ParagraphLines * LineHeight; break;
  }
  LineHeight = DefaultLineHeight;
  PenX = LeftMargin;
}

// A line that would need more pending entries than there are wraps early,
// exactly as text that does not fit.
void MakeRoom(Surface& surface) {
  if (PendingCount >= Limits::PendingLineSize) EndLine(surface, EndWithGap);
}

void AppendPending(DisplayKind kind, int32_t value, int32_t width, const char* text) {
  PendingLine[PendingCount] = {kind, value, width, text};
  ++PendingCount;
}

bool PendingTakes(int32_t length) {
  return PendingCount < Limits::PendingLineSize && LineTextPoolUsed + length + 1 <= Limits::LineTextPoolSize;
}

void AppendPendingText(int32_t length, int32_t width) {
  char* copy = LineTextPool + LineTextPoolUsed;
  memcpy(copy, LineBuffer, static_cast<size_t>(length));
  copy[length] = '\0';
  LineTextPoolUsed = static_cast<int16_t>(LineTextPoolUsed + length + 1);
  AppendPending(Text, length, width, copy);
}

uint32_t AlignmentFormat() {
  if (Alignment == AlignCenter) return DrawCenter;
  if (Alignment == AlignRight) return DrawRight;
  return DrawLeft;
}

int32_t Larger(int32_t a, int32_t b) { return a > b ? a : b; }

// Not even the first word fits on an empty line: cut it after as many
// characters as fit, and at least one, so that the layout always moves on.
int32_t CutOverlongWord(const char* text, int32_t* width, Surface& surface) {
  const int32_t available = *width;
  int32_t count = 0;
  TextSize fitted = {0, 0};
  while (text[count] != '\0' && count < Limits::LineBufferSize - 1) {
    LineBuffer[count] = text[count];
    const TextSize size = surface.MeasureText(LineBuffer, count + 1);
    if (count > 0 && size.cx >= available) break;
    fitted = size;
    ++count;
  }
  LineBuffer[count] = '\0';
  LineHeight = Larger(LineHeight, fitted.cy);
  *width = fitted.cx;
  return count;
}

// A piece that must wait in an empty pending line but is longer than the line
// text pool: keep what the pool holds, up to its last space if it has one.
int32_t ShortenToPool(int32_t count, int32_t* width, Surface& surface) {
  int32_t kept = Limits::LineTextPoolSize - 1;
  if (count <= kept) return count;
  for (int32_t i = kept - 1; i > 0; --i) {
    if (LineBuffer[i] == ' ') {
      kept = i + 1;
      break;
    }
  }
  *width = surface.MeasureText(LineBuffer, kept).cx;
  return kept;
}

void LayOutText(const char* text, Surface& surface) {
  int32_t remaining = static_cast<int32_t>(strlen(text));
  while (remaining > 0) {
    int32_t width = RightLimit - PenX;
    int32_t count = FitLine(LineBuffer, text, &LineHeight, &width, surface, TextFont());
    if (count == 0) {
      if (PendingCount > 0 || PenX != LeftMargin) {
        EndLine(surface, EndWithGap);
        continue;
      }
      count = CutOverlongWord(text, &width, surface);
    }
    bool fullLine = PenX == LeftMargin && count < remaining;
    if (!fullLine && !PendingTakes(count)) {
      if (PendingCount > 0) {
        EndLine(surface, EndWithGap);
        continue;
      }
      count = ShortenToPool(count, &width, surface);
      fullLine = PenX == LeftMargin && count < remaining;
    }
    if (fullLine) {
      surface.SelectFont(TextFont());
      const PixelRect rect = {PenX, LineTop, RightLimit, LineTop + LineHeight};
      surface.DrawTextRun(LineBuffer, count, rect, AlignmentFormat() | DrawSingleLine | DrawVCenter | DrawNoPrefix);
    } else {
      AppendPendingText(count, width);
    }
    text += count;
    remaining -= count;
    if (remaining == 0) {
      PenX += width;
    } else {
      EndLine(surface, EndWithGap);
    }
  }
}

void LayOutBold(DisplayKind kind, int32_t on, Surface& surface) {
  LayoutBold = on;
  MakeRoom(surface);
  if (PendingCount > 0) {
    AppendPending(kind, 0, 0, nullptr);
  } else {
    LineBold = on;
  }
}

void LayOutTab(Surface& surface) {
  if (TabWidth <= 0) return;  // no tab stops to go to
  MakeRoom(surface);
  const int32_t advance = TabWidth - PenX % TabWidth;
  if (PenX + advance >= RightLimit) return;
  PenX += advance;
  AppendPending(Tab, 0, advance, nullptr);
}

void LayOutHeading(const char* text, const PixelRect& client, Surface& surface) {
  const FontHandle previous = surface.SelectFont(BoldFont);
  int32_t width = RightLimit;  // counted from the window's left edge
  const int32_t count = FitLine(LineBuffer, text, &LineHeight, &width, surface, BoldFont);
  const PixelRect band = {client.left, LineTop, client.right, LineTop + LineHeight};
  surface.DrawTextRun(LineBuffer, count, band, DrawSingleLine | DrawCenter | DrawNoPrefix);
  if (DrawingOffset == 0) surface.InvertArea(band);
  LineTop += LineHeight;
  surface.SelectFont(previous);
  LineHeight = DefaultLineHeight;
  PenX = LeftMargin;
}

void LayOutPicture(uint16_t resourceId, uint8_t inlineFlag, Surface& surface) {
  int32_t width = 0, height = 0;
  if (!surface.BitmapResourceSize(resourceId, &width, &height)) {
    width = RightLimit;
    height = 0;  // the line keeps the height of its text
  }
  if (width > RightLimit - PenX && PenX > LeftMargin) EndLine(surface, EndPlain);
  MakeRoom(surface);
  AppendPending(Picture, resourceId, width, nullptr);
  LineHeight = Larger(LineHeight, height);
  PenX += width;
  if (inlineFlag == 0) EndLine(surface, EndPlain);
}

void LayOutControl(DisplayKind kind, int32_t index, int32_t width, int32_t height, int32_t gap, Surface& surface) {
  if (RightLimit - PenX < width) EndLine(surface, EndPlain);
  MakeRoom(surface);
  AppendPending(kind, index, width, nullptr);
  LineHeight = Larger(LineHeight, height);
  PenX += width + gap;
}

// Shows the control when it lies wholly above the icon bar, and moves it when
// its place changed, which asks for one more paint.
void PlaceControl(ControlHandle window, int32_t* placedX, int16_t* placedY, int32_t x, int32_t width, int32_t height) {
  if (window != 0) Host().ShowControl(window, LineTop + height < TextArea.bottom);
  // The record keeps y in 16 bits: compare what it can hold, so that a place
  // it cannot store never asks for repaints without end.
  const int16_t top = static_cast<int16_t>(LineTop);
  if (x == *placedX && top == *placedY) return;
  *placedX = x;
  *placedY = top;
  if (window != 0) Host().MoveControl(window, x, LineTop, width, height);
  RepaintAgain = 1;
}

int32_t ButtonGap(int32_t index) { return Buttons[index].bitmap != 0 ? 0 : LayoutNumbers::ControlGap; }

void LayOutItem(const DisplayItem& item, const PixelRect& client, Surface& surface) {
  switch (item.kind) {
    case Text: LayOutText(item.text, surface); break;
    case AlignLeft:
    case AlignCenter:
    case AlignRight: Alignment = item.kind; break;
    case BoldOn: LayOutBold(BoldOn, 1, surface); break;
    case BoldOff: LayOutBold(BoldOff, 0, surface); break;
    case ParagraphBreak: EndLine(surface, EndParagraph); break;
    case LineBreak: EndLine(surface, EndPlain); break;
    case Tab: LayOutTab(surface); break;
    case Heading: LayOutHeading(item.text, client, surface); break;
    case Picture: LayOutPicture(item.value, item.flag, surface); break;
    case AnswerBox:
      if (item.value < AnswerBoxCount) {
        const AnswerBoxRecord& box = AnswerBoxes[item.value];
        LayOutControl(AnswerBox, item.value, box.width, box.height, LayoutNumbers::ControlGap, surface);
      }
      break;
    case Button:
      if (item.value < ButtonCount) {
        const ButtonRecord& button = Buttons[item.value];
        LayOutControl(Button, item.value, button.width, button.height, ButtonGap(item.value), surface);
      }
      break;
    default: break;
  }
}

}  // namespace

void ResetLayout() { PageLayout = LayoutState{}; }

void EmptyPendingLine() { PageLayout.pending = PendingFill{}; }

void LayOutPage(Surface& surface, const PixelRect& client) {
  LineTop = DrawingOffset;
  LeftMargin = LayoutNumbers::PageMargin;
  RightLimit = TextArea.right - LayoutNumbers::PageMargin;
  PenX = LeftMargin;
  for (int16_t i = 0; i < DisplayCount; ++i) LayOutItem(DisplayList[i], client, surface);
  if (PendingCount > 0) EndLine(surface, EndWithGap);
}

void FlushLine(Surface& surface) {
  int32_t sum = 0;
  for (int16_t i = 0; i < PendingCount; ++i) sum += PendingLine[i].width;
  int32_t x = LeftMargin;
  if (Alignment == AlignCenter) x = (RightLimit - sum) / 2;  // centred on the window's left edge, not the margin
  if (Alignment == AlignRight) x = RightLimit - sum;
  for (int16_t i = 0; i < PendingCount; ++i) {
    const PendingEntry& entry = PendingLine[i];
    switch (entry.kind) {
      case Text: {
        surface.SelectFont(LineBold ? BoldFont : LightFont);
        const PixelRect rect = {x, LineTop, RightLimit, LineTop + LineHeight};
        surface.DrawTextRun(entry.text, entry.value, rect, DrawLeft | DrawSingleLine | DrawVCenter | DrawNoPrefix);
        x += entry.width;
        break;
      }
      case BoldOn: LineBold = 1; break;
      case BoldOff: LineBold = 0; break;
      case Tab: x += entry.width; break;
      case Picture:
        surface.DrawBitmapResource(static_cast<uint16_t>(entry.value), x, LineTop);
        x += entry.width;
        break;
      case AnswerBox: {
        AnswerBoxRecord& box = AnswerBoxes[entry.value];
        const ControlHandle window = AnswerBoxWindows[entry.value];
        PlaceControl(window, &box.placedX, &box.placedY, x, entry.width, box.height);
        // Every paint does this, so the last answer box placed keeps the focus.
        if (window != 0) Host().FocusControl(window);
        x += entry.width + LayoutNumbers::ControlGap;
        break;
      }
      case Button: {
        ButtonRecord& button = Buttons[entry.value];
        PlaceControl(ButtonWindows[entry.value], &button.placedX, &button.placedY, x, entry.width, button.height);
        x += entry.width + ButtonGap(entry.value);
        break;
      }
      default: break;
    }
  }
  EmptyPendingLine();
}
