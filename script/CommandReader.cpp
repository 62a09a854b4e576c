// The reader of a command's arguments: the steps the engine has always taken
// over the command text (a number is a run of digits, '+' and '-'; a field is
// found past whatever stands before its mark; one space may stand between two
// fields), collected into a reading instead of acted on.
#include "script/Grammar.h"

#include <cstring>

namespace {

struct Cursor {
  const char* text;
  int16_t length;
  int16_t at;
  ReadFault& fault;

  // One unsigned compare: `at` below 0 turns into a large number. `length`
  // is never below 0 (ReadCommand sees to it).
  char Char() const { return static_cast<uint16_t>(at) < static_cast<uint16_t>(length) ? text[at] : '\0'; }
  char CharAt(int16_t i) const { return static_cast<uint16_t>(i) < static_cast<uint16_t>(length) ? text[i] : '\0'; }
  bool AtEnd() const { return Char() == '\0'; }
  void Step() { ++at; }
  void SkipSpace() {
    if (Char() == ' ') ++at;
  }
  void Fault(const char* message) {
    if (fault.message == nullptr) fault = ReadFault{message, at};
  }
  // Steps past the next `c`; false when the text ends first.
  bool SkipPast(char c) {
    while (!AtEnd()) {
      if (text[at++] == c) return true;
    }
    return false;
  }
  // The engine's ReadNumber; `what` names the field when no digit is there.
  int16_t Number(const char* what) {
    int32_t value = 0;
    bool negative = false, digits = false;
    const int16_t start = at;
    for (;;) {
      const char c = Char();
      if (c >= '0' && c <= '9') {
        value = (value * 10 + (c - '0')) & 0xFFFF;  // 16-bit arithmetic; wraps like the counters
        digits = true;
      } else if (c == '-') {
        negative = true;
      } else if (c != '+') {
        break;
      }
      ++at;
    }
    if (!digits && what != nullptr && fault.message == nullptr) fault = ReadFault{what, start};
    const int16_t result = static_cast<int16_t>(value);
    return negative ? static_cast<int16_t>(-result) : result;
  }
  // The text up to `close`, which is stepped past; false when it is missing.
  bool UpTo(char close, TextSpan& span) {
    span.start = at;
    if (static_cast<uint16_t>(at) >= static_cast<uint16_t>(length)) {
      span.length = 0;
      return false;
    }
    // The first `close`, unless a NUL stands before it.
    const size_t room = static_cast<size_t>(length - at);
    const void* found = memchr(text + at, close, room);
    const size_t upTo = found ? static_cast<size_t>(static_cast<const char*>(found) - (text + at)) : room;
    const void* nul = memchr(text + at, '\0', upTo);
    const char* p = text + at + (nul ? static_cast<size_t>(static_cast<const char*>(nul) - (text + at)) : upTo);
    const char* const end = text + length;
    at = static_cast<int16_t>(p - text);
    span.length = static_cast<int16_t>(at - span.start);
    if (p == end || *p == '\0') return false;
    ++at;  // past `close`
    return true;
  }
};

// A choice label and the target after it (M g m, and N Q R r as a choice).
void LabelAndTarget(Cursor& c, bool quoted, CommandReading& out) {
  if (quoted) {
    out.labelForm = LabelForm::Quoted;
    if (!c.UpTo('"', out.label)) c.Fault(UnclosedQuote);
  } else if (c.Char() == '$') {
    c.Step();
    out.labelForm = LabelForm::Picture;
    out.labelIndex = c.Number("expects a picture number after '$'");
  } else if (c.Char() == '%') {
    c.Step();
    out.labelForm = LabelForm::Item;
    out.labelIndex = c.Number("expects an item number after '%'");
  } else {
    c.Fault("a choice needs a label: \"text\", $picture or %item");
  }
  c.SkipSpace();
  out.targets[0] = c.Number(out.letter == 'u' ? nullptr : "expects a target paragraph after the label");
}

void ItemChoice(Cursor& c, CommandReading& out) {
  out.choice = true;
  if (c.Char() == '"') {
    c.Step();
    LabelAndTarget(c, true, out);
  } else {
    LabelAndTarget(c, false, out);
  }
}

void ReadItem(Cursor& c, CommandReading& out) {
  if (!c.SkipPast('%')) c.Fault("expects an item, written %n");
  out.item = c.Number("expects an item number after '%'");
}

void ReadRestartPoint(Cursor& c, CommandReading& out) {
  if (!c.SkipPast('*')) c.Fault("expects a restart point, written *n");
  out.item = c.Number("expects a restart point number after '*'");
}

void ReadValue(Cursor& c, CommandReading& out) {
  bool negated = false;
  if (c.Char() == '-' && c.CharAt(static_cast<int16_t>(c.at + 1)) == '%') {
    c.Step();
    negated = true;
  }
  if (c.Char() == '%') {
    c.Step();
    out.valueForm = negated ? ValueForm::NegatedItem : ValueForm::Item;
    out.value = c.Number("expects an item number after '%'");
  } else if (c.Char() == 'z' && out.letter == 'R') {
    c.Step();
    out.valueForm = ValueForm::Random;
  } else {
    if (c.Char() == 'z') c.Fault("a random value 'z' works only with R");
    out.valueForm = ValueForm::Number;
    out.value = c.Number("expects a value");
  }
}

// L d: "label" (chance) target, up to two more groups, and the fallback.
void ReadChances(Cursor& c, CommandReading& out) {
  if (!c.SkipPast('"')) c.Fault("expects a quoted label");
  out.labelForm = LabelForm::Quoted;
  if (!c.UpTo('"', out.label)) c.Fault(UnclosedQuote);
  if (!c.SkipPast('(')) c.Fault("expects a chance, written (n)");
  for (int g = 0; g < 3; ++g) {
    if (g > 0) {
      if (c.Char() != '(') break;
      c.Step();
    }
    out.chances[g] = c.Number("expects a number in the chance (n)");
    if (c.Char() == ')') {
      c.Step();
    } else {
      c.Fault("a chance is written (n) with its ')'");
    }
    c.SkipSpace();
    out.targets[g] = c.Number("expects a target paragraph after the chance");
    c.SkipSpace();
    out.groups = static_cast<int8_t>(g + 1);
  }
  out.fallback = c.Number("expects a fallback target paragraph");
}

// S: (answer) target, up to two more groups, and the fallback.
void ReadAnswers(Cursor& c, CommandReading& out) {
  if (!c.SkipPast('(')) c.Fault("expects an answer, written (text)");
  for (int g = 0; g < 3; ++g) {
    if (g > 0) {
      if (c.Char() != '(') break;
      c.Step();
    }
    if (!c.UpTo(')', out.answers[g])) c.Fault("an answer is written (text) with its ')'");
    if (c.Char() == ')') c.Step();
    c.SkipSpace();
    out.targets[g] = c.Number("expects a target paragraph after the answer");
    c.SkipSpace();
    out.groups = static_cast<int8_t>(g + 1);
  }
  out.fallback = c.Number("expects a fallback target paragraph");
}

const char* LeadingWhat(Arg arg) {
  switch (arg) {
    case Arg::Sound: return "expects a sound number";
    case Arg::Picture: return "expects a picture number";
    case Arg::Align: return "expects an alignment";
    default: return "expects a target paragraph";
  }
}

}  // namespace

CommandReading ReadCommand(const char* text, int16_t length) {
  CommandReading out;
  if (length < 0) length = 0;
  out.letter = length > 0 ? text[0] : '\0';
  out.shape = FindCommandShape(out.letter);
  if (out.shape == nullptr) return out;
  Cursor c{text, length, 1, out.fault};
  const CommandShape& shape = *out.shape;
  switch (shape.kind) {
    case CommandKind::Immediate:
      if (shape.argCount == 0) break;
      switch (shape.args[0]) {
        case Arg::Item: ReadItem(c, out); break;
        case Arg::RestartPoint: ReadRestartPoint(c, out); break;
        default:  // a number right after the letter
          if (c.CharAt(1) == ' ') c.at = 2;
          out.number = c.Number(LeadingWhat(shape.args[0]));
          break;
      }
      break;
    case CommandKind::ItemChange:
      ReadItem(c, out);
      c.SkipSpace();
      if (shape.args[1] == Arg::Value || shape.args[1] == Arg::Addend) {
        ReadValue(c, out);
        c.SkipSpace();
      }
      if (!c.AtEnd()) ItemChoice(c, out);
      break;
    case CommandKind::Choice:
      if (shape.args[0] == Arg::Label) {
        if (c.CharAt(1) == ' ') c.at = 2;
        ItemChoice(c, out);
      } else if (shape.args[0] == Arg::QuotedLabel) {
        out.choice = true;
        ReadChances(c, out);
      } else {
        out.choice = true;
        ReadAnswers(c, out);
      }
      break;
    case CommandKind::Conditional:
      if (shape.argCount > 0) {
        out.conditionStart = ConditionStart(text, length);
        return out;  // the condition runs to the end of the text
      }
      break;
    case CommandKind::Restart:
      out.choice = true;
      ReadRestartPoint(c, out);
      if (!c.SkipPast('"')) c.Fault("expects a quoted label");
      LabelAndTarget(c, true, out);
      break;
  }
  // What the engine never reads is likely a mistake: `14,` is the target 14.
  for (int16_t i = c.at; i < length; ++i) {
    if (text[i] != ' ') {
      if (out.fault.message == nullptr) out.fault = ReadFault{"text after the command's arguments is not read", i};
      break;
    }
  }
  return out;
}
