// The command table and the one reader of a command's arguments and of a
// condition: what it reads from each form, and where it sees a mistake.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/Grammar.h"

namespace {

// Feeds command and condition text to the grammar readers and compares what they return, field by
// field or flattened to a short string. Each table row holds a piece of markup, the values read
// from it and the fault expected, if there is one. Values are compared on faulty rows too, since a
// reader returns what it had read up to and around the mistake. The string may be a temporary that
// is gone after the call, so a test must not follow a pointer from the result into the command
// text.
CommandReading Read(const std::string& command) {
  return ReadCommand(command.data(), static_cast<int16_t>(command.size()));
}

// A null message means no fault and gives an empty string. Columns count from 0 at the command
// letter: in "Aa" the fault at 1 is the second character.
std::string FaultOf(const CommandReading& r) {
  return r.fault.message == nullptr ? "" : std::string(r.fault.message) + " @" + std::to_string(r.fault.column);
}

TEST(Grammar, EveryLetterOfTheTableIsFoundAndNoOther) {
  int count = 0;
  const CommandShape* shapes = CommandShapes(count);
  std::string letters;
  for (int i = 0; i < count; ++i) {
    // Compares addresses, so a second row with the same letter would fail here: the lookup can
    // return only one of them.
    EXPECT_EQ(FindCommandShape(shapes[i].letter), &shapes[i]) << shapes[i].letter;
    letters += shapes[i].letter;
  }
  // Pins the order of the table as well as its letters, so a new command has to be added here at
  // the same place.
  EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWYadglmnoprsuv");
  for (char letter : {'Z', 'X', 'b', 'e', '\0', ' ', '%'}) EXPECT_EQ(FindCommandShape(letter), nullptr) << letter;
  EXPECT_TRUE(IsConditionalLetter('u'));
  EXPECT_FALSE(IsConditionalLetter('M'));
}

// A number is a run of digits, '+' and '-' read in 16 bits; one space may
// stand after the letter.
TEST(Grammar, ReadsNumbersAsTheEngineAlwaysHas) {
  // A '-' anywhere in the run makes the number negative and the digits around it join, so "A1-2"
  // reads as -12. 99999 keeps its low 16 bits, 34463, which is -31073 as a signed value. A run
  // with no digit, as in "A-", is a fault at its start.
  const struct {
    const char* command;
    int16_t number;
    const char* fault;
  } cases[] = {
      {"A12", 12, ""},
      {"A-12", -12, ""},
      {"A+12", 12, ""},
      {"A1-2", -12, ""},
      {"A 5", 5, ""},
      {"A99999", static_cast<int16_t>(99999 & 0xFFFF), ""},
      {"Aa", 0, "expects a sound number @1"},
      {"A-", 0, "expects a sound number @1"},
      {"A", 0, "expects a sound number @1"},
      {"A  5", 0, "expects a sound number @2"},  // a second space is not skipped
      {"A7 8", 7, "text after the command's arguments is not read @3"},
      {"V 3", 3, ""},
      {"W2", 2, ""},
      {"p 41", 41, ""},
  };
  for (const auto& c : cases) {
    const CommandReading r = Read(c.command);
    EXPECT_EQ(r.number, c.number) << c.command;
    EXPECT_EQ(FaultOf(r), c.fault) << c.command;
  }
}

TEST(Grammar, ReadsLabelsTargetsAndItemChanges) {
  // When something is missing, the fault stands at the end of the text: M "Go" is six characters
  // long and lacks its target at 6. When something is wrong, it stands at that character, as the z
  // of "r %4 z" at 5. Fields that were not reached keep their defaults: 0, LabelForm::None and
  // ValueForm::Number.
  const struct {
    const char* command;
    bool choice;
    LabelForm label;
    int16_t labelIndex;  // or the quoted label's length
    int16_t item;
    ValueForm value;
    // For an item value this is the item's number, and the form carries the sign: -%6 gives 6 with
    // NegatedItem, while -5 gives -5 with Number.
    int16_t valueNumber;
    int16_t target;
    const char* fault;
  } cases[] = {
      {"M \"Go on\" 41", true, LabelForm::Quoted, 5, 0, ValueForm::Number, 0, 41, ""},
      {"M $12 41", true, LabelForm::Picture, 12, 0, ValueForm::Number, 0, 41, ""},
      {"g %7 41", true, LabelForm::Item, 7, 0, ValueForm::Number, 0, 41, ""},
      {"M 41", true, LabelForm::None, 0, 0, ValueForm::Number, 0, 41,
       "a choice needs a label: \"text\", $picture or %item @2"},
      {"m \"\" 9", true, LabelForm::Quoted, 0, 0, ValueForm::Number, 0, 9, ""},
      {"M \"Go\"", true, LabelForm::Quoted, 2, 0, ValueForm::Number, 0, 0,
       "expects a target paragraph after the label @6"},
      {"g \"Walk on\" 14,", true, LabelForm::Quoted, 7, 0, ValueForm::Number, 0, 14,
       "text after the command's arguments is not read @14"},
      {"N %12", false, LabelForm::None, 0, 12, ValueForm::Number, 0, 0, ""},
      {"N %12 \"Take it\" 40", true, LabelForm::Quoted, 7, 12, ValueForm::Number, 0, 40, ""},
      {"Q x %3 ", false, LabelForm::None, 0, 3, ValueForm::Number, 0, 0, ""},  // the '%' is found past "x "
      {"N 12", false, LabelForm::None, 0, 0, ValueForm::Number, 0, 0, "expects an item, written %n @4"},
      {"R %4 500", false, LabelForm::None, 0, 4, ValueForm::Number, 500, 0, ""},
      {"r %4 -%6", false, LabelForm::None, 0, 4, ValueForm::NegatedItem, 6, 0, ""},
      {"R %4 %6", false, LabelForm::None, 0, 4, ValueForm::Item, 6, 0, ""},
      {"R %41 z \"Draw a card\" 464", true, LabelForm::Quoted, 11, 41, ValueForm::Random, 0, 464, ""},
      {"r %4 z", true, LabelForm::None, 0, 4, ValueForm::Number, 0, 0, "a random value 'z' works only with R @5"},
      {"r %4 -5 \"Rest\" 20", true, LabelForm::Quoted, 4, 4, ValueForm::Number, -5, 20, ""},
      {"R %1", false, LabelForm::None, 0, 1, ValueForm::Number, 0, 0, "expects a value @4"},
      {"l %9", false, LabelForm::None, 0, 9, ValueForm::Number, 0, 0, ""},
      {"s *3 ", false, LabelForm::None, 0, 3, ValueForm::Number, 0, 0, ""},
      {"s 0", false, LabelForm::None, 0, 0, ValueForm::Number, 0, 0, "expects a restart point, written *n @3"},
      {"u *2 \"Go to\"", true, LabelForm::Quoted, 5, 2, ValueForm::Number, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const CommandReading r = Read(c.command);
    SCOPED_TRACE(c.command);
    EXPECT_EQ(r.choice, c.choice);
    EXPECT_EQ(r.labelForm, c.label);
    // A quoted label is checked by its length, so "Go on" gives 5; a picture or item label by its
    // number, so $12 gives 12.
    EXPECT_EQ(c.label == LabelForm::Quoted ? r.label.length : r.labelIndex, c.labelIndex);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.valueForm, c.value);
    EXPECT_EQ(r.value, c.valueNumber);
    EXPECT_EQ(r.targets[0], c.target);
    EXPECT_EQ(FaultOf(r), c.fault);
  }
}

TEST(Grammar, ReadsChanceAndAnswerGroups) {
  // Each group is a chance or an answer with its own target, and the last bare number is the
  // fallback. In (9) 3 (1) 4 (2) 5 6 the targets are 3, 4 and 5 and the fallback is 6. A chance
  // without its ')' is reported but the numbers after it are still read, whereas an open answer
  // swallows the rest of the text: "open 2 1" is 8 characters and leaves no target.
  const struct {
    const char* command;
    int groups;
    int16_t first[3];  // chances, or answers' lengths
    int16_t targets[3];
    int16_t fallback;
    const char* fault;
  } cases[] = {
      {"d \"Roll\" (50) 100 (30) 101 102", 2, {50, 30, 0}, {100, 101, 0}, 102, ""},
      {"d \"Roll\" (80) 232 484", 1, {80, 0, 0}, {232, 0, 0}, 484, ""},
      {"L \"Luck\" (9) 3 (1) 4 (2) 5 6", 3, {9, 1, 2}, {3, 4, 5}, 6, ""},
      {"d \"Roll\" (50 2 1", 1, {50, 0, 0}, {2, 0, 0}, 1, "a chance is written (n) with its ')' @12"},
      {"d \"Roll\" 50 2 1", 1, {0, 0, 0}, {0, 0, 0}, 0, "expects a chance, written (n) @15"},
      {"S (seven) 30 (7) 30 31", 2, {5, 1, 0}, {30, 30, 0}, 31, ""},
      {"S (dark blue) 30 31", 1, {9, 0, 0}, {30, 0, 0}, 31, ""},
      {"S (a) 2 (b) 1", 2, {1, 1, 0}, {2, 1, 0}, 0, "expects a fallback target paragraph @13"},
      {"S (open 2 1", 1, {8, 0, 0}, {0, 0, 0}, 0, "an answer is written (text) with its ')' @11"},
  };
  for (const auto& c : cases) {
    const CommandReading r = Read(c.command);
    SCOPED_TRACE(c.command);
    // Stops this test on a mismatch, because the loop below indexes the groups by the expected
    // count.
    ASSERT_EQ(r.groups, c.groups);
    for (int g = 0; g < c.groups; ++g) {
      // The command letter decides which array is filled: S has answers, compared by length, and
      // the other letters here have chances.
      EXPECT_EQ(c.command[0] == 'S' ? r.answers[g].length : r.chances[g], c.first[g]) << g;
      EXPECT_EQ(r.targets[g], c.targets[g]) << g;
    }
    EXPECT_EQ(r.fallback, c.fallback);
    EXPECT_EQ(FaultOf(r), c.fault);
    EXPECT_TRUE(r.choice);
  }
}

// Writes each term as its depth, the join before it, '!' if negated, and then either "(" for a
// group or the test. So !(X %12) & ((%4 x 0) | (X %9)) becomes "0!X12 0&( 1x4 0 1|X9": the group
// stands at depth 0 and its two tests at depth 1.
std::string Terms(const std::string& command) {
  ConditionReading reading;
  ReadCondition(command.data(), static_cast<int16_t>(command.size()), ConditionStart(command.data(), 2), reading);
  std::string out;
  for (int16_t i = 0; i < reading.count; ++i) {
    const ConditionTerm& t = reading.terms[i];
    out += std::string(out.empty() ? "" : " ") + std::to_string(t.depth) + (t.join ? std::string(1, t.join) : "") +
           (t.negated ? "!" : "");
    if (t.group) {
      out += "(";
    } else {
      // X has no right side, so none is printed. A '%' before the right side tells an item from a
      // plain number: "=4 %4" against "=12 3".
      out += std::string(1, t.test.op) + std::to_string(t.test.item) +
             (t.test.op == 'X' ? "" : std::string(t.test.rightItem ? " %" : " ") + std::to_string(t.test.right));
    }
  }
  // The fault follows the terms, which shows how much was still read before or despite it.
  if (reading.fault.message != nullptr)
    out += std::string(" / ") + reading.fault.message + " @" + std::to_string(reading.fault.column);
  return out;
}

TEST(Grammar, ReadsConditionsIntoTestsAndGroups) {
  // A missing ')' is reported at the '(' left open, column 2, and a surplus one at its own place,
  // column 8. In == the second '=' is the fault and the right side stays 0. The '-' of -3 is
  // reported and passed over, so the test reads 3.
  const struct {
    const char* command;
    const char* terms;
  } cases[] = {
      {"O (%12 = 3) ", "0=12 3"},
      {"O (X %12)", "0X12"},
      {"O !(X %12) & ((%4 x 0) | (X %9))", "0!X12 0&( 1x4 0 1|X9"},
      {"O (%4 = %4)", "0=4 %4"},
      {"O (%4 y 1 2)", "0y4 12"},  // digit runs join as the evaluator joins them
      {"O (%4 == 3)", "0=4 0 / `==` is not an operator; write `=` @7"},
      {"O %4 x 2 ",
       " / a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes it @2"},
      {"O (X %1", "0X1 / the condition's parentheses do not pair up @2"},
      {"O (X %1))", "0X1 / the condition's parentheses do not pair up @8"},
      {"O (%4 = -3)", "0=4 3 / this character means nothing in a condition; the reader passes over it @8"},
      {"O", " / expects a condition, as in (X %4); an empty one is always false @1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Terms(c.command), c.terms) << c.command;
}

// A number comes with its scale, ten to the power of its digit count: 12 has 100 and 345 has 1000.
// This is what joining two runs takes, as 1 followed by 2 with scale 10 gives 1 * 10 + 2 = 12.
TEST(Grammar, ConditionTokensSkipSpacesAndJoinDigits) {
  const std::string text = "O (%12 x 345) & z";
  int16_t at = ConditionStart(text.data(), static_cast<int16_t>(text.size()));
  std::string ops;
  for (;;) {
    // The call moves the cursor past the token it returns, and an operator of '\0' marks the end
    // of the text. A character with no meaning, here z, comes back as '?'.
    const ConditionToken t = NextConditionToken(text.data(), static_cast<int16_t>(text.size()), at);
    if (t.op == '\0') break;
    ops += t.op;
    if (t.op == 'n') ops += "[" + std::to_string(t.digits) + "/" + std::to_string(t.scale) + "]";
  }
  EXPECT_EQ(ops, "(%n[12/100]xn[345/1000])&?");
}

}  // namespace

#include "script/MarkupPieces.h"

namespace {

// The pieces as letters: T text, C command, { } braces, > a stray '>', U a
// '<' cut off; each with its start and end.
std::string Pieces(const std::string& text) {
  std::string out;
  MarkupWalk walk = StartMarkupWalk(text.data(), static_cast<int32_t>(text.size()));
  for (MarkupPiece piece; NextMarkupPiece(walk, piece);) {
    // Indexed by the value of the piece's kind, so the letters must stay in the order of the
    // PieceKind enumerators.
    const char* names = "TC{}>U";
    out += names[static_cast<int>(piece.kind)] + std::to_string(piece.start) + "-" + std::to_string(piece.end) + " ";
  }
  return out;
}

TEST(MarkupPieces, CutAPageAsTheStaticReadersRead) {
  // An end is exclusive, so "plain words " runs 0-12. For a command it is the index of its '>',
  // and the next piece starts one further on: in a<M "Go" 12>b the '>' is at 11, the command is
  // 1-11 and the text after it starts at 12. A cut-off '<' ends where the next piece starts.
  const struct {
    const char* text;
    const char* pieces;
  } cases[] = {
      {"", ""},
      {"plain words ", "T0-12 "},
      {"a<M \"Go\" 12>b", "T0-1 C1-11 T12-13 "},
      {"<O (X %1)>3{shown}", "C0-9 T10-11 {11-12 T12-17 }17-18 "},
      {"x > y", "T0-2 >2-3 T3-5 "},
      // A '<' runs to the first markup character; one that is not '>' cuts it
      // off and is a piece of its own.
      {"<a <b>", "U0-3 C3-5 "},
      {"<a {b}>", "U0-3 {3-4 T4-5 }5-6 >6-7 "},
      {"end <G", "T0-4 U4-6 "},
      {"<>", "C0-1 "},
  };
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

// A caller that reads a command as running further moves the walk on.
TEST(MarkupPieces, TheWalkGoesOnFromWhereTheCallerMovesIt) {
  const std::string text = "<O (%4 > 2)>{x}";
  MarkupWalk walk = StartMarkupWalk(text.data(), static_cast<int32_t>(text.size()));
  MarkupPiece piece;
  ASSERT_TRUE(NextMarkupPiece(walk, piece));
  // The walk ends the command at the first '>', here the one inside the condition at 7.
  EXPECT_EQ(piece.end, 7);
  // Without this move the walk would go on at 8 and return " 2)" as text and the '>' at 11 as a
  // stray one before it reached the brace.
  walk.position = 12;  // past the later '>'
  ASSERT_TRUE(NextMarkupPiece(walk, piece));
  EXPECT_EQ(piece.kind, PieceKind::BlockOpen);
  EXPECT_EQ(piece.start, 12);
}

}  // namespace
