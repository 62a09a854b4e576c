// Choice records: what each control of the page does when it is used.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "script/Grammar.h"

struct ChoiceRecord {
  char kind;                            // letter of the command: L d M g m N Q R S u
  int16_t item;                         // N, Q, R: item index; u: restart point
  int32_t value;                        // R: clamped value to store; L: luck number; d: first chance
  int8_t secondBound;                   // d: first + second chance
  int8_t thirdBound;                    // d: all three chances
  char answers[3][Limits::AnswerSize];  // S: accepted answers, "" when not given
  int16_t controlId;                    // CommandId::FirstChoice + button index, FirstAnswerBox + box index, 0 for none
  int16_t target;
  int16_t fallback;  // L, d, S: when the test fails or the answer is wrong
  int16_t secondTarget;
  int16_t thirdTarget;
};

struct ChoicesState {
  ChoiceRecord table[Limits::ChoiceTableSize];
  int16_t count = 0;
  // Commands still read their fields when the table is full; they land here
  // and never count.
  ChoiceRecord spare;
};
extern ChoicesState Choices;

inline ChoiceRecord (&ChoiceTable)[Limits::ChoiceTableSize] = Choices.table;
inline int16_t& ChoiceCount = Choices.count;

void ResetChoices();  // the values at program start

// The record that the running command fills: the next free one, or a spare
// when the table is full (so the at-once item commands still work).
// Inline: every command of every page asks for them.
inline bool ChoiceTableFull() { return ChoiceCount >= Limits::ChoiceTableSize; }
inline ChoiceRecord& NextChoiceRecord() { return ChoiceTableFull() ? Choices.spare : ChoiceTable[ChoiceCount]; }

// The choice commands, run by ExecuteCommand with the command's reading.
void RunPlainChoice(const CommandReading& reading);    // M g m
void RunChanceChoice(const CommandReading& reading);   // L d
void RunAnswerChoice(const CommandReading& reading);   // S
bool RunRestartChoice(const CommandReading& reading);  // u: false when its point is not saved
// Finishes a choice form of N, Q, R or r, whose item part is already done.
void RunItemChoice(const CommandReading& reading);
