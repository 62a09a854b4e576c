// A page's choices from its static reading, with the item changes in order.
#include "tools/analysis/PageView.h"

#include <algorithm>
#include <cstring>

#include "book/Items.h"
#include "script/Resolve.h"
#include "script/Restart.h"

namespace {

// Cuts the span to size - 1 characters so that the terminating zero, copied with it, always fits.
void CopySpan(const ScannedCommand& c, const TextSpan& span, char* out, size_t size) {
  const std::string text = SpanText(c, span).substr(0, size - 1);
  memcpy(out, text.c_str(), text.size() + 1);
}

// The value an R or r gives its item now (a draw for z).
int32_t ChangeValue(const CommandReading& r) {
  int32_t value = 0;
  switch (r.valueForm) {
    case ValueForm::Random: {
      value = RandomNumber();
      const int16_t count = IsItem(r.item) ? TheBook->items[r.item].count : 0;
      // Returns before the r step below, so a draw replaces the item's value even for r. With a
      // count of 6, a draw of 20 gives 2.
      return ClampItemValue(r.item, count > 0 ? value % count : value);
    }
    case ValueForm::Item:
    case ValueForm::NegatedItem: value = ItemValue(r.value); break;
    case ValueForm::Number: value = r.value; break;
  }
  // An r adds to what the item holds now: with the item at 10 and a negated source of 3, the
  // result is 7 before clamping.
  if (r.letter == 'r') value = (r.valueForm == ValueForm::NegatedItem ? -value : value) + ItemValue(r.item);
  return ClampItemValue(r.item, value);
}

ExpectedChoice Choice(const ScannedCommand& c) {
  const CommandReading& r = c.reading;
  ExpectedChoice e;
  std::memset(&e.record, 0, sizeof e.record);
  ChoiceRecord& record = e.record;
  // An r is recorded as R because its value is already worked out as a final amount, not a change.
  record.kind = c.letter == 'r' ? 'R' : c.letter;
  record.item = r.item;
  record.target = r.targets[0];
  if (c.letter == 'L' || c.letter == 'd' || c.letter == 'S') {
    e.groups = r.groups;
    int16_t* targets[3] = {&record.target, &record.secondTarget, &record.thirdTarget};
    // The record has three target fields, so groups must not exceed 3.
    for (int g = 0; g < r.groups; ++g) *targets[g] = r.targets[g];
    record.fallback = r.fallback;
  }
  if (c.letter == 'L' || c.letter == 'd') {
    record.value = static_cast<int8_t>(r.chances[0]);
    // Bounds are running sums: chances of 30, 20 and 10 are stored as 30, 50 and 60.
    if (r.groups >= 2) record.secondBound = static_cast<int8_t>(r.chances[1] + static_cast<int8_t>(record.value));
    if (r.groups >= 3) record.thirdBound = static_cast<int8_t>(r.chances[2] + record.secondBound);
  }
  if (c.letter == 'S') {
    for (int g = 0; g < r.groups; ++g) CopySpan(c, r.answers[g], record.answers[g], sizeof record.answers[g]);
  }
  return e;
}

}  // namespace

// Goes through the commands in page order and applies item changes and saved points to the global
// tables as it meets them, so later conditions see earlier changes. The tables must stand as they
// did before the page was shown; a second call would apply an r twice.
std::vector<ExpectedChoice> ShownChoices(const ScannedPage& page) {
  std::vector<ExpectedChoice> choices;
  std::vector<char> shown(page.commands.size(), 1);  // by conditional command: its block is shown
  // Starts true so that an o or E with no O before it stays hidden.
  bool branchTaken = true;
  // A full table takes no more records.
  auto add = [&](const ExpectedChoice& choice) {
    if (choices.size() < static_cast<size_t>(Limits::ChoiceTableSize)) choices.push_back(choice);
  };
  for (size_t i = 0; i < page.commands.size(); ++i) {
    const ScannedCommand& c = page.commands[i];
    // Skipping the command also skips its item change and any random draw.
    if (c.inBlock && c.opener >= 0 && !shown[static_cast<size_t>(c.opener)]) continue;
    const CommandReading& r = c.reading;
    switch (c.letter) {
      case 'O':
        branchTaken = ConditionHolds(c.condition);
        shown[i] = branchTaken;
        continue;
      case 'o':
        // Once a branch is taken, later o conditions are not tested. With O false and o true, only
        // the o block shows and E stays hidden.
        if (branchTaken) {
          shown[i] = 0;
        } else {
          branchTaken = ConditionHolds(c.condition);
          shown[i] = branchTaken;
        }
        continue;
      case 'E': shown[i] = !branchTaken; continue;
      case 'u':
        // An s earlier on the same page already counts here.
        shown[i] = IsRestartPoint(r.item) && RestartPoints[r.item].saved;
        if (shown[i]) add(Choice(c));
        continue;
      case 's':
        if (IsRestartPoint(r.item)) RestartPoints[r.item].saved = 1;
        continue;
      default: break;
    }
    if (c.letter == 'N' || c.letter == 'Q') {
      // As a choice, N or Q leaves the item alone and is only recorded further down.
      if (!r.choice) SetCarried(r.item, c.letter == 'N' ? 1 : 0);
    } else if (c.letter == 'R' || c.letter == 'r') {
      // Worked out once, before the two cases part, so a random value is drawn a single time and a
      // choice carries that same number.
      const int32_t value = ChangeValue(r);
      if (!r.choice) StoreItemValue(r.item, value);
      if (r.choice) {
        ExpectedChoice choice = Choice(c);
        choice.record.value = value;
        add(choice);
      }
      // Leaves before the general add below, which would record the choice twice.
      continue;
    }
    if (r.choice) add(Choice(c));
  }
  return choices;
}
