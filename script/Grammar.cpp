// The command table: every letter the markup knows, its kind and its
// arguments in the order the reader meets them.
#include "script/Grammar.h"

namespace {

using A = Arg;
using K = CommandKind;

// In letter order (upper case first), so a letter is found by a short scan.
constexpr CommandShape Shapes[] = {
    {'A', K::Immediate, Follow, 1, {A::Sound}, "sound effect"},
    {'B', K::Immediate, Follow, 0, {}, "bold on"},
    {'C', K::Immediate, Follow, 0, {}, "stop the sound effect"},
    {'D', K::Immediate, Follow, 0, {}, "bold off"},
    {'E', K::Conditional, Follow, 0, {}, "else"},
    {'F', K::Immediate, Follow, 0, {}, "no effect (after the heading)"},
    {'G', K::Immediate, Follow, 0, {}, "no effect (the end of a page)"},
    {'H', K::Immediate, Follow, 0, {}, "heading on"},
    {'I', K::Immediate, Follow, 0, {}, "no effect"},
    {'J', K::Immediate, Follow, 0, {}, "heading off"},
    {'K', K::Immediate, Follow, 0, {}, "no effect"},
    {'L',
     K::Choice,
     Follow,
     8,
     {A::QuotedLabel, A::Chance, A::Target, A::MoreChance, A::Target, A::MoreChance, A::Target, A::Fallback},
     "luck choice"},
    {'M', K::Choice, Follow, 2, {A::Label, A::Target}, "choice that follows the story"},
    {'N', K::ItemChange, Follow, 3, {A::Item, A::Label, A::Target}, "carry an item"},
    {'O', K::Conditional, Follow, 1, {A::Condition}, "if"},
    {'P', K::Immediate, Follow, 0, {}, "paragraph break"},
    {'Q', K::ItemChange, Follow, 3, {A::Item, A::Label, A::Target}, "drop an item"},
    {'R', K::ItemChange, Follow, 4, {A::Item, A::Value, A::Label, A::Target}, "set an item"},
    {'S',
     K::Choice,
     Follow,
     7,
     {A::Answer, A::Target, A::MoreAnswer, A::Target, A::MoreAnswer, A::Target, A::Fallback},
     "answer box"},
    {'T', K::Immediate, Follow, 0, {}, "tab"},
    {'U', K::Immediate, Follow, 0, {}, "line break"},
    {'V', K::Immediate, Follow, 1, {A::Picture}, "picture that ends its line"},
    {'W', K::Immediate, Follow, 1, {A::Align}, "alignment"},
    {'Y', K::Immediate, Follow, 0, {}, "no effect"},
    {'a', K::Immediate, Follow, 0, {}, "a space"},
    {'d',
     K::Choice,
     Follow,
     8,
     {A::QuotedLabel, A::Chance, A::Target, A::MoreChance, A::Target, A::MoreChance, A::Target, A::Fallback},
     "percentage choice"},
    {'g', K::Choice, Side, 2, {A::Label, A::Target}, "choice that opens a side page"},
    {'l', K::Immediate, Follow, 1, {A::Item}, "print an item"},
    {'m', K::Choice, Main, 2, {A::Label, A::Target}, "choice that returns to the main section"},
    {'n', K::Immediate, Follow, 1, {A::Link}, "target of the Next button"},
    {'o', K::Conditional, Follow, 1, {A::Condition}, "else if"},
    {'p', K::Immediate, Follow, 1, {A::Link}, "target of the Prev button"},
    {'r', K::ItemChange, Follow, 4, {A::Item, A::Addend, A::Label, A::Target}, "add to an item"},
    {'s', K::Immediate, Follow, 1, {A::RestartPoint}, "save a restart point"},
    {'u', K::Restart, Main, 3, {A::RestartPoint, A::QuotedLabel, A::Target}, "restart choice"},
    {'v', K::Immediate, Follow, 1, {A::Picture}, "picture that the line goes on after"},
};

// Taken from the table itself, so a new row is counted without a second edit here.
constexpr int ShapeCount = static_cast<int>(sizeof Shapes / sizeof Shapes[0]);

// Letter -> row + 1, 0 for none: the engine looks a letter up at every command.
struct ShapeIndex {
  // One entry for each value a byte can have, so no letter can index outside the array. Entries
  // left at 0 mean no row, which is why rows are stored one higher than their position. A byte
  // holds that number only while the table has at most 255 rows.
  uint8_t row[256] = {};
  constexpr ShapeIndex() {
    // The cast keeps the index from going negative where char is signed. 'C' is the third row, so
    // i is 2 and its entry becomes 3. If two rows had the same letter, the later one would win
    // here.
    for (int i = 0; i < ShapeCount; ++i) row[static_cast<uint8_t>(Shapes[i].letter)] = static_cast<uint8_t>(i + 1);
  }
};
// Built at compile time from Shapes, so it must stand below the table, and lookups work even while
// other files' globals are still being initialised.
constexpr ShapeIndex Index;

}  // namespace

// Upper and lower case are different letters: 'O' finds "if" and 'o' finds "else if". The pointer
// leads into the constant table, so it stays valid for the whole run and the caller must not free
// it.
const CommandShape* FindCommandShape(char letter) {
  // The same cast as when the index was filled; without it a character above 127 could read before
  // the array.
  const uint8_t row = Index.row[static_cast<uint8_t>(letter)];
  // Undoes the shift by one: 'C' gives 3 and so Shapes[2], while 'X' has no row, gives 0 and
  // returns nullptr.
  return row == 0 ? nullptr : &Shapes[row - 1];
}

// Hands out the table itself, not a copy, so a row found by FindCommandShape is one of these same
// elements.
const CommandShape* CommandShapes(int& count) {
  count = ShapeCount;
  return Shapes;
}
