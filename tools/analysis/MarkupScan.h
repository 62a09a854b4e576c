// A static reading of one page's markup, for the checks on the whole book:
// its commands, each read by the engine's own reader (script/Grammar.h),
// the blocks they stand in, and its prose (the words outside commands).
#pragma once
#include <string>
#include <vector>

#include "script/Grammar.h"

struct ScannedCommand {
  char letter = '\0';
  std::string text;                      // between '<' and '>', the letter first
  CommandReading reading;                // its arguments, as the engine reads them
  std::vector<ConditionTerm> condition;  // O o: its tests and groups
  ReadFault conditionFault;              // O o: where the condition leaves its form
  size_t end = 0;                        // index just past its '>' in the page text
  bool inBlock = false;                  // it stands inside a {...} block
  int opener = -1;                       // inside a block: index of the conditional command before it
};

struct ScannedPage {
  std::string text;  // the page as the reader assembles it
  std::vector<ScannedCommand> commands;
  std::vector<std::string> prose;     // words outside commands, braces taken out
  std::vector<std::string> problems;  // markup that cannot be read at all
};

// The words of a page joined as the paragraph store assembles them.
std::string JoinWords(const std::vector<std::string>& words);
ScannedPage ScanPage(const std::string& text);
// Reads one command's text (between '<' and '>').
ScannedCommand ScanCommand(const std::string& text);

// A span of the command's text: a quoted label or an answer.
std::string SpanText(const ScannedCommand& command, const TextSpan& span);
// The paragraphs a command can lead to: choice targets with their fallbacks
// (M g m N Q R r L d S) and the Prev link (p). Empty for every other command.
std::vector<int> CommandTargets(const ScannedCommand& command);
// The quoted label and the accepted answers of a command.
std::vector<std::string> CommandLabels(const ScannedCommand& command);
std::vector<std::string> CommandAnswers(const ScannedCommand& command);
// Items whose value or carried flag the command reads: the tests of a
// condition, <l>, an item label and a copied value.
std::vector<int> ItemsRead(const ScannedCommand& command);
// The pictures a command shows: <V>, <v> and picture labels.
std::vector<int> PicturesShown(const ScannedCommand& command);
// True when the command offers a choice (for u: when its point is saved).
inline bool IsChoiceCommand(const ScannedCommand& command) { return command.reading.choice; }

// Whether a condition read by ReadCondition holds for the item table's
// current states: its tests left to right, '&' and '|' with equal precedence.
bool ConditionHolds(const std::vector<ConditionTerm>& terms);
