// The choice commands: each creates its control and fills the next record.
#include "script/Choices.h"

#include <cstdio>
#include <cstring>

#include "book/Items.h"
#include "book/Media.h"
#include "page/Controls.h"
#include "script/Conditions.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"

// Turns the text of one choice command into a filled choice record and, where there is room, a
// control on the page. The handlers take the record from NextChoiceRecord, read label, targets and
// bounds by moving CommandCursor through CommandBuffer, and end in CountChoice, which makes the
// record part of the table. Until that call NextChoiceRecord keeps returning the same record, so
// RunPlainChoice can set the kind and leave the rest to RunItemChoice and ParseChoiceLabel.
ChoicesState Choices;

void ResetChoices() { Choices = ChoicesState{}; }

bool ChoiceTableFull() { return ChoiceCount >= Limits::ChoiceTableSize; }

ChoiceRecord& NextChoiceRecord() { return ChoiceTableFull() ? Choices.spare : ChoiceTable[ChoiceCount]; }

// A full table leaves the count alone, so fields written to the spare record are never committed.
static void CountChoice() {
  if (!ChoiceTableFull()) ++ChoiceCount;
}

// Copies the text from the cursor up to `close` (stepped past) into `out`,
// keeping at most size - 1 characters.
static void ReadUpTo(char close, char* out, size_t size) {
  size_t length = 0;
  while (!AtCommandEnd()) {
    const char c = CommandBuffer[CommandCursor++];
    if (c == close) break;
    // Characters beyond the room are read but dropped, so the cursor still ends after `close`;
    // size 5 keeps four.
    if (length + 1 < size) out[length++] = c;
  }
  out[length] = '\0';
}

// Builds the control from the item's present state and returns its id, or 0 for no item or a
// negative picture.
static int16_t ItemLabelControl(int16_t item) {
  if (!IsItem(item)) return 0;
  switch (TheBook->items[item].kind) {
    case StateList: return AddChoiceButton(StateName(item));
    case Number: {
      char number[16];
      snprintf(number, sizeof number, " %d", static_cast<int>(ItemValue(item)));
      return AddChoiceButton(number);
    }
    case PictureList: {
      const int32_t picture = StatePicture(item);
      return picture >= 0 ? AddChoicePictureButton(picture) : 0;
    }
  }
  return 0;
}

void ParseChoiceLabel(bool quoted) {
  ChoiceRecord& record = NextChoiceRecord();
  const bool room = !ChoiceTableFull();  // a full table takes no more controls
  if (quoted) {
    char label[Limits::LabelSize];
    ReadUpTo('"', label, sizeof label);
    if (room) record.controlId = AddChoiceButton(label);
  } else if (CursorChar() == '$') {
    ++CommandCursor;
    const int16_t picture = ReadNumber();
    if (room && IsPicture(picture)) record.controlId = AddChoicePictureButton(picture);
  } else if (CursorChar() == '%') {
    ++CommandCursor;
    const int16_t item = ReadNumber();
    if (room) record.controlId = ItemLabelControl(item);
  }
  // With or without room for a control, the cursor now stands behind the label, ready for the
  // target.
  SkipSpace();
  record.target = ReadNumber();
}

void RunPlainChoice(char letter) {
  NextChoiceRecord().kind = letter;
  // Just one space is skipped; otherwise the cursor stays at 1, where ExecuteCommand put it.
  if (CommandBuffer[1] == ' ') CommandCursor = 2;
  RunItemChoice();
}

void RunItemChoice() {
  if (CursorChar() == '"') {
    ++CommandCursor;
    ParseChoiceLabel(true);
  } else {
    ParseChoiceLabel(false);
  }
  CountChoice();
}

// An optional "(number) target" group of a chance choice; returns the bound.
static int8_t ReadChanceGroup(int8_t previous, int16_t* target) {
  // A missing group gives bound 0 and leaves `target` untouched.
  if (CursorChar() != '(') return 0;
  ++CommandCursor;
  // Bounds add up: chances 30, 20 and 10 are stored as 30, 50 and 60. The sum must fit int8_t, at
  // most 127.
  const int8_t bound = static_cast<int8_t>(ReadNumber() + previous);
  if (CursorChar() == ')') ++CommandCursor;
  SkipSpace();
  *target = ReadNumber();
  SkipSpace();
  return bound;
}

void RunChanceChoice(char letter) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = letter;
  SkipPast('"');
  char label[Limits::LabelSize];
  ReadUpTo('"', label, sizeof label);
  if (!ChoiceTableFull()) record.controlId = AddChoiceButton(label);
  SkipPast('(');
  const int8_t first = static_cast<int8_t>(ReadNumber());
  record.value = first;
  if (CursorChar() == ')') ++CommandCursor;
  SkipSpace();
  record.target = ReadNumber();
  SkipSpace();
  record.secondBound = ReadChanceGroup(first, &record.secondTarget);
  record.thirdBound = ReadChanceGroup(record.secondBound, &record.thirdTarget);
  record.fallback = ReadNumber();
  CountChoice();
}

// An optional "(answer) target" group of an answer box.
static void ReadAnswerGroup(char* answer, int16_t* target, size_t* longest) {
  if (CursorChar() != '(') return;
  ++CommandCursor;
  ReadUpTo(')', answer, Limits::AnswerSize);
  if (strlen(answer) > *longest) *longest = strlen(answer);
  if (CursorChar() == ')') ++CommandCursor;
  SkipSpace();
  *target = ReadNumber();
  SkipSpace();
}

void RunAnswerChoice() {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = 'S';
  SkipPast('(');
  ReadUpTo(')', record.answers[0], Limits::AnswerSize);
  record.answers[1][0] = '\0';
  record.answers[2][0] = '\0';
  size_t longest = strlen(record.answers[0]);
  if (CursorChar() == ')') ++CommandCursor;
  SkipSpace();
  record.target = ReadNumber();
  SkipSpace();
  ReadAnswerGroup(record.answers[1], &record.secondTarget, &longest);
  ReadAnswerGroup(record.answers[2], &record.thirdTarget, &longest);
  record.fallback = ReadNumber();
  // The box is made last because it needs the longest answer's length: "cat" and "horse" give 5.
  if (!ChoiceTableFull()) record.controlId = AddAnswerBox(static_cast<int16_t>(longest));
  CountChoice();
}

bool RunRestartChoice() {
  SkipPast('*');
  const int16_t point = ReadNumber();
  // Set before the test, so an unsaved point counts as conditional too.
  IsConditional = 1;
  if (!IsRestartPoint(point) || !RestartPoints[point].saved) return false;
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = 'u';
  record.item = point;
  SkipPast('"');
  // The opening quote is already consumed, so the label is parsed directly instead of through
  // RunItemChoice.
  ParseChoiceLabel(true);
  CountChoice();
  AppendToWordBuffer(RestartPoints[point].name, false);
  AppendToWordBuffer(" ", true);
  return true;
}
