// Holds "The Glass Harbour" to the shape the reader relies on: its tables,
// its markup, its limits, that every page can be reached, and that every page
// builds without an engine message. Each test gathers everything that is off
// in its area and fails once, with the whole list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/Items.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/PageCycle.h"
#include "shell/ReaderState.h"
#include "tests/book/GlassHarbourBook.h"
#include "tests/fakes/SoundNames.h"
#include "tools/analysis/MarkupScan.h"

namespace {

// Pages are numbered from 1 and paragraphs from 0, so BuildEveryPage subtracts one from the page
// it built before it reports a paragraph.
constexpr int Paragraphs = Limits::ParagraphCount;
// 10 to 178 is 169 paragraphs for the items' detail pages; the story proper starts right after
// them.
constexpr int FirstItemPage = 10, LastItemPage = 178, FirstStory = 179;
// These must compile to empty rows, while every other paragraph except 0 must have text, so
// filling one in means changing this set too.
const std::set<int> EmptyParagraphs = {7, 8, 9};

// Each entry starts with a line break, so the list begins below the test framework's own failure
// line. No problems give an empty string.
std::string Join(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += "\n  " + p;
  return text;
}

std::string Para(int p) { return "paragraph " + std::to_string(p); }

// Paragraph 1 is story although its number lies among the menus. The reachability and prose tests
// use this to leave menus and item pages out of their story-only rules.
bool IsStory(int p) { return p == 1 || p >= FirstStory; }

// The framework makes a new fixture for each test, so the pages are scanned again each time and no
// test sees another's changes to them.
class GlassHarbourShape : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running. The bodies rely on that: they
    // follow the tables pointer and index the pages without checking again.
    ASSERT_EQ(GlassHarbour().status, LoadStatus::Loaded) << "the book does not compile:\n" << GlassHarbourLoadFailure();
    // The scan keeps the order of the texts, so pages[p] is paragraph p throughout the tests, with
    // an entry for empty paragraphs as well.
    for (const std::string& text : GlassHarbourTexts()) pages.push_back(ScanPage(text));
  }
  const BookModel& Model() const { return GlassHarbour().tables->model; }
  const Book& Compiled() const { return GlassHarbour().tables->book; }
  // Does no range check; a caller holding a number taken from the markup has to check it against 0
  // and Paragraphs first.
  bool HasText(int p) const { return !GlassHarbourTexts()[p].empty(); }
  // Every command of every page, with its paragraph.
  void EachCommand(const std::function<void(int, const ScannedCommand&)>& visit) const {
    // Visits run in rising paragraph order, and in scan order within a page. The restart test
    // depends on this when it compares lists of paragraphs.
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
      for (const ScannedCommand& command : pages[p].commands) visit(p, command);
    }
  }
  std::vector<ScannedPage> pages;
};

TEST_F(GlassHarbourShape, ParagraphsHaveTheirFixedRoles) {
  std::vector<std::string> problems;
  if (Model().pages.size() != static_cast<size_t>(Paragraphs)) {
    problems.push_back(std::to_string(Model().pages.size()) + " paragraphs instead of 713");
  }
  for (int p = 0; p < Paragraphs; ++p) {
    const ParagraphEntry& row = Compiled().paragraphs[p];
    const bool special = row.chunk == SpecialChunk;
    // One comparison catches both mistakes: paragraph 0 not being special, and another paragraph
    // being special.
    if (special != (p == 0))
      problems.push_back(Para(p) + (special ? " is a special page" : " is not the special page"));
    if (p == 0) continue;
    // first and end bound the row as a half-open range, so equal values mean no content.
    const bool empty = row.first == row.end;
    if (EmptyParagraphs.count(p) != 0 && !empty) problems.push_back(Para(p) + " should be an empty row");
    if (EmptyParagraphs.count(p) == 0 && empty) problems.push_back(Para(p) + " has no text");
  }
  if (HasText(1) && pages[1].commands.empty()) problems.push_back("paragraph 1 does not open the story with choices");

  // The Restart page: nine restart choices, one per point, each with a block that ends in a line break.
  std::set<int> points;
  const ScannedPage& restart = pages[2];
  for (size_t i = 0; i < restart.commands.size(); ++i) {
    const ScannedCommand& c = restart.commands[i];
    // Commands that are not choices may stand on this page; a choice with a letter other than u
    // may not.
    if (IsChoiceCommand(c) && c.letter != 'u') problems.push_back("the Restart page offers a <" + c.text + "> choice");
    if (c.letter != 'u') continue;
    const int point = c.reading.item;
    if (!points.insert(point).second)
      problems.push_back("the Restart page offers point " + std::to_string(point) + " twice");
    // The block is cut from the end of the command up to, but not including, the next closing
    // brace, so "{text<U>}" yields "{text<U>", whose last three characters are compared. With no
    // closing brace the block is empty and is reported. The size test must come before the last
    // comparison, because size() - 3 would wrap around on a shorter block.
    const size_t close = restart.text.find('}', c.end);
    const std::string block = restart.text.substr(c.end, close == std::string::npos ? 0 : close - c.end);
    if (block.find('{') == std::string::npos || block.size() < 3 || block.substr(block.size() - 3) != "<U>") {
      problems.push_back("the Restart page's <" + c.text + "> block does not end in a line break");
    }
  }
  // Comparing whole sets finds a missing point as well as one outside 0 to 8; duplicates were
  // caught on insertion above.
  if (points != std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})
    problems.push_back("the Restart page does not offer exactly points 0 to 8");

  for (int p = 3; p <= 6; ++p) {
    if (GlassHarbourTexts()[p].find("<H>") == std::string::npos)
      problems.push_back("menu " + Para(p) + " has no heading");
  }
  bool conditions = false, prints = false;
  for (const ScannedCommand& c : pages[5].commands) {
    conditions |= c.letter == 'O';
    prints |= c.letter == 'l';
  }
  if (!conditions || !prints) problems.push_back("the Information page (5) does not test and print items");

  // 10..178 are exactly the detail pages: six picture lists share one, five pairs share others.
  std::map<int, std::vector<int>> users;
  // Turns the items' detail field around, from item to page into page to items, so that unused and
  // shared pages can both be read off.
  for (size_t i = 0; i < Model().items.size(); ++i) users[Model().items[i].detail].push_back(static_cast<int>(i));
  int pairs = 0, sixes = 0;
  for (int p = FirstItemPage; p <= LastItemPage; ++p) {
    // count() is used because operator[] would add an empty entry for the page and upset the tally
    // of sharers below.
    if (users.count(p) == 0) problems.push_back(Para(p) + " is no item's detail page");
  }
  for (const auto& [page, items] : users) {
    if (page < FirstItemPage || page > LastItemPage) problems.push_back("an item's detail page is " + Para(page));
    if (items.size() == 2) ++pairs;
    if (items.size() == 6) {
      ++sixes;
      for (int i : items) {
        if (Model().items[i].kind != PictureList)
          problems.push_back("item " + std::to_string(i) + " shares the six-item page");
      }
    }
    if (items.size() != 1 && items.size() != 2 && items.size() != 6) {
      problems.push_back(Para(page) + " is the detail page of " + std::to_string(items.size()) + " items");
    }
  }
  // The numbers fit together: 169 pages less 5 pairs and 1 page of six leaves 163 pages with one
  // item each, and 163 + 5 x 2 + 6 = 179 items. Adding an item therefore means changing these
  // figures, the page range and the item count together.
  if (pairs != 5 || sixes != 1) {
    problems.push_back(std::to_string(pairs) + " shared pairs and " + std::to_string(sixes) +
                       " pages of six, not 5 and 1");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, ItemTableHasItsKindsAndEveryItemIsUsed) {
  std::vector<std::string> problems;
  const std::vector<ItemSource>& items = Model().items;
  if (items.size() != 179) problems.push_back(std::to_string(items.size()) + " items instead of 179");
  // The wanted tallies add up to the table's size: 33 + 119 + 16 + 11 = 179. A state list whose
  // count is out of range goes into neither of its two tallies, so it also shows up as a wrong
  // total.
  int withStates = 0, flags = 0, numbers = 0, pictureLists = 0, belowZero = 0;
  std::map<std::string, int> names;
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemSource& it = items[i];
    const std::string name = "item " + std::to_string(i) + " (" + it.name + ")";
    ++names[it.name];
    if (it.name.size() > 29) problems.push_back(name + ": name longer than 29 characters");
    if (it.name == "Character") problems.push_back(name + " would be taken for the reader's role");
    if (it.kind == StateList) {
      // A flag is a state list with count 0; a count of 1 to 16 makes it an item with states.
      if (it.count == 0)
        ++flags;
      else if (it.count >= 1 && it.count <= 16)
        ++withStates;
      else
        problems.push_back(name + ": " + std::to_string(it.count) + " states");
      if (it.minimum != 0) problems.push_back(name + ": minimum " + std::to_string(it.minimum));
    } else if (it.kind == Number) {
      ++numbers;
      if (it.count < 3 || it.count > 501) problems.push_back(name + ": count " + std::to_string(it.count));
      // Numbers may start at 0 or at -1 only; those starting at -1 are counted, and exactly two
      // are expected.
      if (it.minimum == -1)
        ++belowZero;
      else if (it.minimum != 0)
        problems.push_back(name + ": minimum " + std::to_string(it.minimum));
    } else {
      ++pictureLists;
      if (it.count < 7 || it.count > 10) problems.push_back(name + ": " + std::to_string(it.count) + " pictures");
    }
  }
  if (withStates != 33 || flags != 119 || numbers != 16 || pictureLists != 11) {
    problems.push_back("kinds: " + std::to_string(withStates) + " with states, " + std::to_string(flags) + " flags, " +
                       std::to_string(numbers) + " numbers, " + std::to_string(pictureLists) +
                       " picture lists (want 33, 119, 16, 11)");
  }
  if (belowZero != 2) problems.push_back(std::to_string(belowZero) + " numbers go below zero, not 2");
  // At least one name has to occur twice, so a name does not identify an item; the index does,
  // which is why the messages give both.
  if (std::none_of(names.begin(), names.end(), [](const auto& n) { return n.second > 1; })) {
    problems.push_back("no item name is repeated");
  }

  // An item counts as used when a command reads it or changes it. Being in the table, or having a
  // detail page, is not enough.
  std::set<int> used, carriedNumbers;
  EachCommand([&](int, const ScannedCommand& c) {
    for (int i : ItemsRead(c)) used.insert(i);
    if (c.reading.shape != nullptr && c.reading.shape->kind == CommandKind::ItemChange) used.insert(c.reading.item);
    // N and Q may also name items of other kinds; only those that are numbers are collected. The
    // range is checked before the table is indexed with a value from the markup.
    if (c.letter == 'N' || c.letter == 'Q') {
      const int i = c.reading.item;
      if (i >= 0 && i < static_cast<int>(items.size()) && items[i].kind == Number) carriedNumbers.insert(i);
    }
  });
  for (size_t i = 0; i < items.size(); ++i) {
    if (used.count(static_cast<int>(i)) == 0)
      problems.push_back("item " + std::to_string(i) + " (" + items[i].name + ") is never used by the markup");
  }
  if (carriedNumbers.size() != 3) {
    std::string list;
    for (int i : carriedNumbers) list += " " + std::to_string(i);
    problems.push_back("numbers carried or dropped with N/Q:" + list + " (want three)");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, EachRestartPointIsSavedInItsOwnParagraphOnly) {
  std::vector<std::string> problems;
  // The position is the point's number and the value its paragraph, so point 1 belongs to
  // paragraph 470. The same list is checked twice: against the restart table, and against the
  // places where the markup saves.
  const std::vector<int> expected = {179, 470, 447, 559, 608, 523, 659, 1, 578};
  const std::vector<RestartSource>& restarts = Model().restarts;
  if (restarts.size() != expected.size())
    problems.push_back(std::to_string(restarts.size()) + " restart points, not 9");
  // Stops at the shorter of the two lists; a difference in length has already been reported.
  for (size_t k = 0; k < restarts.size() && k < expected.size(); ++k) {
    if (restarts[k].paragraph != expected[k]) {
      problems.push_back("point " + std::to_string(k) + " is in " + Para(restarts[k].paragraph) + ", not " +
                         std::to_string(expected[k]));
    }
    if (!restarts[k].name.empty()) problems.push_back("point " + std::to_string(k) + " has a name");
  }
  std::map<int, std::vector<int>> saves;  // point -> paragraphs that save it
  EachCommand([&](int p, const ScannedCommand& c) {
    if (c.letter == 's') saves[c.reading.item].push_back(p);
  });
  for (size_t k = 0; k < expected.size(); ++k) {
    // operator[] adds an empty list for a point that is never saved, which then differs from the
    // one expected paragraph and is reported. Two saves in the same paragraph give a list of two,
    // so they are reported as well.
    const std::vector<int>& at = saves[static_cast<int>(k)];
    if (at != std::vector<int>{expected[k]}) {
      std::string where;
      for (int p : at) where += " " + std::to_string(p);
      problems.push_back("point " + std::to_string(k) + " is saved in paragraphs [" + where + " ], want only " +
                         std::to_string(expected[k]));
    }
  }
  for (const auto& [point, at] : saves) {
    // at[0] exists here: the lookups above add empty lists only for points 0 to 8, so an entry
    // outside that range was made by a real save.
    if (point < 0 || point > 8) problems.push_back("a save of point " + std::to_string(point) + " in " + Para(at[0]));
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, PictureTableCoversTheBitmapsAndEveryPictureIsShownAndNamed) {
  std::vector<std::string> problems;
  const std::vector<PictureEntry>& pictures = Model().pictures;
  if (pictures.size() != 165) problems.push_back(std::to_string(pictures.size()) + " pictures, not 165");
  std::set<int> resources;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const PictureEntry& e = pictures[i];
    const std::string name = "picture " + std::to_string(i);
    // A screen reader names the picture by it.
    if (e.subject == nullptr || *e.subject == '\0') problems.push_back(name + " has no subject");
    if (i == 0) {
      if (e.resourceId != 1100)
        problems.push_back("picture 0 is bitmap " + std::to_string(e.resourceId) + ", not 1100");
      // The sizes are doubled so that whole numbers can be compared. Half of 159 is 79.5, so a
      // width of 79 or 80 (158 or 160 when doubled) passes; a height of 67 gives exactly 134,
      // while 66 gives 132 and fails.
      if (std::abs(2 * e.width - 159) > 1 || std::abs(2 * e.height - 134) > 1) {
        problems.push_back("picture 0's nominal size " + std::to_string(e.width) + " x " + std::to_string(e.height) +
                           " is not half of 159 x 134");
      }
      // Picture 0 has its own bitmap number and size, outside the rules for the rest, and must not
      // enter the set of numbers already seen.
      continue;
    }
    // 1701 to 1864 is 164 numbers, and 165 pictures less picture 0 is also 164. With no number out
    // of range and none twice, each bitmap has exactly one picture. The insert runs only for
    // numbers in range.
    if (e.resourceId < 1701 || e.resourceId > 1864 || !resources.insert(e.resourceId).second) {
      problems.push_back(name + " is bitmap " + std::to_string(e.resourceId) + " (out of 1701..1864, or twice)");
    }
    // For whole sizes this allows widths of 32 to 160 and heights of 47 to 280: 2 x 160 = 320
    // passes and 2 x 161 = 322 does not.
    if (2 * e.width < 64 || 2 * e.width > 321 || 2 * e.height < 93 || 2 * e.height > 560) {
      problems.push_back(name + "'s nominal size " + std::to_string(e.width) + " x " + std::to_string(e.height) +
                         " is not half of 64..321 x 93..560");
    }
  }
  if (pictures.size() > 1 && pictures[1].resourceId != 1864) problems.push_back("picture 1 is not bitmap 1864");

  // The opening and book pictures are named by the book information rather than by a command, so
  // they are put in by hand; the items' own pictures follow, then those shown by the markup.
  std::set<int> shown = {Model().info.openingPicture, Model().info.bookPicture};
  for (const ItemSource& item : Model().items) shown.insert(item.pictures.begin(), item.pictures.end());
  EachCommand([&](int, const ScannedCommand& c) {
    for (int n : PicturesShown(c)) shown.insert(n);
  });
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (shown.count(static_cast<int>(i)) == 0) problems.push_back("picture " + std::to_string(i) + " is never shown");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, SoundTableIsInOrderAndEverySoundIsPlayed) {
  const std::vector<std::string>& expected = ReaderSoundNames();
  std::vector<std::string> problems;
  const std::vector<std::string>& sounds = Model().sounds;
  // Runs to the longer list, so a missing or surplus sound appears as "(none)" on one side. Order
  // matters because the A command plays a sound by its number: moving an entry would change what
  // existing pages play.
  for (size_t i = 0; i < std::max(sounds.size(), expected.size()); ++i) {
    const std::string have = i < sounds.size() ? sounds[i] : "(none)";
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    if (have != want) problems.push_back("sound " + std::to_string(i) + " is " + have + ", not " + want);
  }
  std::set<int> played;
  EachCommand([&](int, const ScannedCommand& c) {
    if (c.letter == 'A') played.insert(c.reading.number);
  });
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (played.count(static_cast<int>(i)) == 0)
      problems.push_back("sound " + std::to_string(i) + " (" + sounds[i] + ") is never played");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, MarkupKeepsToTheBooksCommandsAndForms) {
  // Serves in both directions: a letter outside it is reported where it stands, and a letter in it
  // that no page uses is reported after the loop. A new command in the book has to be added here.
  const std::string wanted = "ABDEFGHJMNOPQRSTUVWYadgloprsuv";
  std::vector<std::string> problems;
  std::set<char> letters;
  int oneChance = 0, twoChances = 0;
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
    const ScannedPage& page = pages[p];
    if (page.text.empty()) continue;
    for (const std::string& problem : page.problems) problems.push_back(Para(p) + ": " + problem);
    // Trailing spaces do not count. For a page of nothing but spaces, find_last_not_of gives npos,
    // adding 1 wraps it to 0, and the empty result is reported as lacking the ending.
    const std::string trimmed = page.text.substr(0, page.text.find_last_not_of(' ') + 1);
    if (trimmed.size() < 3 || trimmed.substr(trimmed.size() - 3) != "<G>")
      problems.push_back(Para(p) + " does not end with <G>");
    for (size_t i = 0; i < page.commands.size(); ++i) {
      const ScannedCommand& c = page.commands[i];
      const std::string where = Para(p) + " <" + c.text + ">";
      letters.insert(c.letter);
      if (wanted.find(c.letter) == std::string::npos || c.letter == '\0')
        problems.push_back(where + ": a command this book never uses");
      const ScannedCommand* next = i + 1 < page.commands.size() ? &page.commands[i + 1] : nullptr;
      // end lies just past the closing bracket and text leaves out both brackets, so end - size -
      // 2 is where a command starts. In "<J> <F>" the J ends at 3 and the F at 7, and 7 - 1 - 2 =
      // 4 is also the first place after 3 that is not a space. Only spaces may stand between the
      // two.
      const bool adjacent =
          next != nullptr && page.text.find_first_not_of(' ', c.end) == next->end - next->text.size() - 2;
      if (c.letter == 'J' && !(adjacent && next->letter == 'F'))
        problems.push_back(where + ": the heading is not followed by <F>");
      // The reverse of the test above: together they demand that J and F come in pairs. i == 0 is
      // tested first so that the entry before it is never read at the start of a page.
      if (c.letter == 'F' &&
          (i == 0 || page.commands[i - 1].letter != 'J' ||
           page.text.find_first_not_of(' ', page.commands[i - 1].end) != c.end - c.text.size() - 2)) {
        problems.push_back(where + ": <F> does not follow a heading");
      }
      for (const std::string& label : CommandLabels(c)) {
        if (label.size() > 26) problems.push_back(where + ": label longer than 26 characters");
      }
      for (const std::string& answer : CommandAnswers(c)) {
        if (answer.size() > 11) problems.push_back(where + ": answer longer than 11 characters");
      }
      if (c.letter == 'd') {
        const int groups = c.reading.groups;
        int sum = 0;
        for (int g = 0; g < groups; ++g) sum += c.reading.chances[g];
        if (groups == 1) ++oneChance;
        if (groups == 2) ++twoChances;
        // The sum may fall short of 100 but not pass it: 30 and 70 are accepted, 60 and 50 are
        // not. The two counters make sure that both forms occur somewhere in the book.
        if (groups < 1 || groups > 2 || sum > 100)
          problems.push_back(where + ": needs one or two chance groups adding up to at most 100");
      }
      if (c.letter == 'O' || c.letter == 'o' || c.letter == 'E' || c.letter == 'u') {
        // The opening brace has to come before any other command or closing brace, or it belongs
        // to something else. The digit test comes second because it needs a real brace position to
        // compare with; text without digits gives npos, which is never below it.
        const size_t open = page.text.find('{', c.end);
        const size_t stop = page.text.find_first_of("<}", c.end);
        if (open == std::string::npos || (stop != std::string::npos && stop < open)) {
          problems.push_back(where + ": not followed by a block");
        } else if (page.text.find_first_of("0123456789", c.end) < open) {
          problems.push_back(where + ": digits (a skip count) before its block");
        }
      }
    }
  }
  for (char letter : wanted) {
    if (letters.count(letter) == 0) problems.push_back(std::string("the command letter ") + letter + " is never used");
  }
  if (oneChance == 0 || twoChances == 0) problems.push_back("<d> is not used both with one and with two chance groups");
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Builds every page with the items as `prepare` leaves them; calls `check`
// after each build with the paragraph.
void BuildEveryPage(FakePlatform& fake, const std::function<void()>& prepare, const std::function<void(int)>& check) {
  // The book is set up anew for each page, before prepare runs, because RichItems reads TheBook
  // and writes item values. The order of set up, prepare, choose the page, rebuild and check must
  // stay. The fresh variant prepares nothing, so its state comes wholly from the set up.
  for (int16_t page = 1; page <= Paragraphs; ++page) {
    UseGlassHarbour(fake);
    fake.recording = false;
    prepare();
    CurrentPage = page;
    RebuildPage();
    check(page - 1);
  }
}

// A state with much more in hand than any reader has: every thing carried,
// at state 1 or at its last state, and every number half-way.
void RichItems(bool lastState) {
  for (int16_t i = 0; i < TheBook->itemCount; ++i) {
    const ItemRecord& r = TheBook->items[i];
    if (r.kind == Number) {
      // With minimum 0 and count 21 this stores 10.
      StoreItemValue(i, (r.minimum + r.count - 1) / 2);
    } else {
      SetCarried(i, 1);
      // An item with count 4 gets state 1 or state 3. A flag has count 0, and the guard keeps its
      // value at 0 instead of -1; min() keeps an item with a single state at 0 too.
      const int last = r.count > 0 ? r.count - 1 : 0;
      StoreItemValue(i, lastState ? last : std::min(1, last));
    }
  }
}

TEST_F(GlassHarbourShape, EveryPageBuildsWithoutAnEngineMessageAndFarFromTheLimits) {
  std::vector<std::string> problems;
  FakePlatform fake;
  struct Variant {
    const char* name;
    std::function<void()> prepare;
  };
  // A page far from the limits in the state every reader starts from; the
  // states nobody can reach (everything carried) must still build cleanly.
  const Variant variants[] = {
      {"fresh state", [] {}},
      {"everything carried at state 1", [] { RichItems(false); }},
      {"everything carried at its last state", [] { RichItems(true); }},
  };
  // Gathered over all variants, but used only in the failure message, to show how near the pages
  // came to the limits.
  int mostEntries = 0, mostChoices = 0;
  for (const Variant& v : variants) {
    BuildEveryPage(fake, v.prepare, [&](int p) {
      // Three variants of every page could give more than two thousand entries, so messages stop
      // being added once the list holds 60. The limit checks below are not capped.
      if (fake.messageCount > 0 && problems.size() < 60) {
        problems.push_back(Para(p) + " (" + v.name + "): " + std::to_string(fake.messageCount) + " engine message(s)");
      }
      // v has to be a reference for this address comparison to work. The first variant is the one
      // held to the limits, so the fresh state must stay first in the array.
      const bool fresh = &v == &variants[0];
      if (fresh && DisplayCount >= 60)
        problems.push_back(Para(p) + ": " + std::to_string(DisplayCount) + " display entries");
      if (fresh && ChoiceCount >= 30) problems.push_back(Para(p) + ": " + std::to_string(ChoiceCount) + " choices");
      mostEntries = std::max<int>(mostEntries, DisplayCount);
      mostChoices = std::max<int>(mostChoices, ChoiceCount);
    });
  }
  // The book's own words must stay clear of the store's limits too.
  for (int p = 0; p < Paragraphs; ++p) {
    if (GlassHarbourTexts()[p].size() >= 6000) {
      problems.push_back(Para(p) + ": " + std::to_string(GlassHarbourTexts()[p].size()) + " characters of text");
    }
  }
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    if (Compiled().chunks[c].poolSize >= Limits::PoolLimit)
      problems.push_back("word pool " + std::to_string(c) + " is full");
  }
  // The fake is local to this test, so the platform is cleared before it goes out of scope;
  // otherwise a later call could go through a dangling pointer.
  SetPlatform(nullptr);
  EXPECT_TRUE(problems.empty()) << Join(problems) << "\n(in any state: most display entries " << mostEntries
                                << ", most choices " << mostChoices << ")";
}

TEST_F(GlassHarbourShape, EveryParagraphCanBeReached) {
  std::vector<std::string> problems;
  std::vector<std::vector<int>> links(Paragraphs);
  for (int p = 0; p < Paragraphs; ++p) {
    for (const ScannedCommand& c : pages[p].commands) {
      for (int t : CommandTargets(c)) {
        // The range is tested before HasText, which indexes without checking. A bad target is
        // reported and left out of links, so the search below can use each link as an index.
        if (t < 0 || t >= Paragraphs || !HasText(t)) {
          problems.push_back(Para(p) + " <" + c.text + "> leads to " + Para(t) + ", which has no text");
        } else {
          links[p].push_back(t);
        }
      }
    }
  }
  // A breadth-first search whose by-value argument doubles as its queue. The queue grows while it
  // is walked, so it is indexed rather than iterated: the insert may move its storage. A page may
  // be queued many times but is expanded only once, which ends the search even when pages link in
  // circles.
  auto reach = [&](std::vector<int> roots) {
    std::vector<char> seen(Paragraphs, 0);
    for (size_t head = 0; head < roots.size(); ++head) {
      const int p = roots[head];
      if (seen[p]) continue;
      seen[p] = 1;
      roots.insert(roots.end(), links[p].begin(), links[p].end());
    }
    return seen;
  };
  std::vector<int> roots = {1, 2, 3, 4, 5, 6};
  for (const RestartSource& r : Model().restarts) roots.push_back(r.paragraph);
  for (const ItemSource& item : Model().items) roots.push_back(item.detail);
  // Two searches answer two questions: whether a page can be reached at all, counting menus,
  // restart points and detail pages as entrances, and whether a story page can be reached by
  // reading on from paragraph 1. A page that fails both is reported once, for the first.
  const std::vector<char> reached = reach(roots);
  const std::vector<char> fromStart = reach({1});
  for (int p = 1; p < Paragraphs; ++p) {
    if (!HasText(p)) continue;
    if (!reached[p])
      problems.push_back(Para(p) + " cannot be reached");
    else if (IsStory(p) && !fromStart[p])
      problems.push_back(Para(p) + " is reached only through a restart point or an item page, never from paragraph 1");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Health (item 3) is checked where it falls. A damage choice is one that
// lowers health (`r %3 -n "label" t`); a reader it brings to 0 must meet the
// death exit at once, never a page that goes on as if nothing happened. So
// each damage choice either cannot bring health to 0 (it is offered only in a
// block whose condition needs health above n: `(%3 x k)` with k >= n joined
// by `&`, or after a branch of its chain that caught `(%3 y k)` with k > n),
// or its target checks health: an `O` that tests `(%3 y 1)` comes before any
// choice on that page, and every choice after it stands in that chain's
// blocks or in a block that needs health above 0.
struct HealthTest {
  // Kept apart from the bound because 0 is a real bound: "(%3 x 0)" is a test that was found, not
  // one that is missing.
  bool found = false;
  int bound = 0;
};

// `(%3 x k)` or `(%3 y k)` in a condition; `orJoined` when `|` joins its tests.
HealthTest FindHealthTest(const std::string& condition, char op, bool* orJoined = nullptr) {
  HealthTest test;
  const std::string head = std::string("(%3 ") + op + " ";
  const size_t at = condition.find(head);
  if (at != std::string::npos) {
    test.found = true;
    // atoi stops at the closing parenthesis, so "(%3 x 4)" gives 4. Only the first matching test
    // in the condition is read.
    test.bound = std::atoi(condition.c_str() + at + head.size());
  }
  if (orJoined != nullptr) *orJoined = condition.find('|') != std::string::npos;
  return test;
}

// Drops the command letter, so "O(%3 y 1)" becomes "(%3 y 1)".
std::string ConditionOf(const ScannedCommand& c) { return c.text.size() > 1 ? c.text.substr(1) : ""; }

// True when the blocks around `command` let only a reader with more than `n` health see it.
bool GuardedAbove(const ScannedPage& page, const ScannedCommand& command, int n) {
  // Only the opener recorded for the command is looked at. When nothing there proves the guard,
  // the answer is false, so a doubtful choice is checked further rather than let through.
  if (!command.inBlock || command.opener < 0) return false;
  const ScannedCommand& opener = page.commands[command.opener];
  if (opener.letter == 'O' || opener.letter == 'o') {
    bool orJoined = false;
    const HealthTest above = FindHealthTest(ConditionOf(opener), 'x', &orJoined);
    // For a loss of 4, "(%3 x 4)" is enough: health is then at least 5 and 1 is left. A condition
    // with | does not count, since a reader could get in through its other test.
    if (above.found && !orJoined && above.bound >= n) return true;
  }
  if (opener.letter == 'o' || opener.letter == 'E') {
    // An earlier branch of the chain that took every reader at k or below.
    for (int i = command.opener - 1; i >= 0; --i) {
      const ScannedCommand& c = page.commands[i];
      if (c.letter != 'O' && c.letter != 'o') continue;
      const std::string condition = ConditionOf(c);
      const HealthTest below = FindHealthTest(condition, 'y');
      if (below.found && below.bound > n && condition.find('&') == std::string::npos &&
          condition.find('|') == std::string::npos) {
        return true;
      }
      if (c.letter == 'O') break;
    }
  }
  return false;
}

// Why `page` does not check health first, or "" when it does.
std::string HealthCheckMissing(const ScannedPage& page) {
  // The scan ends at the first O that tests health with bound 1; a choice met earlier fails the
  // page. The texts returned are the ends of a sentence: the caller puts them after "which".
  int check = -1;
  for (int i = 0; i < static_cast<int>(page.commands.size()) && check < 0; ++i) {
    const ScannedCommand& c = page.commands[i];
    if (c.letter == 'O' && FindHealthTest(ConditionOf(c), 'y').found &&
        FindHealthTest(ConditionOf(c), 'y').bound == 1) {
      check = i;
    } else if (IsChoiceCommand(c)) {
      return "offers <" + c.text + "> before it checks health";
    }
  }
  if (check < 0) return "never checks health";
  int chainEnd = static_cast<int>(page.commands.size());
  // The chain runs to the next O or to the end of the page. Setting chainEnd also ends this loop,
  // so the nearest O is the one taken.
  for (int i = check + 1; i < chainEnd; ++i) {
    if (page.commands[i].letter == 'O') chainEnd = i;
  }
  for (int i = check + 1; i < static_cast<int>(page.commands.size()); ++i) {
    const ScannedCommand& c = page.commands[i];
    if (!IsChoiceCommand(c)) continue;
    // The opener may be the check itself or a later command of its chain, so choices in each of
    // these blocks are accepted. A choice elsewhere needs a guard of its own, with n = 0.
    if (c.inBlock && c.opener >= check && c.opener < chainEnd) continue;
    if (GuardedAbove(page, c, 0)) continue;
    return "offers <" + c.text + "> to a reader at 0 health";
  }
  return "";
}

TEST_F(GlassHarbourShape, EveryDamageChoiceMeetsAHealthCheck) {
  std::vector<std::string> problems;
  int damageChoices = 0;
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
    for (const ScannedCommand& c : pages[p].commands) {
      if (c.letter != 'r' || !IsChoiceCommand(c) || c.reading.item != 3) continue;
      // A change of -2 is a loss of 2. A gain, or a value not written as a plain number, comes out
      // at 0 or less and is passed over.
      const int loss = c.reading.valueForm == ValueForm::Number ? -c.reading.value : 0;
      if (loss <= 0) continue;
      ++damageChoices;
      // A choice that cannot bring health to 0 needs no check on its target, so this test comes
      // before the target is looked at.
      if (GuardedAbove(pages[p], c, loss)) continue;
      const int target = CommandTargets(c).empty() ? -1 : CommandTargets(c)[0];
      if (target < 0 || target >= Paragraphs) {
        problems.push_back(Para(p) + " <" + c.text + ">: no target");
        continue;
      }
      const std::string missing = HealthCheckMissing(pages[target]);
      if (!missing.empty())
        problems.push_back(Para(p) + " <" + c.text + "> lands on " + Para(target) + ", which " + missing);
    }
  }
  // Without this the test would pass with nothing checked if the scan stopped recognising such
  // choices.
  EXPECT_GT(damageChoices, 20) << "the damage choices were not found";
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, TheBookHasEnoughProse) {
  std::vector<std::string> problems;
  size_t total = 0;
  for (int p = 0; p < Paragraphs; ++p) {
    const size_t words = pages[p].prose.size();
    total += words;
    // The minimum of 40 words holds for story pages with text only, while the total counts menus
    // and item pages as well.
    if (IsStory(p) && HasText(p) && words < 40)
      problems.push_back(Para(p) + ": only " + std::to_string(words) + " words of prose");
  }
  if (total < 70000) problems.push_back("the book has " + std::to_string(total) + " words of prose, fewer than 70,000");
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(GlassHarbourShape, BookInformationIsTheBooksOwn) {
  std::vector<std::string> problems;
  const BookInfo& info = Compiled().info;
  auto expect = [&](const char* field, const std::string& have, const std::string& want) {
    if (have != want) problems.push_back(std::string(field) + " is \"" + have + "\", not \"" + want + "\"");
  };
  expect("title", info.title, "The Glass Harbour");
  expect("language", info.language, "English");
  // A single space is expected here; an empty string would fail.
  expect("extra credits", info.extraCredits, " ");
  // The names of the readers' files and windows that readings already rely on.
  expect("window class", info.windowClass, "TSY7The_Glass_Harbor");
  // These names are spelled Harbor although the title says Harbour. Bringing them into line would
  // change the names under which existing readings are stored.
  expect("state file", info.stateFile, "TSY7The_Glass_Harbor.dat");
  expect("program", info.programName, "GlassHarbour");
  expect("package", info.packageName, "GlassHarbour");
  expect("web storage key", info.webStorageKey, "TSY7The_Glass_Harbor.dat");
  expect("web lock key", info.webLockKey, "TSY7The_Glass_Harbor");
  if (info.openingPicture != 0) problems.push_back("the opening picture is " + std::to_string(info.openingPicture));
  if (info.bookPicture != 1) problems.push_back("the book picture is " + std::to_string(info.bookPicture));
  // Reduces an address to its host by cutting everything up to the @, then the scheme, then the
  // path. The host must equal the domain or end in a dot followed by it, so a longer name that
  // merely ends in the same letters fails. The size test keeps the subtraction from wrapping
  // around on a short host.
  auto underExample = [](std::string address) {
    const size_t at = address.find('@');
    if (at != std::string::npos) address = address.substr(at + 1);
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos) address = address.substr(scheme + 3);
    address = address.substr(0, address.find('/'));
    const std::string domain = "example.org";
    return address == domain ||
           (address.size() > domain.size() &&
            address.compare(address.size() - domain.size() - 1, std::string::npos, "." + domain) == 0);
  };
  // Only the first pair spells out its type; the list's element type is deduced from it, and the
  // other two are converted to match.
  for (const auto& [field, value] : {std::pair<const char*, const char*>{"web site", info.webSite},
                                     {"contact", info.contact},
                                     {"support", info.support}}) {
    if (!underExample(value)) problems.push_back(std::string(field) + " \"" + value + "\" is not under example.org");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

}  // namespace
