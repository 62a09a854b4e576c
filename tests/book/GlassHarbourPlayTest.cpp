// Plays "The Glass Harbour" through the engine, from its first page, to every
// ending its story bible lists, using only what a reader can do: click the
// page's choices, type answers into its boxes, open the Information page and
// come back. The routes found are printed when an ending is missed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/Resolve.h"
#include "tools/analysis/ChoiceGraph.h"
#include "tests/book/GlassHarbourBook.h"
#include "tools/analysis/PlaySearch.h"

namespace {

constexpr long WideBudget = 200000;          // states; the wide pass ends well before
constexpr long PathBudget = 40000;           // expansions, guided by the tests on the path ahead
constexpr long DistanceBudget = 150000;      // expansions, guided by distance alone
constexpr int SkillVictory = 691;            // The Harbour Sings
constexpr int ThroneStair = 659;

bool NeverTheName(const std::string& answer) { return !AnswersMatch(answer.c_str(), "ilvarra"); }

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
    return "not found within the search's budget; nearest: paragraph " + std::to_string(archive.nodes[best].page - 1) + ", " +
           std::to_string(steps[archive.nodes[best].page - 1]) + " choices short, by " + DescribeRoute(archive, best);
  }

  HeadlessPlatform fake;
  ChoiceGraph graph;
};

TEST_F(GlassHarbourPlay, EveryEndingOfTheBibleIsReachedFromTheFirstPage) {
  const std::vector<int> endings = BibleEndings();
  ASSERT_GE(endings.size(), 30u) << "the bible's table of endings was not found";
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
  EXPECT_GE(blind.firstAt[ThroneStair], 0) << "no play without the name reaches the throne stair, so this proves little";
  ASSERT_LT(blind.firstAt[SkillVictory], 0) << "reached without the name: " << DescribeRoute(blind, blind.firstAt[SkillVictory]);
  EXPECT_LT(ExploreToward(blind, graph, SkillVictory, PathBudget, true), 0);
}

}  // namespace
