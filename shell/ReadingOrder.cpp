// Walks the display list in reading order and puts its items into words.
#include "shell/ReadingOrder.h"

#include "book/Media.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "platform/ResourceIds.h"

namespace {

struct IconBarName {
  uint16_t commandId;
  uint16_t bitmap, greyedBitmap;  // the faces the instructions screen shows too
  const char* words;
};

// Searched both ways: by command id for the icon bar, by bitmap for pictures on the page. A row
// whose two faces are the same has no separate greyed one.
const IconBarName IconBarNames[] = {
    {CommandId::Help, BitmapId::Help, BitmapId::Help, "Help"},
    {CommandId::Restart, BitmapId::Restart, BitmapId::Restart, "Restart"},
    {CommandId::Information, BitmapId::Information, BitmapId::Information, "Information"},
    {CommandId::Return, BitmapId::Return, BitmapId::ReturnGreyed, "Return"},
    {CommandId::Prev, BitmapId::Prev, BitmapId::PrevGreyed, "Previous"},
    {CommandId::Next, BitmapId::Next, BitmapId::NextGreyed, "Next"},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends text to out[length..], blanks folded into one and none at the
// start; a trailing blank stays until the caller ends the words.
struct WordWriter {
  char* out;
  int32_t size;
  int32_t length = 0;
  // A blank that is owed but not yet written. It outlives one Add, so "Hello " followed by "world"
  // gives "Hello world", while "un" followed by "do" gives "undo".
  bool pendingBlank = false;

  void Add(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
      if (IsBlank(*text)) {
        pendingBlank = length > 0;
        continue;
      }
      if (pendingBlank) Put(' ');
      pendingBlank = false;
      Put(*text);
    }
  }
  void Blank() { pendingBlank = length > 0; }
  void Put(char c) {
    // One place is kept for the NUL: with size 4 at most three characters go in, and the rest is
    // dropped without notice. A size of 0 writes nothing.
    if (length + 1 < size) out[length++] = c;
  }
  int32_t End() {
    // A blank still pending is dropped here, so " a  b " ends as "a b" with length 3, the NUL not
    // counted.
    if (size > 0) out[length] = '\0';
    return length;
  }
};

bool HasWords(const char* text) {
  for (; text != nullptr && *text != '\0'; ++text)
    if (!IsBlank(*text)) return true;
  return false;
}

const char* PictureWords(uint16_t resourceId) {
  for (const IconBarName& name : IconBarNames)
    if (resourceId == name.bitmap || resourceId == name.greyedBitmap) return name.words;
  // Not an icon-bar face, so the words come from the book's own pictures.
  return PictureSubject(resourceId);
}

// Entries that neither end a line of text nor add to it.
bool WithinLine(DisplayKind kind) {
  return kind == BoldOn || kind == BoldOff || kind == AlignLeft || kind == AlignCenter || kind == AlignRight ||
         kind == Tab || kind == Text;
}

void Add(ReadingOrder& order, ReadingKind kind, int16_t first, int16_t end, uint16_t value) {
  if (order.count >= Limits::DisplayListSize) return;
  order.items[order.count++] = ReadingItem{kind, first, end, value};
}

// The line of text that starts at entry `first`; returns the entry after it.
int16_t AddTextLine(ReadingOrder& order, int16_t first) {
  // `first` is a Text entry, so the loop moves on at least once and the caller's walk cannot
  // stall. With Text, Tab, Text at 4 to 6 and another kind at 7, the item is 4 to 7, end excluded,
  // and 7 is returned.
  int16_t end = first;
  bool words = false;
  while (end < DisplayCount && WithinLine(DisplayList[end].kind)) {
    if (DisplayList[end].kind == Text && HasWords(DisplayList[end].text)) words = true;
    ++end;
  }
  // A line of blanks alone gives no item, but its entries are still passed over.
  if (words) Add(order, ReadingKind::Text, first, end, 0);
  return end;
}

}  // namespace

void CollectReadingOrder(ReadingOrder& order) {
  order.count = 0;
  // No step in the loop head: a line of text jumps to the entry after it, and every other entry
  // reaches the increment at the bottom.
  for (int16_t i = 0; i < DisplayCount;) {
    const DisplayItem& entry = DisplayList[i];
    switch (entry.kind) {
      case Text: i = AddTextLine(order, i); continue;
      case Heading:
        if (HasWords(entry.text)) Add(order, ReadingKind::Heading, i, static_cast<int16_t>(i + 1), 0);
        break;
      // Listed even when no words are known for it, unlike text and headings.
      case Picture: Add(order, ReadingKind::Picture, i, static_cast<int16_t>(i + 1), entry.value); break;
      case AnswerBox: Add(order, ReadingKind::AnswerBox, i, static_cast<int16_t>(i + 1), entry.value); break;
      case Button: Add(order, ReadingKind::Button, i, static_cast<int16_t>(i + 1), entry.value); break;
      default: break;
    }
    ++i;
  }
}

// Items hold positions, not text, so the words are read from the display list as it stands now.
// Collect the order again after a page is rebuilt.
int32_t ReadingItemWords(const ReadingItem& item, char* out, int32_t size) {
  WordWriter words{out, size};
  switch (item.kind) {
    case ReadingKind::Text:
    case ReadingKind::Heading:
      for (int16_t i = item.first; i < item.end && i < DisplayCount; ++i) {
        const DisplayItem& entry = DisplayList[i];
        if (entry.kind == Text || entry.kind == Heading) words.Add(entry.text);
        // Without this, "Name", Tab, "Age" would run together as "NameAge".
        if (entry.kind == Tab) words.Blank();
      }
      break;
    case ReadingKind::Picture: words.Add(PictureWords(item.value)); break;
    case ReadingKind::Button:
      if (item.value < ButtonCount) {
        const ButtonRecord& button = Buttons[item.value];
        // A label wins over a picture; a button with neither gives empty words.
        if (button.labelLength > 0)
          words.Add(button.label);
        else if (button.resourceId != 0)
          words.Add(PictureWords(button.resourceId));
      }
      break;
    case ReadingKind::AnswerBox: break;
  }
  return words.End();
}

int32_t PageHeadingWords(char* out, int32_t size) {
  for (int16_t i = 0; i < DisplayCount; ++i) {
    if (DisplayList[i].kind != Heading || !HasWords(DisplayList[i].text)) continue;
    return ReadingItemWords(ReadingItem{ReadingKind::Heading, i, static_cast<int16_t>(i + 1), 0}, out, size);
  }
  // Nothing is added; ending the writer leaves an empty string in `out` and returns 0.
  WordWriter none{out, size};
  return none.End();
}

const char* IconBarWords(uint16_t commandId) {
  for (const IconBarName& name : IconBarNames)
    if (name.commandId == commandId) return name.words;
  // Callers must expect nullptr for a command that has no row in the table.
  return nullptr;
}
