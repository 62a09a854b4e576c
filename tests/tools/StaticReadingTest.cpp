// The static reading of a page (tools/analysis/MarkupScan) against the
// engine: for every page of the shipped book and the test books, and a set
// of random item states, the choices that the static reading finds shown,
// with their targets, answers and chances, are the choice records that the
// engine makes when it builds the page.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "book/Items.h"
#include "book/Paragraphs.h"
#include "headless/HeadlessReader.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"
#include "shell/Navigation.h"
#include "shell/ReaderState.h"
#include "script/Conditions.h"
#include "tests/book/GlassHarbourBook.h"
#include "tests/fakes/EngineTest.h"
#include "tools/analysis/PageView.h"
#include "tools/analysis/BookScan.h"

namespace {

// One record as text: what the engine writes for the record's kind.
std::string Describe(const ChoiceRecord& r, int groups) {
  // The text is the unit of comparison: two records count as equal when these strings are equal,
  // so a field left out here is never checked.
  std::string text(1, r.kind);
  auto to = [&](int16_t t) { text += " ->" + std::to_string(t); };
  switch (r.kind) {
    case 'N':
    case 'Q': text += " %" + std::to_string(r.item); break;
    case 'R': text += " %" + std::to_string(r.item) + "=" + std::to_string(r.value); break;
    // This kind returns before the shared target at the end, so a difference in its target would
    // not show.
    case 'u': return text + " *" + std::to_string(r.item);
    case 'L':
    case 'd':
      text += " " + std::to_string(r.value) + "/" + std::to_string(r.secondBound) + "/" + std::to_string(r.thirdBound);
      to(r.target);
      // Only as many targets as the command has groups are written. With groups 1 the line holds
      // the first target and the fallback, while the three chance numbers above are written
      // whatever the group count.
      if (groups >= 2) to(r.secondTarget);
      if (groups >= 3) to(r.thirdTarget);
      to(r.fallback);
      return text;
    case 'S':
      // All three answers are compared even when the command has fewer groups, so both sides must
      // fill the spare ones alike. None may be null, since each is appended to a std::string.
      for (const char* answer : {r.answers[0], r.answers[1], r.answers[2]}) text += std::string(" (") + answer + ")";
      to(r.target);
      if (groups >= 2) to(r.secondTarget);
      if (groups >= 3) to(r.thirdTarget);
      to(r.fallback);
      return text;
    default: break;
  }
  to(r.target);
  return text;
}

// The engine's table is read up to ChoiceCount, so this must run after the page has been built and
// before the next build replaces the records.
std::vector<std::string> EngineRecords(const std::vector<ExpectedChoice>& expected) {
  std::vector<std::string> out;
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    // The group count is taken from the expected choice at the same index. A record beyond the
    // expected ones is described with one group; the two lists then differ in length, so the page
    // is reported anyway. With 2 expected and 3 made, the third still appears in the failure text.
    const int groups = i < static_cast<int16_t>(expected.size()) ? expected[i].groups : 1;
    out.push_back(Describe(ChoiceTable[i], groups));
  }
  return out;
}

std::vector<std::string> StaticRecords(const std::vector<ExpectedChoice>& expected) {
  std::vector<std::string> out;
  for (const ExpectedChoice& e : expected) out.push_back(Describe(e.record, e.groups));
  return out;
}

// Random item states within each item's range, and random saved points.
void RandomState(const BookModel& model, std::mt19937& random) {
  // The model may list more items than ItemStates has room for, so both limits bound the loop.
  for (size_t i = 0; i < model.items.size() && i < static_cast<size_t>(Limits::ItemCount); ++i) {
    const ItemSource& item = model.items[i];
    // A count of 0 or 1 gives 0, which keeps the modulus below at 1 or more.
    const int high = item.count > 1 ? item.count - 1 : 0;
    if (item.kind == Number) {
      // The lower bound is held at or under the upper one, so the span is never empty. With
      // minimum -3 and count 5 the values run from -3 to 4, a span of 8; with minimum 5 and count
      // 3 both bounds are 2.
      const int low = item.minimum < high ? item.minimum : high;
      const int value = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
      // A number is stored low byte first, and a negative one in two's complement: -2 becomes
      // 0xFE, 0xFF.
      ItemStates[i][0] = static_cast<uint8_t>(value & 0xFF);
      ItemStates[i][1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    } else {
      // For other kinds the first byte is a flag of 0 or 1 and the second a state from 0 to the
      // item's highest.
      ItemStates[i][0] = static_cast<uint8_t>(random() % 2);
      ItemStates[i][1] = static_cast<uint8_t>(random() % static_cast<unsigned>(high + 1));
    }
  }
  for (RestartPoint& point : RestartPoints) point.saved = static_cast<uint8_t>(random() % 2);
}

// Every page of a book against the engine, `states` random states each; the
// first differences are reported.
void CompareBook(const BookLoad& load, int states, const char* name) {
  // A failed ASSERT returns from this function, so the tables below are not touched for a book
  // that did not load.
  ASSERT_EQ(load.status, LoadStatus::Loaded) << name;
  FakePlatform fake;
  fake.client = {0, 0, 529, 681};
  StartHeadlessReader(fake, &load.tables->book);
  CurrentScreen = PageView;
  const ScannedBook book = ScanBook(load.tables->model);
  // The fixed seed gives the same states on every run, so a reported difference can be reproduced.
  std::mt19937 random(12345);
  int compared = 0, differences = 0;
  for (size_t p = 0; p < book.pages.size(); ++p) {
    const ScannedPage& page = book.pages[p];
    // A text as long as the buffer is skipped too, because the copy below also writes the closing
    // zero.
    if (page.text.empty() || page.text.size() >= sizeof PageText) continue;
    for (int s = 0; s < states; ++s) {
      RandomState(load.tables->model, random);
      uint8_t items[Limits::ItemCount][2];
      // Both readings must start from the same items, saved points and random seed. The copies
      // taken here are put back before the engine's turn, so nothing the static reading changes
      // can leak into the build.
      memcpy(items, ItemStates, sizeof items);
      uint8_t saved[Limits::RestartPointCount];
      for (int k = 0; k < Limits::RestartPointCount; ++k) saved[k] = RestartPoints[k].saved;
      const uint32_t seed = static_cast<uint32_t>(random());

      SeedRandom(seed);
      const std::vector<ExpectedChoice> expected = ShownChoices(page);

      memcpy(ItemStates, items, sizeof items);
      for (int k = 0; k < Limits::RestartPointCount; ++k) RestartPoints[k].saved = saved[k];
      // Seeding again with the same number makes the engine draw the same random sequence that the
      // static reading drew.
      SeedRandom(seed);
      memcpy(PageText, page.text.c_str(), page.text.size() + 1);
      // What the previous build left is cleared first; otherwise every state after the first would
      // build on top of it.
      DestroyPageControls();
      ResetDisplayList();
      TokenizeParagraph(PageText);
      ++compared;
      const std::vector<std::string> engine = EngineRecords(expected), reading = StaticRecords(expected);
      // The count rises only on a real mismatch, because && stops early. Every mismatch is counted
      // for the total below, but just the first five are printed.
      if (engine != reading && ++differences <= 5) {
        std::string a, b;
        for (const std::string& r : engine) a += "\n    " + r;
        for (const std::string& r : reading) b += "\n    " + r;
        ADD_FAILURE() << name << " paragraph " << p << ": the engine made" << a << "\n  the static reading found" << b;
      }
    }
  }
  // Without this a book whose pages were all skipped would pass with nothing compared.
  EXPECT_GT(compared, 0) << name;
  EXPECT_EQ(differences, 0) << name << ": " << differences << " of " << compared << " page builds differ";
}

TEST(StaticReading, EqualsTheEnginesChoiceRecordsOnTheShippedBook) {
  ASSERT_EQ(GlassHarbourLoadFailure(), "");
  CompareBook(GlassHarbour(), 24, "The Glass Harbour");
}

TEST(StaticReading, EqualsTheEnginesChoiceRecordsOnTheTestBooks) {
  for (const char* name : {"engine", "tiny", "check"}) {
    // The folder and the slash are joined as adjacent literals, so TSY_TEST_BOOKS must be defined
    // as a string literal.
    const BookLoad load = LoadBookFolder(std::string(TSY_TEST_BOOKS "/") + name);
    CompareBook(load, 64, name);
  }
}

// A random condition of tests, '!', '&', '|' and groups, nested `depth` deep.
std::string RandomCondition(std::mt19937& random, int depth) {
  std::string out;
  // Each level joins one to three terms with randomly mixed operators, so a condition may well be
  // one that the reader refuses. The depth falls by one for each group and groups stop at 0, which
  // ends the recursion.
  const int terms = 1 + static_cast<int>(random() % 3);
  for (int t = 0; t < terms; ++t) {
    if (t > 0) out += random() % 2 ? " & " : " | ";
    if (random() % 3 == 0) out += "!";
    if (depth > 0 && random() % 3 == 0) {
      out += "(" + RandomCondition(random, depth - 1) + ")";
      continue;
    }
    const int item = static_cast<int>(random() % 6);
    switch (random() % 5) {
      case 0: out += "(X %" + std::to_string(item) + ")"; break;
      case 1: out += "(%" + std::to_string(item) + " = %" + std::to_string(random() % 6) + ")"; break;
      default:
        // Indexing the literal picks one operator character, giving for example "(%3 x 2)". This
        // default case takes three of the five draws, so tests against a constant are the
        // commonest.
        out += "(%" + std::to_string(item) + " " + "=xy"[random() % 3] + " " + std::to_string(random() % 5) + ")";
        break;
    }
  }
  return out;
}

class ConditionAgreement : public EngineTest {};

// Every condition the reader accepts without a fault means what its tests
// say, read left to right: the engine's evaluator gives the same result.
TEST_F(ConditionAgreement, TheEvaluatorAgreesWithTheReadingOfEveryFaultlessCondition) {
  std::mt19937 random(2027);
  int accepted = 0, refused = 0;
  for (int n = 0; n < 20000; ++n) {
    const std::string command = "O " + RandomCondition(random, 3);
    ConditionReading reading;
    ReadCondition(command.data(), static_cast<int16_t>(command.size()), 2, reading);
    // A refused condition has no agreed meaning to compare, so it is only counted.
    if (reading.fault.message != nullptr) {
      ++refused;
      continue;
    }
    ++accepted;
    const std::vector<ConditionTerm> terms(reading.terms, reading.terms + reading.count);
    for (int state = 0; state < 4; ++state) {
      // These are the six items that RandomCondition can name. Their states run from 0 to 2
      // against constants from 0 to 4, so comparisons can come out either way.
      for (int item = 0; item < 6; ++item) {
        ItemStates[item][0] = static_cast<uint8_t>(random() % 2);
        ItemStates[item][1] = static_cast<uint8_t>(random() % 3);
      }
      // The evaluator takes its command from these globals, so they are filled again before each
      // call.
      memcpy(CommandBuffer, command.c_str(), command.size() + 1);
      CommandLength = static_cast<int16_t>(command.size());
      const bool engine = EvaluateCondition() != 0;
      ASSERT_EQ(engine, ConditionHolds(terms)) << command;
    }
  }
  // Both kinds are met: the faults are not a blanket refusal.
  EXPECT_GT(accepted, 10000);
  EXPECT_GT(refused, 100);
}

}  // namespace
