// The generator's input checks and choices: bad table rows, real picture
// sizes, unsafe sound names, missing input, how a sound's recipe is picked,
// and how a book's own words and unknown subjects are read.
#include <gtest/gtest.h>

#include <string>

#include "tools/assets/Generate.h"
#include "tools/assets/Scene.h"
#include "tools/assets/SoundRecipes.h"
#include "tools/assets/Tables.h"

namespace {

using assetgen::AssetError;

// Checks the asset generator from the outside: small tables are built as strings, parsed, and
// compared with the expected rows or with the status of the AssetError thrown. A bad table gives
// status 1 and a missing book folder status 2. The later tests follow a row further, to the sound
// recipe picked for it and to the scene read from a picture's subject, with and without a book's
// own vocabulary. The two header strings fix the column order that the rows below them are written
// in.
const std::string kPictureHeader = "index\tresource_id\twidth\theight\tsubject\n";
const std::string kSoundHeader = "index\tname\tdescription\n";

// Turns the outcome into a number that a table of cases can compare: 0 when the text is accepted,
// otherwise the status of the error. Only AssetError is caught, so an exception of another type
// still fails the test.
int PictureStatus(const std::string& text) {
  try {
    assetgen::ParsePictureTable(text, "pictures.tsv");
  } catch (const AssetError& e) { return e.status; }
  return 0;
}

int SoundStatus(const std::string& text) {
  try {
    assetgen::ParseSoundTable(text, "sounds.tsv");
  } catch (const AssetError& e) { return e.status; }
  return 0;
}

TEST(AssetTables, PictureSizesAreTwiceNominalExceptTheOpeningPicture) {
  // The rows also cover line handling: the first ends in a carriage return that must not reach the
  // subject, and the blank line and the comment line must not count as rows.
  auto rows = assetgen::ParsePictureTable(kPictureHeader + "0\t1100\t80\t67\tthe harbour\r\n" +
                                              "1\t1701\t32\t280\ta tall tower\n\n# a comment\n" +
                                              "2\t1702\t160\t47\ta long ship\n",
                                          "p");
  ASSERT_EQ(rows.size(), 3u);
  // The opening picture, id 1100, is one pixel short of double in width: 80 gives 159, not 160.
  // Its height doubles as usual, 67 to 134.
  EXPECT_EQ(rows[0].width, 159);
  EXPECT_EQ(rows[0].height, 134);
  EXPECT_EQ(rows[0].subject, "the harbour");
  EXPECT_EQ(rows[1].width, 64);
  EXPECT_EQ(rows[1].height, 560);
  EXPECT_EQ(rows[2].width, 320);
  EXPECT_EQ(rows[2].height, 94);
}

TEST(AssetTables, ColumnsAreFoundByName) {
  // The columns stand in reverse order here, so a parser going by position would take the subject
  // for the index.
  auto rows = assetgen::ParsePictureTable("subject\theight\twidth\tresource_id\tindex\nan owl\t60\t50\t1705\t3\n", "p");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].resourceId, 1705);
  EXPECT_EQ(rows[0].width, 100);
  EXPECT_EQ(rows[0].height, 120);
}

TEST(AssetTables, BadPictureRowsAreRejected) {
  // Limits apply to the doubled size, so each size case lies just outside: a width of 31 gives 62,
  // under 64, and a height of 281 gives 562, over 560. The test above has the accepted neighbours
  // 32 and 280.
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
  // The reason goes into the failure message, because the status is 1 for every case and would not
  // tell which one went wrong.
  for (const auto& c : cases) EXPECT_EQ(PictureStatus(kPictureHeader + c.rows), 1) << c.why;
  EXPECT_EQ(PictureStatus("index\tresource_id\twidth\theight\n1\t1701\t100\t100\n"), 1) << "no subject column";
  EXPECT_EQ(PictureStatus(""), 1) << "empty file";
}

TEST(AssetTables, SoundNamesMustBeSafeResourceAndFileNames) {
  // Digits are accepted, but not as the first character: SCREAM3 passes and 3SCREAMS does not.
  const struct {
    const char* name;
    int status;
  } cases[] = {
      {"HORSE_AND_CARRIAGE", 0}, {"SCREAM3", 0}, {"../EVIL", 1}, {"a b", 1}, {"lower", 1},
      {"3SCREAMS", 1},           {"", 1},        {"QUOTE\"", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoundStatus(kSoundHeader + "0\t" + c.name + "\tsomething\n"), c.status) << c.name;
  EXPECT_EQ(SoundStatus(kSoundHeader + "0\tARROW\ta\n1\tARROW\tb\n"), 1) << "duplicate name";
}

TEST(AssetTables, MissingInputIsAnInputError) {
  try {
    assetgen::GenerateAssets({"/nonexistent/book", ::testing::TempDir() + "/tsy-assets-never"});
    FAIL() << "no error";
  } catch (const AssetError& e) { EXPECT_EQ(e.status, 2); }
}

TEST(AssetSounds, RecipeIsTheRowsOwnOrChosenByNameThenByDescription) {
  // The order of choice is the recipe column, then the name, then the description, then a gust.
  // The SCREAM3 and GATE pairs differ only in the column, which shows that it overrides both the
  // name and the description.
  const struct {
    const char* name;
    const char* description;
    const char* recipe;  // the row's recipe column
    const char* made;    // the recipe that makes it
  } cases[] = {
      {"WOLFHOWL", "anything", "", "wolf-howl"},          // the name's words
      {"SCREAM3", "a woman screams", "", "scream"},       // the name first
      {"SCREAM3", "a woman screams", "long-scream", "long-scream"},  // the column wins
      {"DISTANT", "a distant roll of thunder", "", "thunder"},       // then the description
      {"GATE", "the old gate creaks open", "", "creaking-door"},
      {"GATE", "the old gate creaks open", "clank", "clank"},
      {"WHATEVER", "", "", "gust"},  // nothing known: a short gust
  };
  for (const auto& c : cases) {
    EXPECT_EQ(assetgen::RecipeName({0, c.name, c.description, c.recipe}), c.made) << c.name << " " << c.recipe;
  }
  // A name no recipe has still gives a sound of legal length.
  std::vector<float> s = assetgen::SynthesizeSound({0, "DISTANT", "thunder", ""}, 11025);
  // At 11025 samples a second the bounds are 0.4 and 3 seconds, that is 4410 and 33075 samples.
  EXPECT_GE(s.size(), 11025u * 4 / 10);
  EXPECT_LE(s.size(), 11025u * 3);
}

TEST(AssetSounds, ARecipeColumnNamesARecipeThatExists) {
  const std::string table = "index\tname\tdescription\trecipe\n0\tBELL\ta bell\tglass-hum\n1\tHORN\ta horn\ttrumpet\n";
  try {
    assetgen::ParseSoundTable(table, "sounds.tsv");
    // Reached only when nothing was thrown; FAIL also leaves the test, so the checks after the
    // catch do not run.
    FAIL() << "an unknown recipe was taken";
  } catch (const assetgen::AssetError& e) {
    EXPECT_EQ(e.status, 1);
    const std::string message = e.what();
    EXPECT_NE(message.find("sounds.tsv:3: there is no sound recipe 'trumpet'; the recipes are laughing-voices,"),
              std::string::npos)
        << message;
  }
  // Without the column every row is chosen by its words.
  const auto rows = assetgen::ParseSoundTable("index\tname\tdescription\n0\tBELL\ta bell\n", "sounds.tsv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].recipe, "");
}

TEST(AssetScenes, ABooksWordsTakeTheMeaningOfKnownOnes) {
  // The table has "Skiff" with a capital while the subject has "skiff", so the match must ignore
  // case.
  const auto rows = assetgen::ParseVocabularyTable("word\tmeans\nSkiff\tboat\nabbess\twoman\n", "vocabulary.tsv");
  const assetgen::Vocabulary words = assetgen::BookVocabulary(rows, "vocabulary.tsv");
  const assetgen::SceneSpec general = assetgen::ParseSubject("a skiff by the quay", 1200);
  const assetgen::SceneSpec book = assetgen::ParseSubject("a skiff by the quay", 1200, words);
  // Without the book's words "skiff" means nothing, which proves that the ship found below comes
  // from the vocabulary.
  EXPECT_TRUE(general.things.empty());
  ASSERT_EQ(book.things.size(), 1u);
  EXPECT_EQ(book.things[0], assetgen::Thing::Ship);
  EXPECT_EQ(book.setting, assetgen::Setting::Harbour);
  // Plurals of a book's word are read as for the general ones.
  EXPECT_EQ(assetgen::ParseSubject("two skiffs", 1200, words).things, std::vector<assetgen::Thing>{assetgen::Thing::Ship});

  const struct {
    const char* table;
    const char* message;
  } faults[] = {
      {"word\tmeans\nskiff\tdinghy\n", "vocabulary.tsv:2: 'dinghy' is not a word the picture generator knows"},
      {"word\tmeans\nice-boat\tsled\n", "vocabulary.tsv:2: a word of a subject is letters only: 'ice-boat'"},
      {"word\tmeaning\nskiff\tboat\n", "vocabulary.tsv"},  // the column is "means"
  };
  for (const auto& f : faults) {
    try {
      assetgen::BookVocabulary(assetgen::ParseVocabularyTable(f.table, "vocabulary.tsv"), "vocabulary.tsv");
      // Unlike FAIL this does not leave the test, so the remaining faulty tables are still tried.
      ADD_FAILURE() << f.table;
    } catch (const assetgen::AssetError& e) {
      EXPECT_EQ(e.status, 1);
      EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
    }
  }
}

TEST(AssetScenes, ASubjectWithNoKnownWordIsOpenCountryChosenByItsSeed) {
  const assetgen::SceneSpec known = assetgen::ParseSubject("a wolf in the snow", 1200);
  EXPECT_TRUE(known.known);
  int lights[4] = {};
  for (int id = 1200; id < 1240; ++id) {
    const assetgen::SceneSpec spec = assetgen::ParseSubject("an oval zither", id);
    EXPECT_FALSE(spec.known);
    EXPECT_TRUE(spec.things.empty());
    EXPECT_EQ(spec.setting, assetgen::Setting::Field);
    EXPECT_EQ(assetgen::ParseSubject("an oval zither", id).light, spec.light);  // the same every time
    // A light numbered 4 or higher is counted in slot 0 to stay inside the array. That can only
    // lower the number of kinds found, never raise it.
    ++lights[static_cast<int>(spec.light) < 4 ? static_cast<int>(spec.light) : 0];
  }
  int kinds = 0;
  // Adds one for each slot that was used at all, so the check asks for at least two different
  // lights among the 40 ids.
  for (int n : lights) kinds += n > 0;
  EXPECT_GT(kinds, 1);  // not every such picture in the same light
}

}  // namespace
