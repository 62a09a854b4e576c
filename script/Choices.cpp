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

// Turns parsed choice commands into records of the choice table. The Run functions take a
// CommandReading, fill the record that NextChoiceRecord gives with targets and a control, and only
// then let CountChoice count it. Once the table is full the fields are still written, but no
// control is created and the count stays put.
ChoicesState Choices;

void ResetChoices() { Choices = ChoicesState{}; }

static void CountChoice() {
  if (!ChoiceTableFull()) ++ChoiceCount;
}

// Copies a span of the command text into `out`, keeping at most size - 1 characters.
static void CopySpan(const TextSpan& span, char* out, size_t size) {
  // The span has no NUL of its own, so one is added after the cut: a span of 5 with size 4 keeps 3
  // characters. size must be at least 1, or size - 1 wraps around.
  const size_t length = static_cast<size_t>(span.length) < size - 1 ? static_cast<size_t>(span.length) : size - 1;
  memcpy(out, CommandText() + span.start, length);
  out[length] = '\0';
}

// Labels the control with the item's present state or value; 0 means that no control was made.
static int16_t ItemLabelControl(int16_t item) {
  if (!IsItem(item)) return 0;
  switch (TheBook->items[item].kind) {
    case StateList: return AddChoiceButton(StateName(item));
    case Number: {
      char number[16];
      // The label starts with a space: a value of 12 gives " 12".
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

// The control of a choice label and the target after it; a full table takes no more controls.
static void LabelAndTarget(const CommandReading& reading) {
  ChoiceRecord& record = NextChoiceRecord();
  const bool room = !ChoiceTableFull();
  switch (reading.labelForm) {
    case LabelForm::Quoted: {
      char label[Limits::LabelSize];
      CopySpan(reading.label, label, sizeof label);
      if (room) record.controlId = AddChoiceButton(label);
      break;
    }
    case LabelForm::Picture:
      // A picture index that fails the check leaves controlId unwritten, yet the target below is
      // still set.
      if (room && IsPicture(reading.labelIndex)) record.controlId = AddChoicePictureButton(reading.labelIndex);
      break;
    case LabelForm::Item:
      if (room) record.controlId = ItemLabelControl(reading.labelIndex);
      break;
    case LabelForm::None: break;
  }
  record.target = reading.targets[0];
}

void RunPlainChoice(const CommandReading& reading) {
  NextChoiceRecord().kind = reading.letter;
  RunItemChoice(reading);
}

// Leaves the record's kind alone; RunPlainChoice sets it beforehand, while the count has not
// moved.
void RunItemChoice(const CommandReading& reading) {
  LabelAndTarget(reading);
  CountChoice();
}

void RunChanceChoice(const CommandReading& reading) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = reading.letter;
  char label[Limits::LabelSize];
  CopySpan(reading.label, label, sizeof label);
  if (!ChoiceTableFull()) record.controlId = AddChoiceButton(label);
  // The chances add up in 8 bits: the bounds are signed bytes.
  const int8_t first = static_cast<int8_t>(reading.chances[0]);
  record.value = first;
  record.target = reading.targets[0];
  record.secondBound = 0;
  record.thirdBound = 0;
  if (reading.groups >= 2) {
    // Bounds are running sums: chances 30, 50 and 20 store 30, 80 and 100. Groups not given keep a
    // bound of 0.
    record.secondBound = static_cast<int8_t>(reading.chances[1] + first);
    record.secondTarget = reading.targets[1];
  }
  if (reading.groups >= 3) {
    record.thirdBound = static_cast<int8_t>(reading.chances[2] + record.secondBound);
    record.thirdTarget = reading.targets[2];
  }
  record.fallback = reading.fallback;
  CountChoice();
}

void RunAnswerChoice(const CommandReading& reading) {
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = 'S';
  // The loop fills only the groups given, so the later answers are emptied first.
  record.answers[1][0] = '\0';
  record.answers[2][0] = '\0';
  int16_t* targets[3] = {&record.target, &record.secondTarget, &record.thirdTarget};
  size_t longest = 0;
  for (int g = 0; g < reading.groups; ++g) {
    CopySpan(reading.answers[g], record.answers[g], Limits::AnswerSize);
    // Measured after the cut to AnswerSize, so the box's length matches the answers as stored.
    const size_t length = strlen(record.answers[g]);
    if (length > longest) longest = length;
    *targets[g] = reading.targets[g];
  }
  record.fallback = reading.fallback;
  if (!ChoiceTableFull()) record.controlId = AddAnswerBox(static_cast<int16_t>(longest));
  CountChoice();
}

bool RunRestartChoice(const CommandReading& reading) {
  const int16_t point = reading.item;
  // Set before the check, so it holds even when the choice is refused and no record is touched.
  IsConditional = 1;
  if (!IsRestartPoint(point) || !RestartPoints[point].saved) return false;
  ChoiceRecord& record = NextChoiceRecord();
  record.kind = 'u';
  record.item = point;
  LabelAndTarget(reading);
  CountChoice();
  AppendToWordBuffer(RestartPoints[point].name, false);
  AppendToWordBuffer(" ", true);
  return true;
}
