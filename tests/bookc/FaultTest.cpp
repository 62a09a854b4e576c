// Every kind of fault in a book source gives its file:line: message. Each
// case changes one thing in a small sound book held in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tools/bookc/BookCompiler.h"

namespace {

// Compiles a small sound book held in memory, usually with one thing changed, and compares the
// complete fault text with the expected one. MiniBook builds the source, a case edits it, and
// FaultText compiles it and joins the formatted faults, so a missing, extra or reordered fault
// fails the case. The expected line numbers rest on the layout of the base texts: a line added to
// one of them moves the numbers in many messages. The folder tests work on real files instead,
// which they set up under the test's temporary directory and load with LoadBookFolder.
const char* const BaseIni =
    "title = Test\ncopyright = Tests Ltd\nlanguage = English\nauthor = A. Tester\n"
    "opening_picture = 0\nextra_credits = \" \"\nbook_picture = 1\nweb_site = www.example.org\n"
    "contact = c@example.org\nsupport = s@example.org\n";
// The table has a row of each kind, and the cases refer to them by number: 1 is the Number, 2 the
// StateList with states, 3 the PictureList. Each detail is paragraph 2, which TextFile writes.
// Rows end in a tab even when the list is empty, because a row needs all 7 columns.
const char* const BaseItems =
    "index\tname\tkind\tcount\tminimum\tdetail\tlist\n"
    "0\tKey\tStateList\t0\t0\t2\t\n"
    "1\tGold\tNumber\t11\t0\t2\t\n"
    "2\tMood\tStateList\t2\t0\t2\tcalm|afraid\n"
    "3\tMap\tPictureList\t2\t0\t2\t0|1\n";
// Its target, 2, is the other ordinary page that TextFile writes, so the choice leads somewhere.
const char* const BaseMarkup = "Hello <M \"Go\" 2> <G>";

// The menu's pages, which every book writes.
const char* const MenuPages = ":: 3 special\n:: 4 special\n:: 5 special\n:: 6 special\n";

std::string TextFile(const std::string& markup) {
  return ":: 0 special\n:: 1 Start\n" + markup + "\n:: 2 Detail\nThe detail page. <G>\n" + MenuPages;
}

// The table sizes here set the ranges quoted in the expected messages: pictures 0 to 1, sounds 0
// to 0, restart points 0 to 0. Adding a row to a table changes those messages.
BookSource MiniBook(const std::string& markup = BaseMarkup) {
  BookSource source = EmptyBookSource();
  source.ini = {"book.ini", BaseIni, true};
  source.items = {"items.tsv", BaseItems, true};
  source.pictures = {"pictures.tsv",
                     "index\tresource_id\twidth\theight\tsubject\n0\t1100\t80\t67\topening\n1\t1701\t50\t60\tmap\n",
                     true};
  source.sounds = {"sounds.tsv", "index\tname\tdescription\n0\tARROW\tan arrow\n", true};
  // The one restart point has an empty name and returns to paragraph 1. Cases replace the text
  // "0\t\t1" to change the name or the paragraph.
  source.restarts = {"restart.tsv", "index\tname\tparagraph\n0\t\t1\n", true};
  // The flag is separate from the list of texts. One of the table cases clears both to stand for a
  // folder without text/.
  source.hasTextFolder = true;
  source.texts = {{"text/a.txt", TextFile(markup), true}};
  return source;
}

// Joins the faults with line ends between them and none at the end, so one fault compares equal to
// its bare message and a sound book gives "".
std::string FaultText(const BookSource& source) {
  const BookLoad load = CompileBookSource(source);
  std::string text;
  for (const BookFault& fault : load.faults) text += (text.empty() ? "" : "\n") + FormatFault(fault);
  // Ties the status to the faults: a book without faults must be Loaded, and one with faults must
  // not be. A case that expects "" therefore also proves that the book compiled.
  EXPECT_EQ(load.status == LoadStatus::Loaded, text.empty());
  return text;
}

// Changes the first occurrence only, so from must be long enough to pick out the intended place.
// The return type has to stay void, because a failing ASSERT returns from the function without a
// value.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // Without this check a from text that no longer occurs would make replace throw. The ASSERT
  // names the missing text, but it ends only this function: the caller goes on with the text
  // unchanged.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A test in n nested "!( )": the operator stack holds the n '!' and the 'X'.
std::string NestedNots(int n) {
  // For n = 2 this gives "!(!((X %1)))". The stack then holds n + 1 entries, so 8 fills the limit
  // of 9 and 9 needs 10, the first count to be a fault.
  std::string condition = "(X %1)";
  for (int i = 0; i < n; ++i) condition = "!(" + condition + ")";
  return condition;
}

// (T) & ((T) & (... (T))) with k '&': each level leaves its result on the
// operand stack, and the innermost comparison adds two more.
std::string NestedAnds(int k) {
  // For k = 1 this gives "(%1 = 0) & ((%1 = 0))". The operand stack needs k + 2 entries: 7 gives 9
  // and passes, 8 gives 10. The operator stack holds the k '&' and the innermost '=', so it passes
  // at 8 with 9 entries and fails at 9 with 10. That is why 9 expects two faults and 8 only one.
  std::string condition = "(%1 = 0)";
  for (int i = 0; i < k; ++i) condition = "(%1 = 0) & (" + condition + ")";
  return condition;
}

// The other tests rest on this one. If the base book had a fault of its own, its message would
// turn up in their results too.
TEST(BookcFaults, TheBaseBookIsSound) { EXPECT_EQ(FaultText(MiniBook()), ""); }

TEST(BookcFaults, MarkupFaults) {
  // One character over the label limit. substr(1) drops a character to give the longest label
  // accepted, 99.
  const std::string longLabel(100, 'x');
  // After '!', "((X %1) & (X %2))" is accepted, but a second operator in the group, or a further
  // group inside it, gives this message.
  const std::string notGroup =
      "text/a.txt:3: <O>: after '!', a group holds tests alone, with at most one '&' or '|' between them: the reader "
      "can apply the '!' before the group ends";
  // The space after a word counts: 298 letters need 299 places and pass, 299 letters need 300 and
  // fail. Words share the buffer until it is emptied: 140 + 1 + 160 + 1 is 302 and fails, while
  // 151 letters are past the 150 mark at their space, so the next word starts afresh and may have
  // 298. A command such as <B> empties it as well, but the end of a block does not: 200 letters
  // inside and 99 after make 300 with the space.
  const std::string wordFault =
      "text/a.txt:3: the reader's word buffer reaches 300 characters here (a word, the space after it and any text "
      "gathered before it); it holds 299";
  // Each markup becomes page 1 of the base book. Many cases come in pairs at the two sides of a
  // limit, so a check that is off by one fails one of the two. An empty faults text means that the
  // markup must compile. One markup can give several faults, which are expected in the order of
  // their commands. The length of a command leaves out its angle brackets: a label of 400
  // characters with 3 before it and 3 after it gives the 406 of the message. A command spread over
  // lines is reported at the line where it begins.
  struct Case {
    std::string markup;
    std::string faults;
  } cases[] = {
      // Targets.
      {"<M \"Go\" 713>", "text/a.txt:3: <M>: target paragraph 713 is outside 0 to 712"},
      {"<g \"Go\" 0>", "text/a.txt:3: <g>: target paragraph 0 is a special page"},
      {"<M \"Go\">", "text/a.txt:3: <M>: expects a target paragraph after the label"},
      {"<M \"Go\" 40> <n 41>",
       "text/a.txt:3: <M>: target paragraph 40 is not written: the reader would show an empty page\n"
       "text/a.txt:3: <n>: target paragraph 41 is not written: the reader would show an empty page"},
      {"<n 0> <p -1>",
       "text/a.txt:3: <n>: target paragraph 0 is a special page\n"
       "text/a.txt:3: <p>: target paragraph -1 is outside 0 to 712"},
      {"<N %0 \"Take\" 0>", "text/a.txt:3: <N>: target paragraph 0 is a special page"},
      {"<r %1 5 \"Rest\" 900>", "text/a.txt:3: <r>: target paragraph 900 is outside 0 to 712"},
      {"<L \"Luck\" (5) 0 2>", "text/a.txt:3: <L>: target paragraph 0 is a special page"},
      {"<d \"Roll\" (50) 2 (30) 1 713>", "text/a.txt:3: <d>: target paragraph 713 is outside 0 to 712"},
      {"<S (seven) 2 (7) 0 1>", "text/a.txt:3: <S>: target paragraph 0 is a special page"},
      // Labels.
      {"<M 2>", "text/a.txt:3: <M>: a choice needs a label: \"text\", $picture or %item"},
      {"<M $2 2>", "text/a.txt:3: <M>: picture 2 is outside the table (the book's picture table has rows 0 to 1)"},
      {"<M %4 2>", "text/a.txt:3: <M>: item 4 is outside the table (the book's item table has rows 0 to 3)"},
      {"<M \"" + longLabel + "\" 2>", "text/a.txt:3: <M>: label has 100 characters; the limit is 99"},
      {"<M \"" + longLabel.substr(1) + "\" 2>", ""},
      {"<u *0 \"" + longLabel + "\">{x}", "text/a.txt:3: <u>: label has 100 characters; the limit is 99"},
      // Items, pictures, sounds and restart points.
      {"<l %9>", "text/a.txt:3: <l>: item 9 is outside the table (the book's item table has rows 0 to 3)"},
      {"<l 1>", "text/a.txt:3: <l>: expects an item, written %n"},
      {"<R %1 %7> <R %1 -%2> <r %1 -%3>",
       "text/a.txt:3: <R>: item 7 is outside the table (the book's item table has rows 0 to 3)"},
      {"<r %1 z> <R %1 z>", "text/a.txt:3: <r>: a random value 'z' works only with R"},
      {"<R %1>", "text/a.txt:3: <R>: expects a value"},
      {"<A 1> <A 0>", "text/a.txt:3: <A>: sound 1 is outside the table (the book's sound table has rows 0 to 0)"},
      {"<V 2> <v -1>",
       "text/a.txt:3: <V>: picture 2 is outside the table (the book's picture table has rows 0 to 1)\n"
       "text/a.txt:3: <v>: picture -1 is outside the table (the book's picture table has rows 0 to 1)"},
      {"<s *1 >",
       "text/a.txt:3: <s>: restart point 1 is outside the table (the book's restart point table "
       "has rows 0 to 0)"},
      {"<s 0>", "text/a.txt:3: <s>: expects a restart point, written *n"},
      {"<u *2 \"Back\">{to the quay}",
       "text/a.txt:3: <u>: restart point 2 is outside the table (the book's restart point table has rows 0 to 0)"},
      {"<W 3>", "text/a.txt:3: <W>: alignment 3 is not 0 (left), 1 (centre) or 2 (right)"},
      // Conditions.
      {"<O (%12 = 1) >{x}<o (%1 = %5)>{y}<E>{z}",
       "text/a.txt:3: <O>: item 12 is outside the table (the book's item table has rows 0 to 3)\n"
       "text/a.txt:3: <o>: item 5 is outside the table (the book's item table has rows 0 to 3)"},
      {"<O !(X %1) & ((%1 x 0) | (X %3))>{x}", ""},
      {"<O (X %1>{x}", "text/a.txt:3: <O>: the condition's parentheses do not pair up"},
      // Mistakes in the grammar itself.
      {"<Z \"Walk on\" 2>", "text/a.txt:3: unknown command letter 'Z'; the reader passes over it"},
      {"<b \"Walk on\" 2>", "text/a.txt:3: unknown command letter 'b'; the reader passes over it; did you mean <g>?"},
      {"<e>{x}",
       "text/a.txt:3: unknown command letter 'e'; the reader passes over it; did you mean <E>?\n"
       "text/a.txt:3: '{' must follow a conditional command (O, o, E or u)"},
      {"<g \"Walk on\" 2,>", "text/a.txt:3: <g>: text after the command's arguments is not read"},
      {"<O (%1 == 3)>{x}", "text/a.txt:3: <O>: `==` is not an operator; write `=`"},
      {"<O (%1 > 2)>{x}",
       "text/a.txt:3: <O>: '>' ends the command, so the test stops there; to compare, write x for greater than and y "
       "for less than, as in (%4 x 2)"},
      {"<O (%1 >= 3) >{x}",
       "text/a.txt:3: <O>: '>' ends the command, so the test stops there; to compare, write x for greater than and y "
       "for less than, as in (%4 x 2)"},
      {"<O %1 x 2 >{x}",
       "text/a.txt:3: <O>: a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes "
       "it"},
      {"<O (%1 x 2) & X %2>{x}",
       "text/a.txt:3: <O>: a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes "
       "it"},
      {"<O (%1 x 2 & X %2)>{x}",
       "text/a.txt:3: <O>: a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes "
       "it"},
      {"<O (%0 = %0)>{always shown}", ""},
      {"<O>{x}", "text/a.txt:3: <O>: expects a condition, as in (X %4); an empty one is always false"},
      {"<O (%1 = -3)>{x}", "text/a.txt:3: <O>: this character means nothing in a condition; the reader passes over it"},
      {"<O (X %1) (X %2)>{x}", "text/a.txt:3: <O>: expects '&' or '|' between two tests"},
      {"<O (X %1) & ((X %2) | (X %3) & (X %0))>{x}", ""},
      {"<O !((X %1) & (X %2) | (X %2))>{x}", notGroup},
      {"<O !(((X %1) & (X %2)) & (X %3))>{x}", notGroup},
      {"<O !((X %1) & (X %2))>{x}", ""},
      {"<O !((X %1))>{x}", ""},
      // Chances and answers.
      {"<d \"Roll\" (50) 2 (60) 1 2>",
       "text/a.txt:3: <d>: percentage chances must be 0 or more and add up to 100 at most"},
      {"<d \"Roll\" (50 2 1>", "text/a.txt:3: <d>: a chance is written (n) with its ')'"},
      {"<d \"Roll\" 50 2 1>", "text/a.txt:3: <d>: expects a chance, written (n)"},
      {"<L \"Luck\" (200) 2 1>",
       "text/a.txt:3: <L>: luck number 200 is outside 1 to 20: the reader draws 1 to 20 and the luck holds when the "
       "draw is at most this number"},
      {"<L \"Luck\" (21) 2 1>",
       "text/a.txt:3: <L>: luck number 21 is outside 1 to 20: the reader draws 1 to 20 and the luck holds when the "
       "draw is at most this number"},
      {"<L \"Luck\" (20) 2 1> <L \"Luck\" (1) 2 1>", ""},
      {"<S (the harbour at night) 2 1>",
       "text/a.txt:3: <S>: answer 'the harbour at night' has 20 characters; the limit is 19"},
      {"<S (the harbour at nigh) 2 1>", ""},
      {"<S (open 2 1>", "text/a.txt:3: <S>: an answer is written (text) with its ')'"},
      {"<S (a) 2 (b) 1>", "text/a.txt:3: <S>: expects a fallback target paragraph"},
      // Structure.
      {"Hello <B bold", "text/a.txt:3: '<' is not closed by '>'"},
      {"<B <D>", "text/a.txt:3: '<' is not closed by '>'"},
      {"<M \"Go 2>", "text/a.txt:3: quote is not closed before '>'"},
      {"<O (X %1)>{shown", "text/a.txt:3: '{' is not closed by '}'"},
      {"text }", "text/a.txt:3: '}' without '{'"},
      {"a > b", "text/a.txt:3: '>' outside a command"},
      {"{block}", "text/a.txt:3: '{' must follow a conditional command (O, o, E or u)"},
      {"<O (X %1)> text", "text/a.txt:3: <O> must be followed by a block in braces { }"},
      {"<E>", "text/a.txt:3: <E> must be followed by a block in braces { }"},
      {"<O (X %1)> 12{skip}", ""},
      {"<O (X %1)>{a <O (X %2)>{b} c}",
       "text/a.txt:3: a block inside a block: blocks do not nest\ntext/a.txt:3: '}' without '{'"},
      {"<M \"" + std::string(400, 'y') + "\" 2>",
       "text/a.txt:3: command has 406 characters; the limit is 399\n"
       "text/a.txt:3: <M>: label has 400 characters; the limit is 99"},
      {"<H>Title<J> <F> Text", ""},
      {"<H>Title <F> Text", "text/a.txt:3: <H> without <J>: the heading runs to the end of the page"},
      {"Text<J>", "text/a.txt:3: <J> without <H>"},
      {"<H>  " + std::string(149, 'h') + " " + std::string(149, 'h') + "<J>", ""},
      {"<H>" + std::string(300, 'h') + "<J>", "text/a.txt:3: heading text reaches 300 characters; the limit is 299"},
      // The reader's word buffer outside headings: text gathers until a
      // command, or a space after 150 characters.
      {std::string(298, 'w'), ""},
      {std::string(299, 'w'), wordFault},
      {std::string(300, 'w'), wordFault},
      {"Before " + std::string(300, 'w') + " after", wordFault},
      {std::string(140, 'a') + " " + std::string(160, 'b'), wordFault},
      {std::string(151, 'a') + " " + std::string(298, 'b'), ""},
      {std::string(200, 'a') + "<B>" + std::string(200, 'b'), ""},
      {"<O (X %1)>{" + std::string(200, 'a') + "}" + std::string(99, 'b'), wordFault},
      {"<O (X %1)>{" + std::string(200, 'a') + "}" + std::string(98, 'b'), ""},
      {"<O (X %1)>{" + std::string(20, 'a') + "}" + std::string(300, 'b'), wordFault},
      {"Hello\n" + std::string(310, 'w'),
       "text/a.txt:4: the reader's word buffer reaches 300 characters here (a "
       "word, the space after it and any text gathered before it); it holds 299"},
      // The evaluator's stacks of ten.
      {"<O " + NestedNots(8) + ">{x}", ""},
      {"<O " + NestedNots(9) + ">{x}",
       "text/a.txt:3: <O>: the condition needs 10 entries on the evaluator's operator stack; the limit is 9"},
      {"<O " + NestedAnds(7) + ">{x}", ""},
      {"<O (X %1)>{x}<o " + NestedAnds(8) + ">{y}",
       "text/a.txt:3: <o>: the condition needs 10 entries on the evaluator's operand stack; the limit is 9"},
      {"<O " + NestedAnds(9) + ">{x}",
       "text/a.txt:3: <O>: the condition needs 11 entries on the evaluator's operand stack; the limit is 9\n"
       "text/a.txt:3: <O>: the condition needs 10 entries on the evaluator's operator stack; the limit is 9"},
      // The line of a fault is the line of its command.
      {"Hello\n\n<M \"Go\"\n 713>", "text/a.txt:5: <M>: target paragraph 713 is outside 0 to 712"},
  };
  // The markup is added to the failure message, because the expected fault alone often does not
  // tell which case failed.
  for (const Case& c : cases) { EXPECT_EQ(FaultText(MiniBook(c.markup)), c.faults) << c.markup; }
}

TEST(BookcFaults, ParagraphFaults) {
  // Five letters and a space take 6 places, so the loop below fills 6414 of the page's 6419.
  const std::string word(5, 'w');
  std::string fits, tooLong;
  for (int i = 0; i < 1069; ++i) fits += word + " ";  // 6414 characters with the spaces
  // This must come before fits gets its own last word, since tooLong starts as a copy of fits. The
  // last word counts with its space too: 5 + 1 takes the page to 6420, one over, and "abcd" with 4
  // + 1 to exactly 6419.
  tooLong = fits + word;                              // 6420
  fits += "abcd";                                     // 6419
  struct Case {
    std::string text;
    std::string faults;
  } cases[] = {
      {TextFile(fits), ""},
      {TextFile(tooLong), "text/a.txt:2: paragraph 1 needs 6420 characters; a page holds at most 6419"},
      {":: 0 special\nno text here\n:: 1\n:: 2\n" + std::string(MenuPages),
       "text/a.txt:1: a special page has no text, but paragraph 0 has some"},
      {TextFile(BaseMarkup) + ":: 1 Again\n", "text/a.txt:10: paragraph 1 is already written at text/a.txt:2"},
      {TextFile(BaseMarkup) + ":: 713\n", "text/a.txt:10: paragraph number 713 is outside 0 to 712"},
      {TextFile(BaseMarkup) + ":: twelve\nlost text\n",
       "text/a.txt:10: a paragraph header reads ':: N' with a number N"},
      {"\nstray words\n" + TextFile(BaseMarkup), "text/a.txt:2: text before the first paragraph header ':: N'"},
      {TextFile("caf\xC3\xA9 \xC4\x80 ok"), "text/a.txt:3: character U+0100 has no Windows-1252 form"},
      {TextFile("bad \xFF byte"), "text/a.txt:3: invalid UTF-8 byte sequence"},
      {TextFile("<M \"Go on\n41>"), "text/a.txt:3: quote is not closed on its line"},
  };
  for (const Case& c : cases) {
    BookSource source = MiniBook();
    // Only the paragraph text is replaced. The tables still refer to paragraphs 1 and 2, so a text
    // that left either out would bring further faults.
    source.texts[0].text = c.text;
    // The page-size texts run to over 6400 characters, so the message shows only the first 60.
    EXPECT_EQ(FaultText(source), c.faults) << c.text.substr(0, 60);
  }
}

// The pages the reader opens by number, and the page each restart point
// returns to, are the book's to write.
TEST(BookcFaults, FixedPagesAndRestartParagraphs) {
  struct Case {
    std::string text;
    std::string restarts;
    std::string faults;
  } cases[] = {
      {":: 0 special\n:: 2 Detail\nThe page. <G>\n" + std::string(MenuPages), "0\t\t2",
       "text/a.txt:1: paragraph 1 is not written: the story begins there"},
      {":: 0 special\n:: 1 Start\nGo. <M \"Go\" 2> <G>\n:: 2 Detail\nThe page. <G>\n:: 3 special\n", "0\t\t1",
       "text/a.txt:1: paragraph 4 is not written: the menu's Credits open it\n"
       "text/a.txt:1: paragraph 5 is not written: the menu's Information opens it\n"
       "text/a.txt:1: paragraph 6 is not written: the menu's Hints open it"},
      {TextFile("<s *0 > Saved. <G>"), "0\t\t1", ""},
      {":: 0 special\n:: 1 Start\nGo. <M \"Go\" 2> <G>\n:: 2 Detail\n<s *0 > The page. <G>\n" + std::string(MenuPages),
       "0\t\t1",
       "text/a.txt:5: <s>: paragraph 2 saves restart point 0, but restart.tsv line 2 gives the point paragraph 1: a "
       "restart would land there"},
  };
  for (const Case& c : cases) {
    BookSource source = MiniBook();
    source.texts[0].text = c.text;
    // The first and the later cases share this step; where the row stays "0\t\t1" the replacement
    // changes nothing.
    Replace(source.restarts.text, "0\t\t1", c.restarts);
    EXPECT_EQ(FaultText(source), c.faults) << c.text;
  }
}

TEST(BookcFaults, ParagraphsRepeatedAcrossFiles) {
  BookSource source = MiniBook();
  source.texts.push_back({"text/b.txt", "\n:: 2 Again\nMore. <G>\n", true});
  EXPECT_EQ(FaultText(source), "text/b.txt:2: paragraph 2 is already written at text/a.txt:4");
}

// A case here is a function that edits the source, since the faults lie in different files and
// some cases change more than text, such as whether a file is present.
TEST(BookcFaults, TableFaults) {
  using Edit = std::function<void(BookSource&)>;
  // The pointer to member selects the file to edit, so one helper serves the tables and book.ini
  // alike. The parameters are taken by value and captured by copy, because the returned function
  // runs in the loop below, after this call has ended.
  auto change = [](SourceFile BookSource::*file, std::string from, std::string to) -> Edit {
    return [=](BookSource& source) { Replace((source.*file).text, from, to); };
  };
  std::string manySounds = "index\tname\tdescription\n";
  for (int i = 0; i < 40; ++i) manySounds += std::to_string(i) + "\tSOUND" + std::to_string(i) + "\tx\n";
  // The loop adds 256 entries to the first, making 257. They alternate between 0 and 1, both valid
  // pictures, so the length of the list is the only thing wrong.
  std::string pictures257 = "0";
  for (int i = 1; i < 257; ++i) pictures257 += "|" + std::to_string(i % 2);
  // The longest text accepted and one character more. The language key is given the longer one too
  // and must pass, as the limit does not apply to it.
  const std::string info1000(1000, 'i'), info1001(1001, 'i');
  std::string accented1000;
  // Each letter takes two bytes in UTF-8, so this is 2000 bytes but 1000 characters. It must pass,
  // which shows that the limit counts characters and not bytes.
  for (int i = 0; i < 1000; ++i) accented1000 += "\xC3\xA9";
  const std::string infoLimit = " characters; the built-in screens show at most 1000";
  // The edits replace whole runs of columns, tabs included, so that the first match falls in the
  // right row. Where a limit has two sides, both are tried: a list may have 256 entries, as one
  // byte indexes 0 to 255, and 257 is a fault. A Number with count 11 has 10 as its highest value,
  // so a minimum of 11 is a fault. Picture sizes are judged doubled: a width of 31 gives 62
  // pixels, under 64, and a height of 281 gives 562, over 560.
  struct Case {
    Edit edit;
    std::string faults;
  } cases[] = {
      // Items.
      {change(&BookSource::items, "1\tGold\tNumber\t11\t0\t2\t", "1\tGold\tNumber\t11\t0\t2\tx|y"),
       "items.tsv:3: item 1: a Number has no list"},
      {change(&BookSource::items, "StateList\t2\t0\t2\tcalm|afraid", "StateList\t3\t0\t2\tcalm|afraid"),
       "items.tsv:4: item 2: a StateList with count 3 lists 2 states; it must list none or exactly 3"},
      {change(&BookSource::items, "StateList\t2\t0\t2\tcalm|afraid", "StateList\t2\t0\t2\t"), ""},
      {change(&BookSource::items, "PictureList\t2\t0\t2\t0|1", "PictureList\t3\t0\t2\t0|1"),
       "items.tsv:5: item 3: a PictureList with count 3 lists 2 pictures"},
      {change(&BookSource::items, "PictureList\t2\t0\t2\t0|1", "PictureList\t2\t0\t2\t0|7"),
       "items.tsv:5: picture 7 is outside the table (the book's picture table has rows 0 to 1)"},
      {change(&BookSource::items, "PictureList\t2\t0\t2\t0|1", "PictureList\t2\t0\t2\t0|x"),
       "items.tsv:5: list entry 'x' is not a picture index"},
      {change(&BookSource::items, "PictureList\t2\t0\t2\t0|1", "PictureList\t0\t0\t2\t"),
       "items.tsv:5: item 3: a PictureList needs at least one picture"},
      {change(&BookSource::items, "Number\t11\t0", "Number\t11\t11"),
       "items.tsv:3: item 1: minimum 11 is above count - 1 (10)"},
      {change(&BookSource::items, "Number\t11\t0", "Number\t11\t-1"), ""},
      {change(&BookSource::items, "StateList\t2\t0\t2", "StateList\t2\t-1\t2"),
       "items.tsv:4: item 2: only a Number may have a minimum below 0"},
      {change(&BookSource::items, "0\tKey\tStateList\t0\t0\t2", "0\tKey\tStateList\t0\t0\t713"),
       "items.tsv:2: item 0: detail paragraph 713 is outside 0 to 712"},
      {change(&BookSource::items, "0\tKey\tStateList\t0\t0\t2", "0\tKey\tStateList\t0\t0\t7"),
       "items.tsv:2: item 0: detail paragraph 7 is not written by the book"},
      {change(&BookSource::items, "0\tKey\tStateList\t0\t0\t2", "0\tKey\tStateList\t0\t0\t0"),
       "items.tsv:2: item 0: detail paragraph 0 is a special page"},
      {change(&BookSource::items, "Key\tStateList", "Key\tFlag"),
       "items.tsv:2: unknown kind 'Flag' (StateList, Number or PictureList)"},
      {change(&BookSource::items, "Gold\tNumber\t11", "Gold\tNumber\televen"),
       "items.tsv:3: count 'eleven' is not a number from 0 to 32767"},
      {change(&BookSource::items, "Gold\tNumber\t11\t0\t2\t", "Gold\tNumber\t11\t0\t2"),
       "items.tsv:3: expected 7 tab-separated columns, found 6"},
      {change(&BookSource::items, "1\tGold", "5\tGold"), "items.tsv:3: index 5 out of order: expected 1"},
      {change(&BookSource::items, "index\tname", "number\tname"),
       "items.tsv:1: the header line must name the columns index, name, kind, count, minimum, detail, list"},
      {change(&BookSource::items, "Key", "K\xC4\x80y"), "items.tsv:2: character U+0100 has no Windows-1252 form"},
      // A list's state index is one byte.
      {change(&BookSource::items, "0\tKey\tStateList\t0", "0\tKey\tStateList\t256"), ""},
      {change(&BookSource::items, "0\tKey\tStateList\t0", "0\tKey\tStateList\t257"),
       "items.tsv:2: item 0: a StateList with count 257 has more entries than one state byte can index (at most 256)"},
      {change(&BookSource::items, "PictureList\t2\t0\t2\t0|1", "PictureList\t257\t0\t2\t" + pictures257),
       "items.tsv:5: item 3: a PictureList with count 257 has more entries than one state byte can index (at most "
       "256)"},
      // Pictures, sounds, restart points. Pictures and sounds follow the
      // asset generator's rules.
      {change(&BookSource::pictures, "1100\t80", "70000\t80"),
       "pictures.tsv:2: resource_id '70000' is not a number from 1 to 65535"},
      {change(&BookSource::pictures, "1100\t80", "0\t80"),
       "pictures.tsv:2: resource_id '0' is not a number from 1 to 65535"},
      {change(&BookSource::pictures, "1\t1701", "1\t1100"), "pictures.tsv:3: resource_id 1100 appears twice"},
      {change(&BookSource::pictures, "1\t1701", "1\t1108"),
       "pictures.tsv:3: resource_id 1108 belongs to the icon bar's bitmaps 1107 to 1115"},
      {change(&BookSource::pictures, "1701\t50\t60", "1701\t31\t60"),
       "pictures.tsv:3: picture 1701 would be 62 x 120 pixels, outside 64..321 x 93..560"},
      {change(&BookSource::pictures, "1701\t50\t60", "1701\t160\t281"),
       "pictures.tsv:3: picture 1701 would be 320 x 562 pixels, outside 64..321 x 93..560"},
      {change(&BookSource::pictures, "1701\t50\t60", "1701\t0\t60"),
       "pictures.tsv:3: width '0' is not a number from 1 to 65535"},
      {change(&BookSource::pictures, "1100\t80\t67", "1100\t1\t1"), ""},  // the opening picture's size is fixed
      {change(&BookSource::sounds, "0\tARROW", "0\tBIG ARROW"),
       "sounds.tsv:2: sound name 'BIG ARROW' must be 1 to 64 of A-Z, 0-9 and _"},
      {change(&BookSource::sounds, "0\tARROW", "0\tArrow"),
       "sounds.tsv:2: sound name 'Arrow' must be 1 to 64 of A-Z, 0-9 and _"},
      {change(&BookSource::sounds, "0\tARROW", "0\t" + std::string(65, 'A')),
       "sounds.tsv:2: sound name '" + std::string(65, 'A') + "' must be 1 to 64 of A-Z, 0-9 and _"},
      {change(&BookSource::sounds, "0\tARROW", "0\t" + std::string(64, 'A')), ""},
      {change(&BookSource::sounds, "0\tARROW", "0\t3ARROWS"),
       "sounds.tsv:2: sound name '3ARROWS' must not start with a digit"},
      // The asset generator's recipe column may follow the description, and only it.
      {change(&BookSource::sounds, "description\n0\tARROW\tan arrow", "description\trecipe\n0\tARROW\tan arrow\tarrow"),
       ""},
      {change(&BookSource::sounds, "description\n0\tARROW\tan arrow", "description\trecipe\n0\tARROW\tan arrow"),
       "sounds.tsv:2: expected 4 tab-separated columns, found 3"},
      {change(&BookSource::sounds, "description\n", "description\tvolume\n"),
       "sounds.tsv:1: the header line must name the columns index, name, description, recipe (optional)"},
      {change(&BookSource::sounds, "0\tARROW\tan arrow\n", "0\tARROW\tan arrow\n1\tARROW\tanother\n"),
       "sounds.tsv:3: sound name 'ARROW' appears twice"},
      {[&](BookSource& source) { source.sounds.text = manySounds; },
       "sounds.tsv:41: the sound table holds at most 39 rows"},
      {change(&BookSource::restarts, "0\t\t1", "0\t" + std::string(298, 'n') + "\t1"), ""},
      {change(&BookSource::restarts, "0\t\t1", "0\t" + std::string(299, 'n') + "\t1"),
       "restart.tsv:2: restart point name has 299 characters; with the space after it the reader's word buffer "
       "holds 298"},
      {change(&BookSource::restarts, "0\t\t1", "0\t\t0"), "restart.tsv:2: target paragraph 0 is a special page"},
      {change(&BookSource::restarts, "0\t\t1", "0\t\t1\n1\t\t1000"),
       "restart.tsv:3: target paragraph 1000 is outside 0 to 712"},
      // book.ini.
      {change(&BookSource::ini, "language = English\n", "language = English\nlanguage = French\n"),
       "book.ini:4: key 'language' is repeated (first on line 3)"},
      {change(&BookSource::ini, "author = A. Tester\n", ""), "book.ini:1: missing key 'author'"},
      {change(&BookSource::ini, "author = A. Tester", "author ="),
       "book.ini:4: key 'author' has no value (write \"\" to leave it empty)"},
      {change(&BookSource::ini, "author = A. Tester", "author = \"\""), ""},
      {change(&BookSource::ini, "opening_picture = 0", "opening_picture = "),
       "book.ini:5: key 'opening_picture' has no value"},
      {change(&BookSource::ini, "author = A. Tester\n", "author = A. Tester\ncolour = blue\n"),
       "book.ini:5: unknown key 'colour'"},
      {change(&BookSource::ini, "author = A. Tester\n", "author A. Tester\n"),
       "book.ini:1: missing key 'author'\nbook.ini:4: expected 'key = value'"},
      {change(&BookSource::ini, "opening_picture = 0", "opening_picture = 9"),
       "book.ini:5: picture 9 is outside the table (the book's picture table has rows 0 to 1)"},
      {change(&BookSource::ini, "book_picture = 1", "book_picture = one"),
       "book.ini:7: book_picture 'one' is not a picture index"},
      // What the built-in screens show fits one page's text pool.
      {change(&BookSource::ini, "title = Test", "title = " + info1000), ""},
      // (A title without a letter of A-Z to make names from needs them given.)
      {change(&BookSource::ini, "title = Test", "title = " + accented1000 + "\nwindow_class = T\nprogram_name = T"),
       ""},
      {change(&BookSource::ini, "title = Test", "title = " + info1001), "book.ini:1: title has 1001" + infoLimit},
      {change(&BookSource::ini, "copyright = Tests Ltd", "copyright = " + info1001),
       "book.ini:2: copyright has 1001" + infoLimit},
      {change(&BookSource::ini, "language = English", "language = " + info1001), ""},
      {change(&BookSource::ini, "author = A. Tester", "author = " + info1001),
       "book.ini:4: author has 1001" + infoLimit},
      {change(&BookSource::ini, "extra_credits = \" \"", "extra_credits = " + info1001),
       "book.ini:6: extra_credits has 1001" + infoLimit},
      {change(&BookSource::ini, "web_site = www.example.org", "web_site = " + info1001),
       "book.ini:8: web_site has 1001" + infoLimit},
      {change(&BookSource::ini, "contact = c@example.org", "contact = " + info1001),
       "book.ini:9: contact has 1001" + infoLimit},
      {change(&BookSource::ini, "support = s@example.org", "support = " + info1001),
       "book.ini:10: support has 1001" + infoLimit},
      // Missing files and folders.
      {[](BookSource& source) { source.sounds.present = false; },
       "sounds.tsv:1: missing file: the book folder needs sounds.tsv"},
      {[](BookSource& source) {
         // Taking the folder away also removes the pages that the tables point to. Hence the
         // faults for the four items' detail paragraph and for the restart point, which come
         // before the one for the folder.
         source.hasTextFolder = false;
         source.texts.clear();
       },
       "items.tsv:2: item 0: detail paragraph 2 is not written by the book\n"
       "items.tsv:3: item 1: detail paragraph 2 is not written by the book\n"
       "items.tsv:4: item 2: detail paragraph 2 is not written by the book\n"
       "items.tsv:5: item 3: detail paragraph 2 is not written by the book\n"
       "restart.tsv:2: target paragraph 1 is not written: the reader would show an empty page\n"
       "text:1: missing folder: the book's paragraphs go in text/*.txt"},
  };
  for (const Case& c : cases) {
    BookSource source = MiniBook();
    // Each case edits a fresh copy of the base book, so no change carries over to the next.
    c.edit(source);
    EXPECT_EQ(FaultText(source), c.faults);
  }
}

// Text that commands write into the reader's word buffer counts with the
// page's own: a restart choice's name and space, and in a heading <a> and <l>.
TEST(BookcFaults, CommandTextInTheWordBuffer) {
  // Here part of the 300 comes from a command. A restart name of 200 characters and its space take
  // 201, so 98 more reach 299 and pass, and 99 reach 300.
  const std::string wordFault =
      "text/a.txt:3: the reader's word buffer reaches 300 characters here (a word, the space after it and any text "
      "gathered before it); it holds 299";
  // In a heading the text of a command counts at its longest. <l %2> can show "calm" or "afraid"
  // and counts as 6, so 293 letters before it fit and 294 do not. <l %1> shows a number and counts
  // as 7, the length of " -32768", so 292 letters fit and 293 do not.
  const std::string headingFault = "text/a.txt:3: heading text reaches 300 characters; the limit is 299";
  // An empty restartName leaves the restart row as it is in the base book. Those cases test only
  // what <l> and <a> add.
  struct Case {
    std::string restartName;
    std::string markup;
    std::string faults;
  } cases[] = {
      {std::string(200, 'n'), "<u *0 \"Back\">{" + std::string(98, 'x') + "}", ""},
      {std::string(200, 'n'), "<u *0 \"Back\">{" + std::string(99, 'x') + "}", wordFault},
      {std::string(200, 'n'), "<H>" + std::string(98, 'h') + "<u *0 \"Back\">{}<J>", ""},
      {std::string(200, 'n'), "<H>" + std::string(99, 'h') + "<u *0 \"Back\">{}<J>", headingFault},
      {"", "<H>" + std::string(293, 'h') + "<l %2><J>", ""},  // "afraid", the longer state
      {"", "<H>" + std::string(294, 'h') + "<l %2><J>", headingFault},
      {"", "<H>" + std::string(292, 'h') + "<l %1><J>", ""},  // a number: up to " -32768"
      {"", "<H>" + std::string(293, 'h') + "<l %1><J>", headingFault},
      {"", "<H>" + std::string(299, 'h') + "<a><J>", headingFault},
      {"", std::string(299, 'h') + "<a>", ""},  // outside a heading <a> is a text entry of its own
      {"", "<H>Map <l %3><J>", "text/a.txt:3: <l>: item 3 shows a picture, which a heading cannot hold"},
      {"", "<l %3>", ""},
  };
  for (const Case& c : cases) {
    BookSource source = MiniBook(c.markup);
    // The name goes into the restart table and not into the markup, so the compiler has to look it
    // up to count its length.
    Replace(source.restarts.text, "0\t\t1", "0\t" + c.restartName + "\t1");
    EXPECT_EQ(FaultText(source), c.faults) << c.markup;
  }
}

// UTF-8 text as UTF-16, optionally with a byte order mark.
std::string Utf16(const std::string& ascii, bool little, bool mark) {
  // The mark is the two bytes FF FE for little-endian and FE FF for big-endian. Without it, only
  // the zero bytes tell the encoding.
  std::string out = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  // Each character gets a zero byte as its other half, after it in little-endian and before it in
  // big-endian: 't' becomes 74 00 or 00 74. This is right for ASCII alone; the bytes of a longer
  // UTF-8 character would each become a character of their own.
  for (char c : ascii) {
    if (little)
      out += std::string(1, c) + '\0';
    else
      out += std::string(1, '\0') + c;
  }
  return out;
}

// The text is taken by value, so the caller's string stays as it was. The length does not change,
// since each LF is overwritten.
std::string CrOnly(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  return text;
}

// Expects LF alone at the line ends. Text that already has CR LF would come out with two CRs.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A file in another encoding or with CR line ends gives one fault that says
// so, and the rest of the book is checked as usual.
TEST(BookcFaults, EncodingAndLineEndFaults) {
  using Edit = std::function<void(SourceFile&)>;
  // The UTF-16 cases cover both byte orders, each with and without a mark. CR LF line ends and a
  // UTF-8 byte order mark are accepted, so those cases expect no fault. Where a file has both
  // troubles, both are reported in turn: the text is converted from UTF-16 first, and the CR line
  // ends are then found in the result.
  struct Case {
    SourceFile BookSource::*file;
    Edit edit;
    std::string faults;
  } cases[] = {
      {&BookSource::ini, [](SourceFile& f) { f.text = Utf16(f.text, true, true); },
       "book.ini:1: the file is in UTF-16 (little-endian, with a byte order mark); save it as UTF-8"},
      {&BookSource::ini, [](SourceFile& f) { f.text = Utf16(f.text, true, false); },
       "book.ini:1: the file is in UTF-16 (little-endian, without a byte order mark); save it as UTF-8"},
      {&BookSource::items, [](SourceFile& f) { f.text = Utf16(f.text, false, true); },
       "items.tsv:1: the file is in UTF-16 (big-endian, with a byte order mark); save it as UTF-8"},
      {&BookSource::pictures, [](SourceFile& f) { f.text = Utf16(CrLf(f.text), false, false); },
       "pictures.tsv:1: the file is in UTF-16 (big-endian, without a byte order mark); save it as UTF-8"},
      {&BookSource::ini, [](SourceFile& f) { f.text = CrOnly(f.text); },
       "book.ini:1: the file's lines end in CR alone; save it with LF or CR LF line ends"},
      {&BookSource::sounds, [](SourceFile& f) { f.text = CrOnly(f.text); },
       "sounds.tsv:1: the file's lines end in CR alone; save it with LF or CR LF line ends"},
      {&BookSource::restarts, [](SourceFile& f) { f.text = Utf16(CrOnly(f.text), true, true); },
       "restart.tsv:1: the file is in UTF-16 (little-endian, with a byte order mark); save it as UTF-8\n"
       "restart.tsv:1: the file's lines end in CR alone; save it with LF or CR LF line ends"},
      {&BookSource::items, [](SourceFile& f) { f.text = CrLf(f.text); }, ""},
      {&BookSource::items, [](SourceFile& f) { f.text = "\xEF\xBB\xBF" + CrLf(f.text); }, ""},
  };
  for (const Case& c : cases) {
    BookSource source = MiniBook();
    // The same member pointer selects the file to spoil and, below, the name shown when the case
    // fails.
    c.edit(source.*c.file);
    EXPECT_EQ(FaultText(source), c.faults) << (source.*c.file).name;
  }
  // The paragraph text the same way.
  const struct {
    Edit edit;
    std::string faults;
  } texts[] = {
      {[](SourceFile& f) { f.text = Utf16(f.text, true, true); },
       "text/a.txt:1: the file is in UTF-16 (little-endian, with a byte order mark); save it as UTF-8"},
      {[](SourceFile& f) { f.text = Utf16(f.text, false, false); },
       "text/a.txt:1: the file is in UTF-16 (big-endian, without a byte order mark); save it as UTF-8"},
      {[](SourceFile& f) { f.text = CrOnly(f.text); },
       "text/a.txt:1: the file's lines end in CR alone; save it with LF or CR LF line ends"},
      {[](SourceFile& f) { f.text = CrOnly(TextFile("<M \"Go\" 713>")); },
       "text/a.txt:1: the file's lines end in CR alone; save it with LF or CR LF line ends\n"
       "text/a.txt:3: <M>: target paragraph 713 is outside 0 to 712"},
  };
  for (const auto& c : texts) {
    BookSource source = MiniBook();
    c.edit(source.texts[0]);
    EXPECT_EQ(FaultText(source), c.faults);
  }
}

// A file where the book folder, its text folder or the output folder belongs.
TEST(BookcFolders, AFileWhereAFolderBelongsIsNamed) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "bookc-folders";
  // Clears what an earlier run may have left. An ASSERT that fails below returns before the
  // removal at the end, and fs::copy with these options reports an error when a file is already
  // there.
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(TSY_TEST_BOOKS) / "tiny", root / "book", fs::copy_options::recursive);

  const std::string ini = (root / "book" / "book.ini").string();
  // Here a file is given where the folder belongs. Nothing of a book can be read, so the result is
  // Unreadable with its message in error, not a list of faults.
  BookLoad load = LoadBookFolder(ini);
  EXPECT_EQ(load.status, LoadStatus::Unreadable);
  EXPECT_EQ(load.error, "'" + ini + "' is a file, not a book folder: give the folder that holds book.ini");

  load = LoadBookFolder((root / "book").string());
  // This has to stop the test on failure, because load.tables is dereferenced just below. It also
  // shows that the copied book is sound before it is changed.
  ASSERT_EQ(load.status, LoadStatus::Loaded) << (load.faults.empty() ? load.error : FormatFault(load.faults[0]));
  std::string error;
  // book.ini now serves as the output folder. The book is sound, so the call can fail only over
  // where it is to write.
  EXPECT_FALSE(WriteCompiledBook(load.tables->book, ini, error));
  EXPECT_EQ(error, "'" + ini + "' is a file, not a folder for CompiledBook.cpp");

  // The folder has to go first, since a file cannot be created under the name of an existing
  // directory.
  fs::remove_all(root / "book" / "text");
  std::ofstream(root / "book" / "text") << ":: 1\nText\n";
  load = LoadBookFolder((root / "book").string());
  // The book folder itself can still be read, so this is a fault in the book and not Unreadable.
  ASSERT_EQ(load.status, LoadStatus::Faults);
  // The message is looked for at the end of the list, as faults from other files, such as tables
  // that refer to unwritten pages, come before those of text.
  EXPECT_EQ(FormatFault(load.faults.back()),
            "text:1: text is a file, not a folder: the book's paragraphs go in text/*.txt");
  fs::remove_all(root);
}

// What stands in text/ under a .txt name: a file, or a link to one inside
// the book folder, is read; a link out of the folder or to nothing, a FIFO
// or a device is a fault at that file, and nothing behind it is read.
TEST(BookcFolders, TextEntriesThatAreNoFileOfTheBookAreFaults) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "bookc-text-entries";
  // Lies beside the book folder and not in it, so that a link to it leads out of the book.
  const fs::path outside = root / "outside.txt";
  struct Case {
    const char* what;
    std::function<bool(const fs::path& entry)> make;  // false: cannot be made here
    std::string fault;                                // "" when the book compiles
  };
  // The expected texts are made here, before the loop has created any file. weakly_canonical
  // allows that, as it accepts a path whose last parts do not exist. It also resolves links in the
  // temporary directory's own path, so that the expected message holds the resolved path.
  const Case cases[] = {
      {"a link inside the book folder",
       [](const fs::path& e) {
         // A relative link is resolved from the folder that holds it, so from text/ this leads to
         // extra/more.txt inside the book.
         fs::create_symlink("../extra/more.txt", e);
         return true;
       },
       ""},
      {"a link out of the book folder",
       [&](const fs::path& e) {
         fs::create_symlink(outside, e);
         return true;
       },
       "text/z.txt:1: a symbolic link to " + fs::weakly_canonical(outside).string() +
           ", outside the book folder: copy the file into text/"},
      {"a link to a device",
       [](const fs::path& e) {
         // Reading /dev/zero never comes to an end, so the loader must refuse the link before it
         // reads what lies behind it.
         fs::create_symlink("/dev/zero", e);
         return true;
       },
       "text/z.txt:1: a symbolic link to /dev/zero, outside the book folder: copy the file into text/"},
      {"a link to nothing",
       [](const fs::path& e) {
         fs::create_symlink("gone.txt", e);
         return true;
       },
       "text/z.txt:1: a symbolic link to nothing (gone.txt)"},
      {"a FIFO", [](const fs::path& e) { return mkfifo(e.c_str(), 0644) == 0; },
       "text/z.txt:1: a FIFO, not a text file"},
      // Only root can make a device node.
      {"a device", [](const fs::path& e) { return mknod(e.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0; },
       "text/z.txt:1: a character device, not a text file"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty directory. Otherwise the z.txt of the case before would still
    // stand in text/ and the next one could not be made.
    fs::remove_all(root);
    fs::create_directories(root / "book" / "extra");
    fs::copy(fs::path(TSY_TEST_BOOKS) / "tiny", root / "book", fs::copy_options::recursive);
    // The file lies in extra/, outside text/, so its page can enter the book only through the
    // link.
    std::ofstream(root / "book" / "extra" / "more.txt") << ":: 700 Extra\nMore. <G>\n";
    // A sound page as well, so that a loader which followed the link out of the book would find
    // nothing wrong and the missing fault would show.
    std::ofstream(outside) << ":: 700 Outside\nA file that is no part of the book.\n";
    // make returns false when the entry cannot be created, and the case is then left out.
    if (!c.make(root / "book" / "text" / "z.txt")) {
      // Leaving a case out is allowed for the device node, but a FIFO needs no special rights, so
      // failing to make one fails the test.
      EXPECT_STRNE(c.what, "a FIFO");
      continue;
    }
    const BookLoad load = LoadBookFolder((root / "book").string());
    if (c.fault.empty()) {
      EXPECT_EQ(load.status, LoadStatus::Loaded)
          << c.what << ": " << (load.faults.empty() ? load.error : FormatFault(load.faults[0]));
    } else {
      ASSERT_EQ(load.status, LoadStatus::Faults) << c.what;
      // Checked before faults[0] is read. It also shows that the entry gives one fault and nothing
      // more, so none of its content was taken as text of the book.
      ASSERT_EQ(load.faults.size(), 1u) << c.what;
      EXPECT_EQ(FormatFault(load.faults[0]), c.fault) << c.what;
    }
  }
  fs::remove_all(root);
}

TEST(BookcFaults, CollectsEveryFaultInFileAndLineOrder) {
  BookSource source = MiniBook("<M \"Go\" 900> <V 7>");
  Replace(source.items.text, "Number\t11\t0", "Number\t11\t11");
  Replace(source.ini.text, "language = English\n", "");
  EXPECT_EQ(FaultText(source),
            "book.ini:1: missing key 'language'\n"
            "items.tsv:3: item 1: minimum 11 is above count - 1 (10)\n"
            "text/a.txt:3: <M>: target paragraph 900 is outside 0 to 712\n"
            "text/a.txt:3: <V>: picture 7 is outside the table (the book's picture table has rows 0 to 1)");
}

}  // namespace
