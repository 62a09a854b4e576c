// Static reading of a page's markup.
#include "tools/analysis/MarkupScan.h"

#include <cctype>
#include <cstdlib>

// Puts a space after every word, the last one included, so a non-empty list gives text that ends
// in a space and an empty list gives an empty string. Offsets such as ScannedCommand::end count
// from the start of the text given to ScanPage, so text joined differently would not match them.
std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + " ";
  return text;
}

// Cuts arguments into fields and keeps the quotes and parentheses on them, because IsGroup and
// CommandLabels tell the kinds apart by the first character. Fields need no space between them: 12
// "Go on"(30)45 gives 12, "Go on", (30) and 45. A quote or group that is never closed runs to the
// end of the arguments, and groups do not nest, since the first ')' ends one.
static std::vector<std::string> SplitFields(const std::string& args) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < args.size()) {
    if (args[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (args[i] == '"') {
      end = args.find('"', i + 1);
      end = end == std::string::npos ? args.size() : end + 1;
    } else if (args[i] == '(') {
      end = args.find(')', i + 1);
      end = end == std::string::npos ? args.size() : end + 1;
    } else {
      while (end < args.size() && args[end] != ' ' && args[end] != '"' && args[end] != '(') ++end;
    }
    fields.push_back(args.substr(i, end - i));
    i = end;
  }
  return fields;
}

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

// Walks the text once, gathering plain characters in a run that becomes prose when a command or
// the end of the page is reached. A command therefore also ends a word: ab<M>cd gives the two
// words ab and cd.
ScannedPage ScanPage(const std::string& text) {
  ScannedPage page;
  page.text = text;
  bool inBlock = false;
  int opener = -1;
  std::string run;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      const size_t close = text.find('>', i + 1);
      const size_t reopen = text.find('<', i + 1);
      // If another '<' comes before the next '>', only this '<' is reported and skipped. The
      // characters after it are read as prose, and the later '<' can still open a command of its
      // own.
      if (close == std::string::npos || (reopen != std::string::npos && reopen < close)) {
        page.problems.push_back("a '<' without its '>'");
        continue;
      }
      AddProse(run, page.prose);
      run.clear();
      ScannedCommand command;
      command.text = text.substr(i + 1, close - i - 1);
      command.letter = command.text.empty() ? '\0' : command.text[0];
      command.fields = SplitFields(command.text.empty() ? "" : command.text.substr(1));
      command.end = close + 1;
      command.inBlock = inBlock;
      command.opener = inBlock ? opener : -1;
      page.commands.push_back(command);
      // The loop's own step then moves past the '>', so it is not reported as standing outside a
      // command.
      i = close;
    } else if (c == '>') {
      page.problems.push_back("a '>' outside a command");
    } else if (c == '{') {
      if (inBlock) page.problems.push_back("a block inside a block");
      inBlock = true;
      // Reset for each block, so that a block whose last preceding command is not one of O, o, E
      // or u does not inherit the opener of an earlier block. In <O 3>{<M "Go" 7>} the M is
      // command 1 and its opener is 0.
      opener = -1;
      if (!page.commands.empty() && std::string("OoEu").find(page.commands.back().letter) != std::string::npos) {
        opener = static_cast<int>(page.commands.size()) - 1;
      }
      run.push_back(' ');
    } else if (c == '}') {
      if (!inBlock) page.problems.push_back("a '}' outside a block");
      inBlock = false;
      run.push_back(' ');
    } else {
      run.push_back(c);
    }
  }
  AddProse(run, page.prose);
  if (inBlock) page.problems.push_back("a block that is never closed");
  return page;
}

// Accepts one optional sign followed by digits only: +7 gives 7, while an empty field, a lone '-'
// and 12a all give the fallback.
int FieldNumber(const std::string& field, int fallback) {
  if (field.empty()) return fallback;
  size_t i = (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (i == field.size()) return fallback;
  for (size_t j = i; j < field.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(field[j]))) return fallback;
  }
  return std::atoi(field.c_str());
}

static bool IsGroup(const std::string& field) { return !field.empty() && field[0] == '('; }

// Drops the opening mark, and the closing one only if it is there, so both (30) and an unclosed
// (30 give 30.
static std::string Inside(const std::string& field) {
  if (field.size() < 2) return "";
  const size_t close = field.back() == ')' || field.back() == '"' ? field.size() - 1 : field.size();
  return field.substr(1, close - 1);
}

// The field counts asked of N, Q, R and r match those in CommandTargets, where the target is field
// 2 or field 3. Change both together.
bool IsChoiceCommand(const ScannedCommand& command) {
  switch (command.letter) {
    case 'M':
    case 'g':
    case 'm':
    case 'd':
    case 'L':
    case 'S':
    case 'u': return true;
    case 'N':
    case 'Q': return command.fields.size() >= 3;
    case 'R':
    case 'r': return command.fields.size() >= 4;
    default: return false;
  }
}

// A target field that is missing adds nothing, but one that is present and not a number adds -1,
// so callers must check the range before using a target as an index.
std::vector<int> CommandTargets(const ScannedCommand& command) {
  std::vector<int> targets;
  const std::vector<std::string>& f = command.fields;
  auto add = [&](size_t index) {
    if (index < f.size()) targets.push_back(FieldNumber(f[index], -1));
  };
  switch (command.letter) {
    case 'M':
    case 'g':
    case 'm': add(1); break;
    case 'N':
    case 'Q':
      if (f.size() >= 3) add(2);
      break;
    case 'R':
    case 'r':
      if (f.size() >= 4) add(3);
      break;
    case 'p': add(0); break;
    case 'd':
    case 'L':
    case 'S':
      // Every plain number after the label: the chances and answers are grouped.
      for (size_t i = command.letter == 'S' ? 0 : 1; i < f.size(); ++i) {
        if (!IsGroup(f[i])) add(i);
      }
      break;
    default: break;
  }
  return targets;
}

std::vector<std::string> CommandLabels(const ScannedCommand& command) {
  std::vector<std::string> labels;
  for (const std::string& field : command.fields) {
    if (!field.empty() && field[0] == '"') labels.push_back(Inside(field));
  }
  return labels;
}

std::vector<std::string> CommandAnswers(const ScannedCommand& command) {
  std::vector<std::string> answers;
  if (command.letter != 'S') return answers;
  for (const std::string& field : command.fields) {
    if (IsGroup(field)) answers.push_back(Inside(field));
  }
  return answers;
}

// Searches the raw text rather than the fields, so marks inside labels and groups count too. A
// mark with no digit right after it is skipped.
std::vector<int> MarkedNumbers(const ScannedCommand& command, char mark) {
  std::vector<int> numbers;
  const std::string& t = command.text;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != mark || i + 1 >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i + 1]))) continue;
    numbers.push_back(std::atoi(t.c_str() + i + 1));
  }
  return numbers;
}

// Writes the total to sum, which must not be null. A group that holds no plain number adds 1000
// instead of 0, so (30) and (x) total 1030 and the bad group shows in the sum.
int ChanceGroups(const ScannedCommand& command, int* sum) {
  int groups = 0;
  *sum = 0;
  for (size_t i = 1; i < command.fields.size(); ++i) {
    if (!IsGroup(command.fields[i])) continue;
    ++groups;
    *sum += FieldNumber(Inside(command.fields[i]), 1000);
  }
  return groups;
}
