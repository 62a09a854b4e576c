// Plays "The Glass Harbour" through the engine, from its first page, to every
// ending its endings.tsv lists, using only what a reader can do: click the
// page's choices, type answers into its boxes, open the Information page and
// come back. The routes found are printed when an ending is missed.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "script/Resolve.h"
#include "tools/analysis/ChoiceGraph.h"
#include "tests/book/GlassHarbourBook.h"
#include "tools/analysis/PlaySearch.h"

namespace {

constexpr long WideBudget = 200000;      // states; the wide pass ends well before
constexpr long PathBudget = 40000;       // expansions, guided by the tests on the path ahead
constexpr long DistanceBudget = 150000;  // expansions, guided by distance alone
constexpr int SkillVictory = 691;        // The Harbour Sings
constexpr int ThroneStair = 659;

constexpr int FightRound = 672;  // the last fight's round page
constexpr int IntoTheFight = 668, SoulsHoldHim = 678;
constexpr int Strength = 15, Wounded = 169, IdolSmashed = 108, SoulsFreed = 172;
// The pages where each kind of preparation pays off before the fight.
constexpr int NameStrikesHome = 682, LastFire = 684, MirrorsGaze = 685, CrookRaised = 687;

bool NeverTheName(const std::string& answer) { return !AnswersMatch(answer.c_str(), "ilvarra"); }

// The maker's name is printed whole nowhere: its beginning (the elder word
// for light) comes from Ysgar (56), the scholar's primer (53) or the chapel
// plaque (99); its end from the portrait (77), the round window (80) or the
// Warden at your side (companion 33 = 6). This reader types it only when it
// holds one clue to each half.
bool OnlyWithBothHalves(const std::string& answer, const uint8_t* items) {
  if (!AnswersMatch(answer.c_str(), "ilvarra")) return true;
  const bool light = ItemCarried(items, 56) || ItemCarried(items, 53) || ItemCarried(items, 99);
  const bool wardenAtYourSide = items[2 * 33 + 1] == 6;  // a state item's second byte is its state
  const bool rest = ItemCarried(items, 77) || ItemCarried(items, 80) || wardenAtYourSide;
  return light && rest;
}

class GlassHarbourPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GlassHarbour().status, LoadStatus::Loaded) << "the book does not compile:\n" << GlassHarbourLoadFailure();
    UseGlassHarbour(fake);
    fake.recording = false;
    fake.onRepaint = PlayPaint;
    graph = BuildChoiceGraph(GlassHarbourTexts());
  }
  void TearDown() override { SetPlatform(nullptr); }

  void Start(PlayArchive& archive) {
    archive.drawsAtBuild = PagesDrawingAtBuild(graph);
    StartPlay(archive);
    ExploreWide(archive, WideBudget);
  }

  // Where the search came nearest to `target`, for the report of a miss.
  std::string NearestApproach(PlayArchive& archive, int target) {
    const std::vector<int> steps = StepsToward(graph, target);
    int32_t best = -1;
    for (int p = 0; p < static_cast<int>(steps.size()); ++p) {
      if (archive.firstAt[p] < 0 || steps[p] < 0) continue;
      if (best < 0 || steps[p] < steps[archive.nodes[best].page - 1]) best = archive.firstAt[p];
    }
    if (RelaxedDistance(graph, 1, -1, archive.nodes[0].items, target, archive.allowAnswer) < 0) {
      return "no sequence of choices from paragraph 1 leads there, whatever the reader carries";
    }
    if (best < 0) return "no paragraph that leads there was reached";
    return "not found within the search's budget; nearest: paragraph " + std::to_string(archive.nodes[best].page - 1) +
           ", " + std::to_string(steps[archive.nodes[best].page - 1]) + " choices short, by " +
           DescribeRoute(archive, best);
  }

  HeadlessPlatform fake;
  ChoiceGraph graph;
};

TEST_F(GlassHarbourPlay, EveryEndingOfTheBookIsReachedFromTheFirstPage) {
  const std::vector<int> endings = BookEndings();
  ASSERT_GE(endings.size(), 30u) << "the book's endings.tsv was not found or is nearly empty";
  PlayArchive archive;
  Start(archive);
  for (int ending : endings) {
    if (ending < 0 || ending >= Limits::ParagraphCount || archive.firstAt[ending] >= 0) continue;
    if (ExploreToward(archive, graph, ending, PathBudget, true) < 0) {
      ExploreToward(archive, graph, ending, DistanceBudget, false);
    }
  }
  std::string missing, routes;
  for (int ending : endings) {
    if (ending < 0 || ending >= Limits::ParagraphCount) {
      missing += "\n  " + std::to_string(ending) + ": not a paragraph";
    } else if (archive.firstAt[ending] < 0) {
      missing += "\n  " + std::to_string(ending) + ": " + NearestApproach(archive, ending);
    } else {
      routes += "\n  " + std::to_string(ending) + ": " + DescribeRoute(archive, archive.firstAt[ending]);
    }
  }
  EXPECT_TRUE(missing.empty()) << "endings no play-through reached:" << missing << "\nroutes to the others:" << routes;
  std::string problems;
  for (const std::string& p : archive.problems) problems += "\n  " + p;
  EXPECT_TRUE(archive.problems.empty()) << "while playing " << archive.nodes.size() << " states:" << problems;
  // Every page a reader can see stays far from the engine's tables.
  EXPECT_LT(archive.mostChoices, 30) << "paragraph " << archive.mostChoicesAt;
  EXPECT_LT(archive.mostEntries, 60) << "paragraph " << archive.mostEntriesAt;
}

// The page the reader sees with every block shown, letters only, upper case.
std::string LettersOf(const std::string& text) {
  std::string letters;
  bool inCommand = false;
  for (char c : text) {
    if (c == '<') inCommand = true;
    if (!inCommand && std::isalpha(static_cast<unsigned char>(c)))
      letters.push_back(static_cast<char>(std::toupper(c)));
    if (c == '>') inCommand = false;
  }
  return letters;
}

// The search treats side pages as open from anywhere; they are found from the
// menu's pages, and must not run on into the story (which starts at 179).
TEST_F(GlassHarbourPlay, SidePagesAreTheMenuPagesAndWhatTheyLeadTo) {
  const std::vector<std::string>& texts = GlassHarbourTexts();
  for (int p = 0; p < static_cast<int>(texts.size()); ++p) {
    if (texts[p].empty()) continue;
    EXPECT_EQ(graph.side[p] != 0, p >= 2 && p < 179) << "paragraph " << p;
  }
}

TEST_F(GlassHarbourPlay, TheMakersNameIsPrintedWholeNowhere) {
  std::string pages;
  const std::vector<std::string>& texts = GlassHarbourTexts();
  for (size_t p = 0; p < texts.size(); ++p) {
    if (LettersOf(texts[p]).find("ILVARRA") != std::string::npos) pages += " " + std::to_string(p);
  }
  for (const ItemSource& item : GlassHarbour().tables->model.items) {
    if (LettersOf(item.name).find("ILVARRA") != std::string::npos) pages += " (item " + item.name + ")";
  }
  EXPECT_TRUE(pages.empty()) << "the name the reader must put together is printed whole on paragraphs" << pages;
}

TEST_F(GlassHarbourPlay, TheHarbourSingsOnlyForAReaderWhoPutsTheMakersNameTogether) {
  PlayArchive clued;
  clued.allowAnswerWith = OnlyWithBothHalves;
  Start(clued);
  // From the states that already hold a clue to each half of the name.
  std::vector<int32_t> holding;
  for (int32_t i = 0; i < static_cast<int32_t>(clued.nodes.size()); ++i) {
    if (clued.nodes[i].inMain && OnlyWithBothHalves("ilvarra", clued.nodes[i].items)) holding.push_back(i);
  }
  ASSERT_FALSE(holding.empty()) << "no reader gathered a clue to each half of the name";
  int32_t sings = clued.firstAt[SkillVictory];
  if (sings < 0) sings = ExploreToward(clued, graph, SkillVictory, PathBudget, true, &holding);
  if (sings < 0) sings = ExploreToward(clued, graph, SkillVictory, DistanceBudget, false, &holding);
  ASSERT_GE(sings, 0) << "a reader who gathers both halves of the name never reaches " << SkillVictory << ": "
                      << NearestApproach(clued, SkillVictory);
}

TEST_F(GlassHarbourPlay, TheHarbourSingsOnlyForAReaderWhoSpeaksTheMakersName) {
  PlayArchive blind;
  blind.allowAnswer = NeverTheName;
  Start(blind);
  const uint8_t* start = blind.nodes[0].items;
  EXPECT_GE(RelaxedDistance(graph, 1, -1, start, SkillVictory), 0) << "the skill victory cannot be reached at all";
  // Without the name no path of choices leads there, whatever the items allow.
  EXPECT_LT(RelaxedDistance(graph, 1, -1, start, SkillVictory, NeverTheName), 0)
      << "a reader who never types the name could still reach " << SkillVictory;
  // And in play: such a reader gets to the throne, but not to the victory.
  EXPECT_GE(blind.firstAt[ThroneStair], 0)
      << "no play without the name reaches the throne stair, so this proves little";
  ASSERT_LT(blind.firstAt[SkillVictory], 0)
      << "reached without the name: " << DescribeRoute(blind, blind.firstAt[SkillVictory]);
  EXPECT_LT(ExploreToward(blind, graph, SkillVictory, PathBudget, true), 0);
}

// The last fight's strength as the reader enters its first round: what the
// reader did before decides it. A reader who wounded the king (his true name,
// the Rod's last fire, the mirror: 169; his idol under the city: 108) or
// brought the drowned to hold him (the cathedral bell or Sallow's crook: 172)
// meets a weaker king than one who comes with steel alone.
TEST_F(GlassHarbourPlay, TheLastFightsStrengthDependsOnWhatTheReaderDidBefore) {
  PlayArchive archive;
  Start(archive);
  // Reach the fight by each kind of preparation, then play the few moves into its first round.
  for (int witness : {IntoTheFight, SoulsHoldHim, NameStrikesHome, LastFire, MirrorsGaze, CrookRaised}) {
    int32_t at = archive.firstAt[witness];
    if (at < 0) at = ExploreToward(archive, graph, witness, PathBudget, true);
    if (at >= 0) ExploreFrom(archive, at, 3);
  }
  struct Entry {
    int strength;
    bool wounded, souls;
    int32_t node;
  };
  std::vector<Entry> entries;
  std::set<int> strengths;
  for (int32_t i = 0; i < static_cast<int32_t>(archive.nodes.size()); ++i) {
    const PlayNode& n = archive.nodes[i];
    if (n.page - 1 != FightRound || n.parent < 0) continue;
    const int from = archive.nodes[n.parent].page - 1;
    if (from != IntoTheFight && from != SoulsHoldHim) continue;
    const bool wounded = ItemCarried(n.items, Wounded) || ItemCarried(n.items, IdolSmashed);
    entries.push_back({ItemNumber(n.items, Strength), wounded, ItemCarried(n.items, SoulsFreed), i});
    strengths.insert(entries.back().strength);
  }
  std::string seen;
  for (const Entry& e : entries) {
    seen += "\n  strength " + std::to_string(e.strength) + (e.wounded ? ", wounded" : "") +
            (e.souls ? ", the drowned hold him" : "");
  }
  EXPECT_GE(strengths.size(), 3u) << "the last fight began with these strengths only:" << seen;
  // More preparation always makes him weaker.
  const Entry* better = nullptr;
  const Entry* worse = nullptr;
  for (const Entry& e : entries) {
    for (const Entry& other : entries) {
      const bool more = e.wounded >= other.wounded && e.souls >= other.souls &&
                        (e.wounded != other.wounded || e.souls != other.souls);
      if (more && e.strength >= other.strength && better == nullptr) {
        better = &e;
        worse = &other;
      }
    }
  }
  if (better != nullptr) {
    ADD_FAILURE() << "a better prepared reader met a king of strength " << better->strength << " by\n  "
                  << DescribeRoute(archive, better->node) << "\nand a less prepared one a king of strength "
                  << worse->strength << " by\n  " << DescribeRoute(archive, worse->node);
  }
}

}  // namespace
