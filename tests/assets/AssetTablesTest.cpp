// The generator's input checks and choices: bad table rows, real picture
// sizes, unsafe sound names, missing input, and how a sound's recipe is
// picked for names it does not know.
#include <gtest/gtest.h>

#include <string>

#include "tools/assets/Generate.h"
#include "tools/assets/SoundRecipes.h"
#include "tools/assets/Tables.h"

namespace {

using assetgen::AssetError;

// Rows in the tests below are appended straight to this line, so their cells must follow its
// column order.
const std::string kPictureHeader = "index\tresource_id\twidth\theight\tsubject\n";
const std::string kSoundHeader = "index\tname\tdescription\n";

// Turns the parser's outcome into a number: 0 when the text is accepted, otherwise the status
// carried by the AssetError. An exception of another type passes through and fails the test.
int PictureStatus(const std::string& text) {
  try {
    assetgen::ParsePictureTable(text, "pictures.tsv");
  } catch (const AssetError& e) { return e.status; }
  return 0;
}

// The same mapping as PictureStatus, for the sound table.
int SoundStatus(const std::string& text) {
  try {
    assetgen::ParseSoundTable(text, "sounds.tsv");
  } catch (const AssetError& e) { return e.status; }
  return 0;
}

TEST(AssetTables, PictureSizesAreTwiceNominalExceptTheOpeningPicture) {
  // The input mixes a CRLF line end, a blank line and a comment line, yet must give exactly three
  // rows, and the first subject must come back without the carriage return.
  auto rows = assetgen::ParsePictureTable(kPictureHeader + "0\t1100\t80\t67\tthe harbour\r\n" +
                                              "1\t1701\t32\t280\ta tall tower\n\n# a comment\n" +
                                              "2\t1702\t160\t47\ta long ship\n",
                                          "p");
  ASSERT_EQ(rows.size(), 3u);
  // Resource 1100 is the exception: its nominal 80 by 67 becomes 159 by 134, one pixel short of
  // twice the width. The other rows double exactly, as 32 by 280 becomes 64 by 560.
  EXPECT_EQ(rows[0].width, 159);
  EXPECT_EQ(rows[0].height, 134);
  EXPECT_EQ(rows[0].subject, "the harbour");
  EXPECT_EQ(rows[1].width, 64);
  EXPECT_EQ(rows[1].height, 560);
  EXPECT_EQ(rows[2].width, 320);
  EXPECT_EQ(rows[2].height, 94);
}

TEST(AssetTables, ColumnsAreFoundByName) {
  // The columns stand in reverse order. Reading by position would mix up the cells, whereas
  // reading by name gives 50 by 60 doubled, so 100 by 120.
  auto rows = assetgen::ParsePictureTable("subject\theight\twidth\tresource_id\tindex\nan owl\t60\t50\t1705\t3\n", "p");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].resourceId, 1705);
  EXPECT_EQ(rows[0].width, 100);
  EXPECT_EQ(rows[0].height, 120);
}

// The table gives sizes before doubling while the reasons speak of pixels: a width of 31 becomes
// 62, under the least width of 64, and a height of 281 becomes 562, over the 560 allowed.
TEST(AssetTables, BadPictureRowsAreRejected) {
  const struct {
    const char* rows;
    const char* why;
  } cases[] = {
      {"1\t1701\t31\t100\ttoo narrow\n", "64 pixels is the least width"},
      {"1\t1701\t161\t100\ttoo wide\n", "321 pixels is the most width"},
      {"1\t1701\t100\t46\ttoo low\n", "93 pixels is the least height"},
      {"1\t1701\t100\t281\ttoo high\n", "560 pixels is the most height"},
      {"1\t1701\t100\tabc\tnot a number\n", "height not a number"},
      {"1\t1701\t100\t100x\ttrailing junk\n", "trailing junk"},
      {"1\t0\t100\t100\tzero id\n", "resource id 0"},
      {"1\t70000\t100\t100\tbig id\n", "resource id past 16 bits"},
      {"1\t1701\t100\n", "too few columns"},
      {"1\t1701\t100\t100\ta\n2\t1701\t100\t100\tb\n", "duplicate id"},
      {"1\t1108\t100\t100\tan icon-bar id\n", "the id of an icon-bar bitmap"},
  };
  // Each case is parsed on its own below a valid header, so one bad row cannot hide another.
  // Status 1 marks bad table content, as against 2 for missing input.
  for (const auto& c : cases) EXPECT_EQ(PictureStatus(kPictureHeader + c.rows), 1) << c.why;
  EXPECT_EQ(PictureStatus("index\tresource_id\twidth\theight\n1\t1701\t100\t100\n"), 1) << "no subject column";
  EXPECT_EQ(PictureStatus(""), 1) << "empty file";
}

TEST(AssetTables, SoundNamesMustBeSafeResourceAndFileNames) {
  const struct {
    const char* name;
    int status;
  } cases[] = {
      {"HORSE_AND_CARRIAGE", 0}, {"SCREAM3", 0}, {"../EVIL", 1}, {"a b", 1}, {"lower", 1},
      {"3SCREAMS", 1},           {"", 1},        {"QUOTE\"", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoundStatus(kSoundHeader + "0\t" + c.name + "\tsomething\n"), c.status) << c.name;
  // Each row is valid alone; only the repeated name makes the table fail.
  EXPECT_EQ(SoundStatus(kSoundHeader + "0\tARROW\ta\n1\tARROW\tb\n"), 1) << "duplicate name";
}

TEST(AssetTables, MissingInputIsAnInputError) {
  try {
    assetgen::GenerateAssets({"/nonexistent/book", ::testing::TempDir() + "/tsy-assets-never"});
    // Reached only when GenerateAssets returns normally, so a run that quietly accepts a missing
    // folder fails here.
    FAIL() << "no error";
  } catch (const AssetError& e) { EXPECT_EQ(e.status, 2); }
}

TEST(AssetSounds, RecipeIsChosenByNameThenByDescription) {
  const struct {
    const char* name;
    const char* description;
    const char* recipe;
  } cases[] = {
      {"WOLFHOWL", "anything", "WOLFHOWL"},
      {"SCREAM3", "a woman screams", "SCREAM3"},
      {"SCREAM2", "", "SCREAM"},
      {"DISTANT", "a distant roll of thunder", "THUNDER"},
      {"GATE", "the old gate creaks open", "CREAKYDOOR"},
      {"WHATEVER", "", "SHORTWIND"},
  };
  // The cases go from the most exact match to the least: SCREAM3 keeps its own recipe, SCREAM2
  // falls back to SCREAM, DISTANT and GATE are settled by words in their descriptions, and
  // WHATEVER ends at SHORTWIND.
  for (const auto& c : cases) EXPECT_EQ(assetgen::RecipeName({0, c.name, c.description}), c.recipe) << c.name;
  // A name the table does not know still gives a sound of legal length.
  std::vector<float> s = assetgen::SynthesizeSound({0, "DISTANT", "thunder"}, 11025);
  // The limits are 0.4 and 3 seconds counted in samples, 4410 and 33075 at this rate. They match
  // the limits that the test of the written wave files applies.
  EXPECT_GE(s.size(), 11025u * 4 / 10);
  EXPECT_LE(s.size(), 11025u * 3);
}

}  // namespace
