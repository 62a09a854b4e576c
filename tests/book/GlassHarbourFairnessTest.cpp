// How readers fare in "The Glass Harbour": seeded play-throughs to the first
// ending for the three kinds of reader of `tessaly walk --readers`. The book
// is meant to be fair to a careful reader: one who keeps off choices that can
// only lose and off pages where every way on can lose wins between 15 and
// 20 % of its runs, no single drowning is the commonest ending, and every
// chance with a losing outcome is warned of on its page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/book/GlassHarbourBook.h"
#include "tools/analysis/Fairness.h"

namespace {

constexpr long Runs = 20000;
constexpr int DrownedInTheChapel = 313;
constexpr int FightRound = 672, Strength = 15;

std::string BookTable(const char* name) {
  std::ifstream file(std::string(TSY_GLASS_HARBOUR "/") + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class GlassHarbourFairness : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GlassHarbour().status, LoadStatus::Loaded) << "the book does not compile:\n" << GlassHarbourLoadFailure();
    endings = ReadEndingRows(BookTable("endings.tsv"), problems);
    warnings = ReadWarningRows(BookTable("warnings.tsv"), problems);
    ASSERT_GE(endings.size(), 30u) << "the book's endings.tsv was not found or is nearly empty";
    ASSERT_FALSE(warnings.empty()) << "the book's warnings.tsv was not found or is empty";
  }
  void TearDown() override { SetPlatform(nullptr); }

  std::vector<std::string> problems;
  std::vector<EndingRow> endings;
  std::vector<WarningRow> warnings;
};

TEST_F(GlassHarbourFairness, TheCarefulReaderWinsFifteenToTwentyPercentAndNoDrowningIsTheCommonestEnding) {
  FairnessPlayer player(&GlassHarbour().tables->book, GlassHarbour().tables->model, endings, warnings);
  FairnessOptions options;
  options.runs = Runs;
  options.seed = 1;
  options.fightPage = FightRound;
  options.fightItem = Strength;
  const FairnessReport report = player.Play(options);
  ASSERT_EQ(report.readers.size(), 3u);
  for (const ReaderReport& r : report.readers) {
    SCOPED_TRACE(ReaderName(r.kind));
    EXPECT_EQ(r.unended, 0) << "runs that found no ending";
    int commonest = -1;
    long most = 0;
    for (const auto& [paragraph, runs] : r.endings) {
      if (runs > most) commonest = paragraph, most = runs;
    }
    EXPECT_NE(commonest, DrownedInTheChapel);
    // Every reader meets the last fight at more than one strength.
    EXPECT_GE(r.fightStrengths.size(), 3u);
  }
  const ReaderReport& wary = report.readers[2];
  ASSERT_EQ(wary.kind, ReaderKind::Wary);
  const double winRate = 100.0 * wary.wins / wary.runs;
  EXPECT_GE(winRate, 15.0);
  EXPECT_LE(winRate, 20.0);
  // The readers who look ahead do better than the one who does not.
  EXPECT_GT(report.readers[1].wins, report.readers[0].wins);
  EXPECT_GE(wary.wins, report.readers[1].wins);
}

TEST_F(GlassHarbourFairness, EveryChanceWithALosingOutcomeIsWarnedOfOnItsPage) {
  FairnessPlayer player(&GlassHarbour().tables->book, GlassHarbour().tables->model, endings, warnings);
  FairnessOptions options;
  options.runs = 1;
  const FairnessReport report = player.Play(options);
  std::string problemsText;
  for (const std::string& p : problems) problemsText += "\n  " + p;
  for (const std::string& s : report.stale) problemsText += "\n  " + s;
  EXPECT_TRUE(problemsText.empty()) << problemsText;
  // The gambles the book keeps, each warned on its page.
  std::string unwarned;
  for (const Gamble& g : report.gambles) {
    if (!g.warned) unwarned += "\n  " + std::to_string(g.paragraph) + " \"" + g.label + "\"";
  }
  EXPECT_TRUE(unwarned.empty()) << "chances with a losing outcome that the page does not warn of:" << unwarned;
  EXPECT_TRUE(report.unlistedEndings.empty()) << "endings.tsv misses an ending";
}

}  // namespace
