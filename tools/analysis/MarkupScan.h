// A static reading of one page's markup, for the checks on the whole book:
// its commands with their arguments cut into fields, the links they make,
// and its prose (the words outside commands).
#pragma once
#include <string>
#include <vector>

struct ScannedCommand {
  char letter = '\0';
  std::string text;                 // between '<' and '>', the letter first
  std::vector<std::string> fields;  // the arguments: "quoted", (grouped), or plain words
  size_t end = 0;                   // index just past its '>' in the page text
  bool inBlock = false;             // it stands inside a {...} block
  int opener = -1;                  // inside a block: index of the conditional command before it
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

// The paragraphs a command can lead to: choice targets with their fallbacks
// (M g N Q R r d S u) and the Prev link (p). Empty for every other command.
std::vector<int> CommandTargets(const ScannedCommand& command);
// The quoted labels and the accepted answers of a command.
std::vector<std::string> CommandLabels(const ScannedCommand& command);
std::vector<std::string> CommandAnswers(const ScannedCommand& command);
// Numbers written after '%' (items) or '$' (pictures) anywhere in the command.
std::vector<int> MarkedNumbers(const ScannedCommand& command, char mark);
// A field's number, or `fallback` when the field is no plain number.
int FieldNumber(const std::string& field, int fallback);
// The number of chance groups of a `d`.
int ChanceGroups(const ScannedCommand& command, int* sum);
// True when the command offers a choice (it takes a label and a target).
bool IsChoiceCommand(const ScannedCommand& command);
