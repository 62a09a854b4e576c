// Display list appends with merging of consecutive text, and the engine
// message box.
#include "page/DisplayList.h"

#include <cstdio>
#include <cstring>

#include "book/Media.h"
#include "platform/Platform.h"

// Collects a page as a sequence of typed entries that the layout walks in order, with the strings
// of text and headings packed into one pool. Entries are taken through NewEntry, and AppendRun
// alone uses pool space, so a text entry at the end of the list owns the pool's last string and
// can grow in place. List and pool fill up separately, and what finds no room is dropped.
// ResetDisplayList has to come before a new page's first append.
DisplayListState PageDisplay;

void ResetDisplayListState() { PageDisplay = DisplayListState{}; }

const char* DisplayKindName(DisplayKind kind) {
  switch (kind) {
    case Text: return "Text";
    case AlignLeft: return "AlignLeft";
    case AlignCenter: return "AlignCenter";
    case AlignRight: return "AlignRight";
    case BoldOn: return "BoldOn";
    case BoldOff: return "BoldOff";
    case ParagraphBreak: return "ParagraphBreak";
    case LineBreak: return "LineBreak";
    case Tab: return "Tab";
    case Heading: return "Heading";
    case Picture: return "Picture";
    case AnswerBox: return "AnswerBox";
    case Button: return "Button";
  }
  // Reached by numbers outside the enum, such as the unused 7 and 11.
  return "Unknown";
}

// Only the fill is reset: old items and pool bytes stay but are no longer counted, and ComposeBold
// keeps its value.
void ResetDisplayList() { PageDisplay.fill = DisplayFill{}; }

bool DisplayListFull() {
  if (DisplayCount < Limits::DisplayListSize) return false;
  if (!PageDisplay.fill.listOverflowReported) {
    PageDisplay.fill.listOverflowReported = true;
    ShowEngineMessage("Display list overflow");
  }
  return true;
}

// The next free entry, or nullptr (reported once per page) when the list is full.
static DisplayItem* NewEntry(DisplayKind kind) {
  if (DisplayListFull()) return nullptr;
  DisplayItem* item = &DisplayList[DisplayCount++];
  // The slot may still hold an entry of an earlier page, so each field is set again.
  item->kind = kind;
  item->value = 0;
  item->flag = 0;
  item->text = nullptr;
  return item;
}

static void AppendRun(DisplayKind kind, const char* text, size_t length) {
  // The >= keeps a byte for the NUL: the text fits only if used + length + 1 is at most the pool
  // size.
  if (PageDisplay.fill.poolOverflowed || PagePoolUsed + length >= static_cast<size_t>(Limits::PagePoolSize)) {
    // Text that does not fit is dropped; every later text of the page is too.
    PageDisplay.fill.poolOverflowed = true;
    PagePoolUsed = Limits::PagePoolSize;
    ShowEngineMessage("Page buffer Overflow");
    return;
  }
  // Merging needs no new entry, so it works even when the list is full. With "ab" in the pool, 3
  // bytes are used; adding "cd" writes at 2 and 3, puts the NUL at 4 and leaves 5 used.
  if (DisplayCount > 0 && DisplayList[DisplayCount - 1].kind == kind) {
    // The last entry's string is the last one in the pool: write over its NUL.
    memcpy(PageTextPool + PagePoolUsed - 1, text, length);
    PageTextPool[PagePoolUsed - 1 + length] = '\0';
    PagePoolUsed = static_cast<int16_t>(PagePoolUsed + length);
    return;
  }
  // Taken before the copy, so a full list uses up no pool space.
  DisplayItem* item = NewEntry(kind);
  if (item == nullptr) return;
  memcpy(PageTextPool + PagePoolUsed, text, length);
  PageTextPool[PagePoolUsed + length] = '\0';
  item->text = PageTextPool + PagePoolUsed;
  PagePoolUsed = static_cast<int16_t>(PagePoolUsed + length + 1);
}

void AppendText(const char* text) { AppendRun(Text, text, strlen(text)); }
void AppendTextRun(const char* text, int32_t length) { AppendRun(Text, text, static_cast<size_t>(length)); }
// Mirrors AppendRun's pool test but not the list: a run that fits can still be dropped if it needs
// a new entry and none is left.
bool TextRunFits(int32_t length) {
  return !PageDisplay.fill.poolOverflowed && PagePoolUsed + length < Limits::PagePoolSize;
}

int32_t AppendWordBuffer(char* buffer) {
  const int32_t length = static_cast<int32_t>(strlen(buffer));
  AppendRun(Text, buffer, static_cast<size_t>(length));
  // Emptied even if the text was dropped, so the same word is not appended twice.
  buffer[0] = '\0';
  return length;
}

void AppendHeading(const char* text) { AppendRun(Heading, text, strlen(text)); }
void AppendLineBreak() { NewEntry(LineBreak); }
void AppendParagraphBreak() { NewEntry(ParagraphBreak); }
void AppendTab() { NewEntry(Tab); }

void AppendBoldOn() {
  // AddButton reads this when it creates a button, whereas text turns bold only when the layout
  // reaches the entry.
  ComposeBold = 1;
  NewEntry(BoldOn);
}

void AppendBoldOff() {
  ComposeBold = 0;
  NewEntry(BoldOff);
}

void AppendAlignment(int16_t alignment) {
  if (alignment < 0 || alignment > AlignRight - AlignLeft) return;  // only left, centre and right exist
  // Code 1 gives 1 + 2 = 3, AlignCenter.
  NewEntry(static_cast<DisplayKind>(alignment + AlignLeft));
}

void AppendPicture(int16_t picture, uint8_t inlineFlag) {
  if (!IsPicture(picture)) return;
  if (DisplayItem* item = NewEntry(Picture)) {
    item->value = PictureResourceId(picture);
    item->flag = inlineFlag;
  }
}

// Takes a resource id as it is, without the IsPicture check, and is always inline.
void AppendBitmap(uint16_t resourceId) {
  if (DisplayItem* item = NewEntry(Picture)) {
    item->value = resourceId;
    item->flag = 1;
  }
}

// The index is stored before the caller raises its count, which the layout checks it against.
void AppendControl(DisplayKind kind, int16_t index) {
  if (DisplayItem* item = NewEntry(kind)) item->value = static_cast<uint16_t>(index);
}
