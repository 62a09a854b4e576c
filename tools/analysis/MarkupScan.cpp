// Static reading of a page's markup.
#include "tools/analysis/MarkupScan.h"

#include "book/Items.h"
#include "script/MarkupPieces.h"

// Turns a page's markup into a ScannedPage and answers questions about its commands. ScanPage
// walks the page piece by piece, passes the text of each command to ScanCommand, gathers the words
// between commands as prose and notes which conditional command a block hangs on. The lookups
// further down work from that stored reading alone, so a span only makes sense with the text of
// its own command. ConditionHolds differs: it tests the live item table, so its answer changes as
// items change.
std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + " ";
  return text;
}

ScannedCommand ScanCommand(const std::string& text) {
  ScannedCommand command;
  command.text = text;
  command.letter = text.empty() ? '\0' : text[0];
  // The engine's command buffer keeps the first 400 characters of a longer command.
  const size_t kept = text.size() < static_cast<size_t>(Limits::CommandBufferChars)
                          ? text.size()
                          : static_cast<size_t>(Limits::CommandBufferChars);
  // Only the kept part is parsed, though command.text holds the whole command; the spans in the
  // reading index into that text from its first letter.
  const int16_t length = static_cast<int16_t>(kept);
  command.reading = ReadCommand(text.data(), length);
  // The shape is null when the reader knows no form for the command, and a conditional without
  // arguments has no condition to read; both leave the term list empty.
  if (command.reading.shape != nullptr && command.reading.shape->kind == CommandKind::Conditional &&
      command.reading.shape->argCount > 0) {
    ConditionReading condition;
    ReadCondition(text.data(), length, command.reading.conditionStart, condition);
    command.condition.assign(condition.terms, condition.terms + condition.count);
    command.conditionFault = condition.fault;
  }
  return command;
}

// Splits on spaces and braces and drops empty words, so runs of spaces add nothing.
static void AddProse(const std::string& run, std::vector<std::string>& prose) {
  std::string word;
  for (char c : run) {
    if (c == ' ' || c == '{' || c == '}') {
      if (!word.empty()) prose.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) prose.push_back(word);
}

ScannedPage ScanPage(const std::string& text) {
  ScannedPage page;
  page.text = text;
  bool inBlock = false;
  int opener = -1;
  // Text leaves this set, so words may stand between a conditional command and its block; any
  // other command clears it.
  bool awaiting = false;  // after a conditional command, until a '<', '{' or '}'
  std::string run;
  MarkupWalk walk = StartMarkupWalk(text.data(), static_cast<int32_t>(text.size()));
  for (MarkupPiece piece; NextMarkupPiece(walk, piece);) {
    const size_t at = static_cast<size_t>(piece.start), end = static_cast<size_t>(piece.end);
    switch (piece.kind) {
      case PieceKind::Text: run.append(text, at, end - at); break;
      case PieceKind::Command: {
        // Flushing here means a command ends a word: "ab<...>cd" gives the two words "ab" and
        // "cd".
        AddProse(run, page.prose);
        run.clear();
        // The piece runs from '<' to '>' and both are left out: for "<p12>" at 0, start is 0 and
        // end is 4, the text is "p12" and command.end becomes 5.
        ScannedCommand command = ScanCommand(text.substr(at + 1, end - at - 1));
        command.end = end + 1;
        command.inBlock = inBlock;
        command.opener = inBlock ? opener : -1;
        awaiting = IsConditionalLetter(command.letter);
        page.commands.push_back(command);
        break;
      }
      case PieceKind::Unclosed: page.problems.push_back("a '<' without its '>'"); break;
      case PieceKind::StrayClose: page.problems.push_back("a '>' outside a command"); break;
      case PieceKind::BlockOpen:
        if (inBlock) page.problems.push_back("a block inside a block");
        inBlock = true;
        // Since any later command would have cleared awaiting, the last command stored is the
        // conditional one. A block with no such command before it gets -1.
        opener = awaiting ? static_cast<int>(page.commands.size()) - 1 : -1;
        awaiting = false;
        run.push_back(' ');
        break;
      // Blocks are tracked by a flag, not a depth, so the first '}' ends the block even after a
      // second '{'.
      case PieceKind::BlockClose:
        if (!inBlock) page.problems.push_back("a '}' outside a block");
        inBlock = false;
        awaiting = false;
        run.push_back(' ');
        break;
    }
  }
  AddProse(run, page.prose);
  if (inBlock) page.problems.push_back("a block that is never closed");
  return page;
}

std::string SpanText(const ScannedCommand& command, const TextSpan& span) {
  // A start equal to the text's size is allowed and gives an empty string; substr cuts a length
  // that runs past the end.
  if (span.start < 0 || static_cast<size_t>(span.start) > command.text.size()) return "";
  return command.text.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length));
}

// With groups, the fallback comes last: two groups give three entries. Repeated paragraphs are
// kept.
std::vector<int> CommandTargets(const ScannedCommand& command) {
  const CommandReading& r = command.reading;
  if (command.letter == 'p') return {r.number};
  if (!r.choice || command.letter == 'u') return {};
  if (r.groups == 0) return {r.targets[0]};
  std::vector<int> targets(r.targets, r.targets + r.groups);
  targets.push_back(r.fallback);
  return targets;
}

std::vector<std::string> CommandLabels(const ScannedCommand& command) {
  if (command.reading.labelForm != LabelForm::Quoted) return {};
  return {SpanText(command, command.reading.label)};
}

std::vector<std::string> CommandAnswers(const ScannedCommand& command) {
  std::vector<std::string> answers;
  if (command.letter != 'S') return answers;
  for (int g = 0; g < command.reading.groups; ++g) answers.push_back(SpanText(command, command.reading.answers[g]));
  return answers;
}

std::vector<int> ItemsRead(const ScannedCommand& command) {
  std::vector<int> items;
  const CommandReading& r = command.reading;
  for (const ConditionTerm& term : command.condition) {
    // A group term only heads the terms below it and has no test of its own.
    if (term.group) continue;
    items.push_back(term.test.item);
    if (term.test.rightItem) items.push_back(term.test.right);
  }
  if (command.letter == 'l') items.push_back(r.item);
  if (r.choice && r.labelForm == LabelForm::Item) items.push_back(r.labelIndex);
  if ((command.letter == 'R' || command.letter == 'r') &&
      (r.valueForm == ValueForm::Item || r.valueForm == ValueForm::NegatedItem)) {
    items.push_back(r.value);
  }
  return items;
}

std::vector<int> PicturesShown(const ScannedCommand& command) {
  const CommandReading& r = command.reading;
  if (command.letter == 'V' || command.letter == 'v') return {r.number};
  if (r.choice && r.labelForm == LabelForm::Picture) return {r.labelIndex};
  return {};
}

namespace {

// The carried test 'X' indexes the state table directly, hence the IsItem check. The other tests
// compare values: '=' equal, 'x' greater, anything else less.
bool TestHolds(const ConditionTest& test) {
  if (test.op == 'X') return IsItem(test.item) && static_cast<int8_t>(ItemStates[test.item][0]) != 0;
  // ItemValue gives an index outside the table the engine's value for it.
  const int32_t left = ItemValue(test.item);
  const int32_t right = test.rightItem ? ItemValue(test.right) : test.right;
  return test.op == '=' ? left == right : test.op == 'x' ? left > right : left < right;
}

// The chain of terms at `depth` from `at`; `at` ends past its last term.
bool ChainHolds(const std::vector<ConditionTerm>& terms, size_t& at, uint8_t depth) {
  bool result = false;
  bool first = true;
  while (at < terms.size() && terms[at].depth == depth) {
    const ConditionTerm& term = terms[at++];
    // A group's members follow it one level deeper. The recursive call shares `at` and moves it
    // past them, and it is made even when the result so far already settles the join.
    bool value = term.group ? ChainHolds(terms, at, static_cast<uint8_t>(depth + 1)) : TestHolds(term.test);
    if (term.negated) value = !value;
    if (first) {
      result = value;
    } else {
      // Joins apply strictly in order: true | false & false is (true | false) & false, which is
      // false. The first term's join is ignored.
      result = term.join == '&' ? (result && value) : (result || value);
    }
    first = false;
    while (at < terms.size() && terms[at].depth > depth) ++at;  // a group's rest, already counted
  }
  return result;
}

}  // namespace

// An empty condition is false, and so is one whose first term is not at depth 0.
bool ConditionHolds(const std::vector<ConditionTerm>& terms) {
  size_t at = 0;
  return !terms.empty() && ChainHolds(terms, at, 0);
}
