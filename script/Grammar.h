// The markup's commands, described once: for each letter its arguments in
// order and its kind; and the one reader of a command's arguments and of a
// condition. Reading changes nothing. The engine runs what the reader
// returns; the compiler and the author tools check, link and map the same
// reading, so a new command is a row of the table, its case in the reader
// and its action in the engine.
#pragma once
#include <cstdint>

#include "book/Limits.h"
#include "script/Position.h"

enum class CommandKind : uint8_t {
  Immediate,    // acts while the page is built
  ItemChange,   // N Q R r: at once, or a choice when a label and a target follow
  Choice,       // makes a choice record
  Conditional,  // E O o: decides whether the block that follows is shown
  Restart,      // u: a choice whose block is shown only when its point is saved
};

// What an argument is, and how the reader finds it in the command text.
enum class Arg : uint8_t {
  Sound,         // a number right after the letter (one space allowed): a sound
  Picture,       // the same: a picture
  Align,         // the same: 0 left, 1 centre, 2 right
  Link,          // the same: a paragraph for Next or Prev
  Item,          // %n, found past anything before the '%'
  RestartPoint,  // *n, found past anything before the '*'
  Value,         // R: a number, %n, -%n, or z for a random state
  Addend,        // r: a number, %n or -%n
  Label,         // "text", $picture or %item, optional for an item change
  QuotedLabel,   // "text", found past anything before the quote
  Target,        // the paragraph that the group or label before it leads to
  Chance,        // (n), found past anything before the '('
  MoreChance,    // a further (n) with its target, when a '(' follows
  Answer,        // (text), found past anything before the '('
  MoreAnswer,    // a further (text) with its target, when a '(' follows
  Fallback,      // the paragraph when every test fails or the answer is wrong
  Condition,     // the rest of the command (see ReadCondition)
};

struct CommandShape {
  char letter;
  CommandKind kind;
  NavigationMode mode;  // how a choice's target is opened
  uint8_t argCount;
  Arg args[8];
  const char* what;  // "choice that follows the story", for messages and maps
};

// The row of a letter, or nullptr for a letter not in the table (the engine passes over it).
const CommandShape* FindCommandShape(char letter);
// Every row, in letter order; `count` receives their number.
const CommandShape* CommandShapes(int& count);
inline bool IsConditionalLetter(char letter) {
  const CommandShape* shape = FindCommandShape(letter);
  return shape != nullptr && (shape->kind == CommandKind::Conditional || shape->kind == CommandKind::Restart);
}

// A mistake the reader found: what it is and the index in the command text
// (the letter is 0) where it was seen. The reader still returns what the
// engine reads there.
struct ReadFault {
  const char* message = nullptr;  // nullptr when the command reads as written
  int16_t column = 0;
};

// The fault for a quoted label that runs to the end of the command.
inline constexpr char UnclosedQuote[] = "the label's closing quote is missing";  // one address in every file

enum class ValueForm : uint8_t { Number, Item, NegatedItem, Random };
enum class LabelForm : uint8_t { None, Quoted, Picture, Item };

struct TextSpan {
  int16_t start = 0;  // index in the command text
  int16_t length = 0;
};

struct CommandReading {
  const CommandShape* shape = nullptr;  // nullptr: a letter with no effect
  char letter = '\0';
  bool choice = false;  // it fills a choice record (for u: when its point is saved)
  int16_t number = 0;   // Sound, Picture, Align, Link
  int16_t item = 0;     // Item, or the RestartPoint of s and u
  ValueForm valueForm = ValueForm::Number;
  int16_t value = 0;  // the number, or the item whose value is copied
  LabelForm labelForm = LabelForm::None;
  TextSpan label;          // Quoted: the text between the quotes
  int16_t labelIndex = 0;  // Picture or Item: its number
  int8_t groups = 0;       // L d S: the chance or answer groups read, 1 to 3
  int16_t chances[3] = {0, 0, 0};
  TextSpan answers[3];
  int16_t targets[3] = {0, 0, 0};  // the label's target, or each group's
  int16_t fallback = 0;
  int16_t conditionStart = 1;  // O o: where the condition begins
  ReadFault fault;
};

// Where the condition of O and o begins: after the letter, or after one space.
inline int16_t ConditionStart(const char* text, int16_t length) { return length > 1 && text[1] == ' ' ? 2 : 1; }

// Reads the command `text` (its letter first, `length` characters) the way
// the engine reads it: a number is a run of digits, '+' and '-', one space
// may stand between two fields, and a missing field reads as 0.
CommandReading ReadCommand(const char* text, int16_t length);

// The condition, one token at a time: '(' ')' '%' '=' 'x' 'y' 'X' '!' '&'
// '|', 'n' for a run of digits, '?' for a character that means nothing in a
// condition (the engine passes over it, as over spaces) and '\0' at the end.
struct ConditionToken {
  char op;
  int16_t column;  // index of its first character
  int16_t digits;  // 'n': the run's value, in 16-bit arithmetic
  int16_t scale;   // 'n': 10 to the power of the run's length, in 16-bit arithmetic
};
// What a character is to a condition: 0 means nothing, 1 a space, 2 a token of its own, 3 a digit.
struct ConditionClasses {
  uint8_t of[256] = {};
  constexpr ConditionClasses() {
    of[static_cast<uint8_t>(' ')] = 1;
    const char tokens[] = "()%=xyX!&|";
    for (const char* c = tokens; *c != '\0'; ++c) of[static_cast<uint8_t>(*c)] = 2;
    for (char c = '0'; c <= '9'; ++c) of[static_cast<uint8_t>(c)] = 3;
  }
};
inline constexpr ConditionClasses ConditionClass{};

// Inline: the evaluator takes one token per step of every condition it runs.
inline ConditionToken NextConditionToken(const char* text, int16_t length, int16_t& at) {
  while (at < length) {
    const int16_t column = at;
    const char c = text[at++];
    switch (ConditionClass.of[static_cast<uint8_t>(c)]) {
      case 1: break;
      case 2: return ConditionToken{c, column, 0, 0};
      case 3: {
        int32_t value = c - '0', scale = 10;
        while (at < length && static_cast<uint8_t>(text[at] - '0') <= 9) {
          value = (value * 10 + (text[at++] - '0')) & 0xFFFF;
          scale = (scale * 10) & 0xFFFF;
        }
        return ConditionToken{'n', column, static_cast<int16_t>(value), static_cast<int16_t>(scale)};
      }
      default: return ConditionToken{'?', column, 0, 0};
    }
  }
  return ConditionToken{'\0', at, 0, 0};
}

// A condition as tests joined by '&' and '|', read left to right with equal
// precedence; a term is a test or a group of terms in parentheses.
struct ConditionTest {
  char op = 'X';  // 'X' carried; '=', 'x' (greater), 'y' (less)
  int16_t item = 0;
  bool rightItem = false;  // the right side is an item's value
  int16_t right = 0;       // the number, or the item
};

struct ConditionTerm {
  uint8_t depth = 0;     // the groups it stands in
  char join = 0;         // '&' or '|' before it; 0 for the first term of its group
  bool negated = false;  // an odd number of '!' before it
  bool group = false;    // it is a group: the terms after it at depth + 1
  ConditionTest test;    // when it is not a group
};

struct ConditionReading {
  ConditionTerm terms[Limits::ConditionTerms];
  int16_t count = 0;
  ReadFault fault;
};

// Reads the condition of an O or o command from `start`; the tests are read
// only as far as the condition has the form above (the fault says where not).
void ReadCondition(const char* text, int16_t length, int16_t start, ConditionReading& out);
