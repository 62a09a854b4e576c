// Choice resolution: find the record of the used control and apply its
// effect; the shell navigates to the outcome. Also the random generator and
// answer comparison.
#include "script/Resolve.h"

#include "book/Limits.h"

#include "book/Items.h"
#include "platform/Platform.h"
#include "script/Choices.h"
#include "script/Restart.h"

namespace {
struct RandomGenerator {
  uint32_t state = 0;
  // Kept apart from the state because 0 is a valid state and can't stand for "not seeded yet".
  bool seeded = false;
};
RandomGenerator Random;
}  // namespace

void ResetRandom() { Random = RandomGenerator{}; }

// Marking the generator as seeded keeps RandomNumber from replacing this state; the same state
// gives the same draws again.
void SeedRandom(uint32_t state) {
  Random.state = state;
  Random.seeded = true;
}

int32_t RandomNumber() {
  if (!Random.seeded) SeedRandom(Host().TickCount() / 60);
  // A linear congruential step; unsigned arithmetic wraps at 32 bits, which it relies on. From
  // state 0 the new state is 2531011, and the result is 38.
  Random.state = Random.state * 214013u + 2531011u;
  // Takes bits 16 to 30, since the low bits of such a generator repeat after short cycles.
  return static_cast<int32_t>((Random.state >> 16) & 32767u);
}

static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Case and spaces don't count, wherever the spaces stand: "New York" matches "newyork". A null
// matches nothing, not even another null.
bool AnswersMatch(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (;;) {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    // Tested after the spaces are skipped, so trailing ones don't matter, and before the pointers
    // advance, so neither passes its terminator.
    if (*a == '\0' || *b == '\0') return *a == *b;
    if (Upper(*a++) != Upper(*b++)) return false;
  }
}

static int16_t CheckAnswer(const ChoiceRecord& record, const char* text) {
  // Text that is blank or only spaces goes to the fallback first; otherwise it would match a blank
  // answer slot.
  if (AnswersMatch(text, " ")) return record.fallback;
  if (AnswersMatch(record.answers[0], text)) return record.target;
  if (AnswersMatch(record.answers[1], text)) return record.secondTarget;
  if (AnswersMatch(record.answers[2], text)) return record.thirdTarget;
  return record.fallback;
}

ChoiceOutcome ResolveChoice(int16_t controlId, const char* typedText) {
  const ChoiceOutcome notFound = {false, 0, Follow};
  if (controlId == 0) return notFound;  // records without a control are never chosen
  const ChoiceRecord* found = nullptr;
  // Stops at the table's end even if ChoiceCount is larger; the first record with the id wins.
  for (int16_t i = 0; i < ChoiceCount && i < Limits::ChoiceTableSize; ++i) {
    if (ChoiceTable[i].controlId == controlId) {
      found = &ChoiceTable[i];
      break;
    }
  }
  if (found == nullptr) return notFound;
  const ChoiceRecord& record = *found;
  int16_t paragraph = record.target;
  NavigationMode mode = Follow;
  switch (record.kind) {
    case 'L': {
      // A draw from 1 to LuckDraws, so a value of 0 never succeeds and one of LuckDraws always
      // does.
      const int32_t draw = RandomNumber() % Limits::LuckDraws + 1;
      paragraph = draw <= record.value ? record.target : record.fallback;
      break;
    }
    case 'd': {
      // The bounds are running totals, not separate chances: with 30 and 50, draws 1 to 30 take
      // the first target and 31 to 50 the second.
      const int32_t draw = RandomNumber() % 100 + 1;
      if (draw <= record.value) {
        paragraph = record.target;
      } else if (draw <= record.secondBound) {
        paragraph = record.secondTarget;
      } else if (draw <= record.thirdBound) {
        paragraph = record.thirdTarget;
      } else {
        paragraph = record.fallback;
      }
      break;
    }
    case 'N': SetCarried(record.item, 1); break;
    case 'Q': SetCarried(record.item, 0); break;
    // Serves r as well: RunValueCommand records both letters as 'R', with the sum already worked
    // out and clamped when the page was built.
    case 'R': StoreItemValue(record.item, record.value); break;
    case 'S': paragraph = CheckAnswer(record, typedText == nullptr ? "" : typedText); break;
    case 'g': mode = Side; break;
    case 'm': mode = Main; break;
    case 'u':
      // Must come before the point is used as an index into the two tables below.
      if (!IsRestartPoint(record.item)) return notFound;
      WriteItemState(RestartSnapshots[record.item]);
      // The paragraph kept with the restart point replaces the record's own target.
      paragraph = RestartPoints[record.item].paragraph;
      mode = Main;
      break;
    default: break;
  }
  return {true, paragraph, mode};
}
