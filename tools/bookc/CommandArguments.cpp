// A command's arguments, as the engine's reader reads them (script/Grammar.h),
// checked against the book's tables and the reader's limits.
#include "tools/bookc/CommandArguments.h"

#include <cstdint>
#include <cstdlib>

#include "script/Grammar.h"
#include "tools/bookc/ConditionDepth.h"
#include "tools/bookc/References.h"

namespace {

// Both limits are one below the sizes in Limits, and the checks reject only what is longer, so a
// text of exactly this length passes.
constexpr size_t LabelLimit = Limits::LabelSize - 1;
constexpr size_t AnswerLimit = Limits::AnswerSize - 1;

// Letters next to each other on a keyboard, the likeliest slips of a finger.
const char* const KeyRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

// Adds the row and column distance of two keys, with 0x20 set so that case does not count. The
// rows are taken as an unslanted grid: 's' is at row 1, column 1 and 'e' at row 0, column 2, so
// they are 2 apart.
int KeyDistance(char a, char b) {
  int ra = -1, ca = 0, rb = -1, cb = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; KeyRows[r][c] != '\0'; ++c) {
      if (KeyRows[r][c] == (a | 0x20)) ra = r, ca = c;
      if (KeyRows[r][c] == (b | 0x20)) rb = r, cb = c;
    }
  }
  // A character that is not a letter has no place in the rows; 100 lies beyond the bound in
  // NearestLetter, so it never yields a suggestion by distance.
  if (ra < 0 || rb < 0) return 100;
  return std::abs(ra - rb) + std::abs(ca - cb);
}

// The real letter an unknown one was most likely meant to be: its other case,
// else the nearest key among the letters that read these arguments cleanly.
char NearestLetter(const std::string& command) {
  const char letter = command[0];
  int count = 0;
  const CommandShape* shapes = CommandShapes(count);
  char best = 0;
  // The comparison below is strict, so distances 0 to 2 qualify, and of two equally near letters
  // the one earlier in the shape table wins.
  int bestDistance = 3;  // further than that is no slip
  std::string trial = command;
  for (int i = 0; i < count; ++i) {
    trial[0] = shapes[i].letter;
    const CommandReading reading = ReadCommand(trial.data(), static_cast<int16_t>(trial.size()));
    // The arguments stay as written and only the letter is swapped, so a near key whose grammar
    // rejects them is not suggested.
    if (reading.fault.message != nullptr) continue;
    // The same key with the other case first, then the nearest key.
    const int distance = shapes[i].letter == (letter ^ 0x20) ? 0 : KeyDistance(letter, shapes[i].letter);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = shapes[i].letter;
    }
  }
  return best;
}

// Checks one command. It holds references to the caller's objects, so it must not outlive them,
// and it needs a command that is not empty, since the letter is read from its first character.
struct CommandChecker {
  const BookModel& model;
  const std::string& file;
  int line;
  const std::string& command;
  FaultList& faults;

  Where Here() const { return Where{file, line, "<" + std::string(1, command[0]) + ">: "}; }
  void Fault(const std::string& message) { AddFault(faults, file, line, Here().prefix + message); }
  void Target(int16_t paragraph) { CheckTarget(model, paragraph, Here(), faults); }
  void Item(int16_t item) { CheckItemIndex(model, item, Here(), faults); }

  // A quoted label is judged by its length, a picture or item label by its index; the other forms
  // need no check here.
  void Label(const CommandReading& r) {
    if (r.labelForm == LabelForm::Quoted && static_cast<size_t>(r.label.length) > LabelLimit) {
      Fault("label has " + std::to_string(r.label.length) + " characters; the limit is " + std::to_string(LabelLimit));
    } else if (r.labelForm == LabelForm::Picture) {
      CheckPictureIndex(model, r.labelIndex, Here(), faults);
    } else if (r.labelForm == LabelForm::Item) {
      Item(r.labelIndex);
    }
  }

  // The changed item is always looked up, but the value only when its form says it is an item
  // index; otherwise it is a plain number.
  void ItemChange(const CommandReading& r) {
    Item(r.item);
    if (r.valueForm == ValueForm::Item || r.valueForm == ValueForm::NegatedItem) Item(r.value);
  }

  void Chances(const CommandReading& r) {
    int total = 0;
    for (int g = 0; g < r.groups; ++g) {
      const int chance = r.chances[g];
      total += chance;
      // The sum for 'd' is tested after each group, so every group past 100 reports: 60, 50, 10
      // gives sums of 60, 110, 120 and two faults. For 'L' each number stands alone and the sum is
      // not used.
      if (command[0] == 'd' && (chance < 0 || total > 100)) {
        Fault("percentage chances must be 0 or more and add up to 100 at most");
      } else if (command[0] == 'L' && (chance < 1 || chance > Limits::LuckDraws)) {
        Fault("luck number " + std::to_string(chance) + " is outside 1 to " + std::to_string(Limits::LuckDraws) +
              ": the reader draws 1 to " + std::to_string(Limits::LuckDraws) +
              " and the luck holds when the draw is at most this number");
      }
    }
  }

  void Answers(const CommandReading& r) {
    for (int g = 0; g < r.groups; ++g) {
      const TextSpan& span = r.answers[g];
      if (static_cast<size_t>(span.length) <= AnswerLimit) continue;
      const std::string answer = command.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length));
      Fault("answer '" + answer + "' has " + std::to_string(answer.size()) + " characters; the limit is " +
            std::to_string(AnswerLimit));
    }
  }

  // Reads the condition twice: once into terms, for grammar faults and item indexes, and once for
  // the depth of the evaluator's stacks, where the command letter is cut off first.
  void Condition(const CommandReading& r) {
    ConditionReading condition;
    ReadCondition(command.data(), static_cast<int16_t>(command.size()), r.conditionStart, condition);
    if (condition.fault.message != nullptr) Fault(condition.fault.message);
    for (int16_t i = 0; i < condition.count; ++i) {
      const ConditionTerm& term = condition.terms[i];
      if (term.group) continue;
      Item(term.test.item);
      // The right side is looked up only when it is an item; a number there may have any value.
      if (term.test.rightItem) Item(term.test.right);
    }
    // The reader's evaluator reports an overflow from each stack's tenth entry.
    const ConditionDepth stacks = MeasureConditionDepth(command.substr(1));
    const int limit = Limits::EvalStackSize - 1;
    if (stacks.operands > limit) {
      Fault("the condition needs " + std::to_string(stacks.operands) +
            " entries on the evaluator's operand stack; the limit is " + std::to_string(limit));
    }
    if (stacks.operators > limit) {
      Fault("the condition needs " + std::to_string(stacks.operators) +
            " entries on the evaluator's operator stack; the limit is " + std::to_string(limit));
    }
    // The depths are then only the most seen so far, so passing both limits above does not show
    // that the condition fits.
    if (!stacks.complete) Fault("the condition has too many '&' and '|' to follow its stack use");
  }

  void Run() {
    const CommandReading r = ReadCommand(command.data(), static_cast<int16_t>(command.size()));
    // Without a shape there is nothing to check the arguments against, and the code below
    // dereferences it, so the run ends here. The message already names the letter and goes out
    // without the usual prefix.
    if (r.shape == nullptr) {
      const char nearest = NearestLetter(command);
      std::string message = "unknown command letter '" + std::string(1, command[0]) + "'; the reader passes over it";
      if (nearest != 0) message += "; did you mean <" + std::string(1, nearest) + ">?";
      AddFault(faults, file, line, message);
      return;
    }
    // An open quote is reported where the words are cut.
    if (r.fault.message != nullptr && r.fault.message != UnclosedQuote) Fault(r.fault.message);
    // These checks run even after a reading fault, on whatever values the reading holds.
    switch (command[0]) {
      case 'A': CheckSoundIndex(model, r.number, Here(), faults); break;
      case 'V':
      case 'v': CheckPictureIndex(model, r.number, Here(), faults); break;
      case 'W':
        if (r.number < 0 || r.number > 2) {
          Fault("alignment " + std::to_string(r.number) + " is not 0 (left), 1 (centre) or 2 (right)");
        }
        break;
      case 'n':
      case 'p': Target(r.number); break;
      case 'l': Item(r.item); break;
      case 's':
      case 'u': CheckRestartIndex(model, r.item, Here(), faults); break;
      case 'O':
      case 'o': Condition(r); break;
      default: break;
    }
    if (r.shape->kind == CommandKind::ItemChange) ItemChange(r);
    // Labels, chances and targets are checked only after a clean reading; an unclosed quote ends
    // the run here too, though it is not reported above.
    if (!r.choice || r.fault.message != nullptr) return;
    Label(r);
    if (command[0] == 'u') return;  // its target is not used: it returns to the point's paragraph
    if (command[0] == 'L' || command[0] == 'd') Chances(r);
    if (command[0] == 'S') Answers(r);
    // With no groups the single target is in slot 0 and there is no fallback to check. With 3
    // groups, slots 0 to 2 are checked and then the fallback, four targets in all.
    for (int g = 0; g < (r.groups == 0 ? 1 : r.groups); ++g) Target(r.targets[g]);
    if (r.groups > 0) Target(r.fallback);
  }
};

}  // namespace

void CheckCommandArguments(const BookModel& model, const std::string& file, int line, const std::string& command,
                           FaultList& faults) {
  // Must come before the checker runs, because the letter search overwrites the first character of
  // a copy of the command.
  if (command.empty()) return;
  CommandChecker checker{model, file, line, command, faults};
  checker.Run();
}
