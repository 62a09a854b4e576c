// A command's arguments, read the way the reader reads them (ReadNumber,
// SkipPast, one skipped space) and checked against the book's tables.
#include "tools/bookc/CommandArguments.h"

#include <cstdint>

#include "tools/bookc/ConditionDepth.h"
#include "tools/bookc/References.h"

namespace {

// The longest lengths accepted, one below the size constants; a text of exactly this length
// passes.
constexpr size_t LabelLimit = Limits::LabelSize - 1;
constexpr size_t AnswerLimit = Limits::AnswerSize - 1;

// Reads a command's arguments the way the reader does: ReadNumber, SkipPast
// and skipping one space, over the text after the command letter.
struct ArgumentReader {
  // A reference, so the string must outlive the reader.
  const std::string& text;
  size_t at;

  bool AtEnd() const { return at >= text.size(); }
  // Gives NUL past the end, so callers can compare the next character without testing for the end
  // first.
  char Peek(size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
  void Step() {
    if (!AtEnd()) ++at;
  }
  void SkipSpace() {
    // One space at most: with two before a number, ReadNumber stops at the second and finds no
    // digit.
    if (Peek() == ' ') ++at;
  }
  // Steps past the next `c`; false when the text ends first.
  bool SkipPast(char c) {
    while (!AtEnd()) {
      // The position moves before the comparison counts, so it ends just after the match, or at
      // the end of the text when there is none.
      if (text[at++] == c) return true;
    }
    return false;
  }
  // A run of digits, '+' and '-'; false when it holds no digit.
  bool ReadNumber(int64_t& value) {
    value = 0;
    bool digits = false, negative = false;
    while (!AtEnd()) {
      const char c = text[at];
      if (c >= '0' && c <= '9') {
        // Digits are dropped once the value has seven of them, which keeps it from overflowing:
        // 12345678 reads as 1234567. They are still stepped past.
        if (value < 1000000) value = value * 10 + (c - '0');
        digits = true;
      } else if (c == '-') {
        // A '-' counts wherever it stands in the run, and a second one changes nothing: "5-3"
        // reads as -53 and "--5" as -5.
        negative = true;
      } else if (c != '+') {
        break;
      }
      ++at;
    }
    if (negative) value = -value;
    return digits;
  }
  // Text up to the next `close`, which is stepped past; false when missing.
  bool ReadUntil(char close, std::string& out) {
    const size_t end = text.find(close, at);
    if (end == std::string::npos) {
      out = text.substr(at);
      at = text.size();
      return false;
    }
    out = text.substr(at, end - at);
    at = end + 1;
    return true;
  }
};

// Checks one command. Its methods share a reader and each takes its part of the text from where
// the last one stopped, so the order of the calls is the order of the arguments. A fault is added
// to the list, and checking goes on where the rest can still be read.
struct CommandChecker {
  const BookModel& model;
  const std::string& file;
  int line;
  char letter;
  FaultList& faults;

  Where Here() const { return Where{file, line, "<" + std::string(1, letter) + ">: "}; }
  void Fault(const std::string& message) { AddFault(faults, file, line, Here().prefix + message); }

  // `what` completes the message "expects ...". On false the fault has been reported, so callers
  // must only skip their own range check.
  bool Number(ArgumentReader& reader, const char* what, int64_t& value) {
    if (reader.ReadNumber(value)) return true;
    Fault(std::string("expects ") + what);
    return false;
  }
  void Target(ArgumentReader& reader, const char* what) {
    int64_t value = 0;
    if (Number(reader, what, value)) CheckTarget(model, value, Here(), faults);
  }
  // '%' and an item index.
  void Item(ArgumentReader& reader) {
    int64_t item = 0;
    // Whatever stands before the '%' is passed over without a fault, so "abc%4" names item 4.
    if (!reader.SkipPast('%')) {
      Fault("expects an item, written %n");
    } else if (Number(reader, "an item number after '%'", item)) {
      CheckItemIndex(model, item, Here(), faults);
    }
  }
  void RestartPoint(ArgumentReader& reader) {
    int64_t point = 0;
    if (!reader.SkipPast('*')) {
      Fault("expects a restart point, written *n");
    } else if (Number(reader, "a restart point number after '*'", point)) {
      CheckRestartIndex(model, point, Here(), faults);
    }
  }
  // The rest of a label whose opening quote has been stepped past; false
  // when the quote is not closed (the word cutting has reported it).
  bool QuotedLabel(ArgumentReader& reader) {
    std::string label;
    if (!reader.ReadUntil('"', label)) return false;
    // A label that is too long still returns true, because its end is known and the target after
    // it can be checked too.
    if (label.size() > LabelLimit) {
      Fault("label has " + std::to_string(label.size()) + " characters; the limit is " + std::to_string(LabelLimit));
    }
    return true;
  }
  // A choice label ("text", $picture or %item) and the target after it.
  void LabelAndTarget(ArgumentReader& reader) {
    int64_t index = 0;
    if (reader.Peek() == '"') {
      reader.Step();
      if (!QuotedLabel(reader)) return;
    } else if (reader.Peek() == '$') {
      reader.Step();
      // A bad index does not return early: the target that follows is checked as well.
      if (Number(reader, "a picture number after '$'", index)) CheckPictureIndex(model, index, Here(), faults);
    } else if (reader.Peek() == '%') {
      reader.Step();
      if (Number(reader, "an item number after '%'", index)) CheckItemIndex(model, index, Here(), faults);
    } else {
      Fault("a choice needs a label: \"text\", $picture or %item");
      return;
    }
    reader.SkipSpace();
    Target(reader, "a target paragraph after the label");
  }
  void ItemChange(ArgumentReader& reader) {
    Item(reader);
    reader.SkipSpace();
    if (letter == 'R' || letter == 'r') {
      int64_t value = 0;
      // The '-' is stepped over only before a '%'. In "-5" it stays, so that ReadNumber reads the
      // sign with the number.
      if (reader.Peek() == '-' && reader.Peek(1) == '%') reader.Step();
      if (reader.Peek() == '%') {
        reader.Step();
        if (Number(reader, "an item number after '%'", value)) CheckItemIndex(model, value, Here(), faults);
      } else if (reader.Peek() == 'z') {
        if (letter == 'r') Fault("a random value 'z' works only with R");
        reader.Step();
      } else {
        Number(reader, "a value", value);
      }
      reader.SkipSpace();
    }
    // The label and target are optional here. For N and Q they come right after the item, for R
    // and r after the value: "%3 -5 "Rest" 12" changes item 3 and leads to 12.
    if (!reader.AtEnd()) LabelAndTarget(reader);
  }
  // L and d: "label" (chance) target, up to two more, and a fallback target.
  void ChanceChoice(ArgumentReader& reader) {
    if (!reader.SkipPast('"')) {
      Fault("expects a quoted label");
      return;
    }
    if (!QuotedLabel(reader)) return;
    int64_t total = 0;
    for (int group = 0; group < 3; ++group) {
      if (group == 0) {
        // The first group is required and searched for; later ones count only if '(' is the very
        // next character. Otherwise the loop ends and the fallback target is read.
        if (!reader.SkipPast('(')) {
          Fault("expects a chance, written (n)");
          return;
        }
      } else if (reader.Peek() == '(') {
        reader.Step();
      } else {
        break;
      }
      int64_t chance = 0;
      if (!Number(reader, "a number in the chance (n)", chance)) return;
      if (reader.Peek() != ')') {
        Fault("a chance is written (n) with its ')'");
        return;
      }
      reader.Step();
      // The sum runs over the groups, and only d is held to it. In "(30) 12 (50) 14 20" it goes
      // 30, 80, and 20 is the fallback.
      total += chance;
      if (letter == 'd' && (chance < 0 || total > 100)) {
        Fault("percentage chances must be 0 or more and add up to 100 at most");
      } else if (letter == 'L' && (chance < -128 || chance > 127)) {
        Fault("a luck number lies between -128 and 127");
      }
      reader.SkipSpace();
      Target(reader, "a target paragraph after the chance");
      // Needed so that the next Peek sees the '(' of another group, or the fallback number.
      reader.SkipSpace();
    }
    Target(reader, "a fallback target paragraph");
  }
  // S: (answer) target, up to two more, and a fallback target.
  void AnswerBox(ArgumentReader& reader) {
    for (int group = 0; group < 3; ++group) {
      if (group == 0) {
        if (!reader.SkipPast('(')) {
          Fault("expects an answer, written (text)");
          return;
        }
      } else if (reader.Peek() == '(') {
        reader.Step();
      } else {
        break;
      }
      std::string answer;
      // The answer ends at the first ')', so it cannot contain one itself. An empty answer is
      // accepted.
      if (!reader.ReadUntil(')', answer)) {
        Fault("an answer is written (text) with its ')'");
        return;
      }
      // As with labels, the length fault does not stop the targets from being checked.
      if (answer.size() > AnswerLimit) {
        Fault("answer '" + answer + "' has " + std::to_string(answer.size()) + " characters; the limit is " +
              std::to_string(AnswerLimit));
      }
      reader.SkipSpace();
      Target(reader, "a target paragraph after the answer");
      reader.SkipSpace();
    }
    Target(reader, "a fallback target paragraph");
  }
  void Condition(ArgumentReader& reader) {
    int depth = 0;
    bool unbalanced = false;
    while (!reader.AtEnd()) {
      const char c = reader.Peek();
      reader.Step();
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        // Remembered apart from the depth, since ")(" dips below zero and still ends at 0.
        if (--depth < 0) unbalanced = true;
      } else if (c == '%') {
        int64_t item = 0;
        if (Number(reader, "an item number after '%'", item)) CheckItemIndex(model, item, Here(), faults);
      }
    }
    if (unbalanced || depth != 0) Fault("the condition's parentheses do not pair up");
    // The reader's evaluator reports an overflow from each stack's tenth entry.
    const ConditionDepth stacks = MeasureConditionDepth(reader.text);
    const int limit = Limits::EvalStackSize - 1;
    if (stacks.operands > limit) {
      Fault("the condition needs " + std::to_string(stacks.operands) +
            " entries on the evaluator's operand stack; the limit is " + std::to_string(limit));
    }
    if (stacks.operators > limit) {
      Fault("the condition needs " + std::to_string(stacks.operators) +
            " entries on the evaluator's operator stack; the limit is " + std::to_string(limit));
    }
    // When not every way was followed, the depths above are only what was seen so far, so staying
    // under the limit proves nothing.
    if (!stacks.complete) Fault("the condition has too many '&' and '|' to follow its stack use");
  }

  void Run(const std::string& arguments) {
    // Starts at the character after the letter, as the caller has cut the letter off.
    ArgumentReader reader{arguments, 0};
    int64_t value = 0;
    // A number right after the letter may follow one space.
    auto leadingNumber = [&](const char* what) {
      // The number lands in the shared `value`, which a case may use only when this returned true.
      reader.SkipSpace();
      return Number(reader, what, value);
    };
    switch (letter) {
      case 'A':
        if (leadingNumber("a sound number")) CheckSoundIndex(model, value, Here(), faults);
        break;
      case 'V':
      case 'v':
        if (leadingNumber("a picture number")) CheckPictureIndex(model, value, Here(), faults);
        break;
      case 'W':
        if (leadingNumber("an alignment") && (value < 0 || value > 2)) {
          Fault("alignment " + std::to_string(value) + " is not 0 (left), 1 (centre) or 2 (right)");
        }
        break;
      case 'n':
      case 'p':
        if (leadingNumber("a target paragraph")) CheckTarget(model, value, Here(), faults);
        break;
      case 'l': Item(reader); break;
      case 'N':
      case 'Q':
      case 'R':
      case 'r': ItemChange(reader); break;
      case 's': RestartPoint(reader); break;
      case 'u':
        // The label is looked for even when the restart point was faulty, so one pass can report
        // both.
        RestartPoint(reader);
        if (!reader.SkipPast('"')) {
          Fault("expects a quoted label");
        } else {
          QuotedLabel(reader);
        }
        break;
      case 'M':
      case 'g':
      case 'm':
        reader.SkipSpace();
        LabelAndTarget(reader);
        break;
      case 'L':
      case 'd': ChanceChoice(reader); break;
      case 'S': AnswerBox(reader); break;
      case 'O':
      case 'o': Condition(reader); break;
      // Other letters have no arguments checked here.
      default: break;
    }
  }
};

}  // namespace

void CheckCommandArguments(const BookModel& model, const std::string& file, int line, const std::string& command,
                           FaultList& faults) {
  // An empty command has no letter to read, and substr(1) would throw on it.
  if (command.empty()) return;
  CommandChecker checker{model, file, line, command[0], faults};
  // The temporary string lives until Run returns, which covers the reader's reference to it.
  checker.Run(command.substr(1));
}
