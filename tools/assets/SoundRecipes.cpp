// The table from sound names to recipes, the keyword fallback for names the
// table does not know, and the finishing: level, fades and length limits.
#include "tools/assets/SoundRecipes.h"

#include <algorithm>
#include <cctype>

#include "tools/assets/Random.h"
#include "tools/assets/SoundKit.h"

namespace assetgen {

namespace {

// Turns a sound-table row into finished samples. RecipeName settles on a name from kRecipes, by
// exact match, then by keyword, then by a fixed default, and SynthesizeSound looks that name up,
// runs the recipe and trims, levels and fades the result. The two tables are tied together by
// text: a recipe name on the right of kKeywords has to be spelled exactly as in kRecipes, or the
// lookup yields a null function.
struct Entry {
  const char* name;
  Recipe recipe;
};

// These names are lookup keys matched against row names, so their spelling matters even where it
// differs from the function's, as with CANON and Cannon.
const Entry kRecipes[] = {
    {"ELVESLAUGHING", ElvesLaughing},
    {"TROLLROAR", TrollRoar},
    {"STORM", Storm},
    {"THUNDER", Thunder},
    {"DEMONROAR", DemonRoar},
    {"WYVERNWINGS", WyvernWings},
    {"BEARGROWL", BearGrowl},
    {"SWORDFIGHT3", SwordFight},
    {"RATSCHITTER", RatsChitter},
    {"AXECHOPS", AxeChops},
    {"PANELHUMMING", PanelHumming},
    {"BOLTS", Bolts},
    {"ARROW", Arrow},
    {"FOREST", Forest},
    {"MANSCREAM", ManScream},
    {"OUCH", Ouch},
    {"SHORTERBATTLE", ShorterBattle},
    {"ROCKSLIDE", RockSlide},
    {"RODOFFIRE", RodOfFire},
    {"CROWDTALKING", CrowdTalking},
    {"PEOPLESCREAMING", PeopleScreaming},
    {"SCREAM3", WomanScream},
    {"LAUGH", Laugh},
    {"CANON", Cannon},
    {"WOMANCRYING", WomanCrying},
    {"WOLFHOWL", WolfHowl},
    {"GALLOPINGHOOVES", GallopingHooves},
    {"CREAKYDOOR", CreakyDoor},
    {"KISS", Kiss},
    {"BIRDSCHIRPING", BirdsChirping},
    {"HORSE_AND_CARRIAGE", HorseAndCarriage},
    {"CLANK", Clank},
    {"SWORDHIT", SwordHit},
    {"ICEBREAKING", IceBreaking},
    {"WEAPONWHOOSH", WeaponWhoosh},
    {"SCREAM", Scream},
    {"HITBYOPPONENT", HitByOpponent},
    {"FIREBURNING", FireBurning},
    {"SHORTWIND", ShortWind},
};

// Words that point to a recipe, tried in order on the lower-cased name and
// description; the first hit wins.
const std::pair<const char*, const char*> kKeywords[] = {
    {"thunder", "THUNDER"},
    {"storm", "STORM"},
    {"rain", "STORM"},
    {"cannon", "CANON"},
    {"canon", "CANON"},
    {"explo", "CANON"},
    {"boom", "CANON"},
    {"rock", "ROCKSLIDE"},
    {"avalanche", "ROCKSLIDE"},
    {"ice", "ICEBREAKING"},
    {"glass", "ICEBREAKING"},
    {"hum", "PANELHUMMING"},
    {"buzz", "PANELHUMMING"},
    {"fire", "FIREBURNING"},
    {"flame", "FIREBURNING"},
    {"burn", "FIREBURNING"},
    {"wind", "SHORTWIND"},
    {"breeze", "SHORTWIND"},
    {"bird", "BIRDSCHIRPING"},
    {"chirp", "BIRDSCHIRPING"},
    {"forest", "FOREST"},
    {"wood", "FOREST"},
    {"wing", "WYVERNWINGS"},
    {"flap", "WYVERNWINGS"},
    {"rat", "RATSCHITTER"},
    {"squeak", "RATSCHITTER"},
    {"mouse", "RATSCHITTER"},
    {"howl", "WOLFHOWL"},
    {"wolf", "WOLFHOWL"},
    {"dog", "WOLFHOWL"},
    {"growl", "BEARGROWL"},
    {"bear", "BEARGROWL"},
    {"demon", "DEMONROAR"},
    {"roar", "TROLLROAR"},
    {"monster", "TROLLROAR"},
    {"laugh", "LAUGH"},
    {"giggle", "ELVESLAUGHING"},
    {"cry", "WOMANCRYING"},
    {"sob", "WOMANCRYING"},
    {"weep", "WOMANCRYING"},
    {"crowd", "CROWDTALKING"},
    {"talk", "CROWDTALKING"},
    {"chatter", "CROWDTALKING"},
    {"voices", "CROWDTALKING"},
    {"people", "PEOPLESCREAMING"},
    {"scream", "SCREAM"},
    {"shriek", "SCREAM3"},
    {"yell", "MANSCREAM"},
    {"shout", "MANSCREAM"},
    {"ouch", "OUCH"},
    {"pain", "OUCH"},
    {"kiss", "KISS"},
    {"door", "CREAKYDOOR"},
    {"creak", "CREAKYDOOR"},
    {"hinge", "CREAKYDOOR"},
    {"carriage", "HORSE_AND_CARRIAGE"},
    {"cart", "HORSE_AND_CARRIAGE"},
    {"coach", "HORSE_AND_CARRIAGE"},
    {"hoof", "GALLOPINGHOOVES"},
    {"hoove", "GALLOPINGHOOVES"},
    {"gallop", "GALLOPINGHOOVES"},
    {"horse", "GALLOPINGHOOVES"},
    {"battle", "SHORTERBATTLE"},
    {"fight", "SWORDFIGHT3"},
    {"duel", "SWORDFIGHT3"},
    {"sword", "SWORDHIT"},
    {"blade", "SWORDHIT"},
    {"steel", "SWORDHIT"},
    {"axe", "AXECHOPS"},
    {"chop", "AXECHOPS"},
    {"bolt", "BOLTS"},
    {"lock", "BOLTS"},
    {"arrow", "ARROW"},
    {"bow", "ARROW"},
    {"whoosh", "WEAPONWHOOSH"},
    {"swing", "WEAPONWHOOSH"},
    {"swish", "WEAPONWHOOSH"},
    {"punch", "HITBYOPPONENT"},
    {"hit", "HITBYOPPONENT"},
    {"blow", "HITBYOPPONENT"},
    {"clank", "CLANK"},
    {"metal", "CLANK"},
    {"chain", "CLANK"},
    {"iron", "CLANK"},
    {"magic", "RODOFFIRE"},
    {"spell", "RODOFFIRE"},
};

// The match is exact and case-sensitive, and null means that no recipe has this name. RecipeName
// uses that null to move on to the keywords.
Recipe Find(const std::string& name) {
  for (const Entry& e : kRecipes)
    if (name == e.name) return e.recipe;
  return nullptr;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Keywords match anywhere inside the text, even within a longer word, and table order decides
// between several hits. The name SWORDFIGHT is not in kRecipes, but it contains both "fight" and
// "sword"; "fight" stands earlier, so the result is SWORDFIGHT3 and not SWORDHIT. A new keyword
// that contains a shorter one must therefore go above it. The whole table is tried on the name
// before the description is looked at, so a weak hit in the name beats a better one in the
// description.
std::string RecipeName(const SoundRow& row) {
  if (Find(row.name)) return row.name;
  // The name's own words first (SCREAM2 is a scream), then the description.
  for (const std::string& text : {Lower(row.name), Lower(row.description)})
    for (const auto& [word, recipe] : kKeywords)
      if (text.find(word) != std::string::npos) return recipe;
  // A row with no known word, or with both texts empty, still gets a sound, so callers never
  // receive an empty name.
  return "SHORTWIND";
}

std::vector<float> SynthesizeSound(const SoundRow& row, int sampleRate) {
  // Seeding from the row's name makes the same row give the same sound on each run at a given
  // rate, while rows that share a recipe under different names get their own variation.
  Rng rng(HashText(row.name));
  // Find is called without a null check, which holds only while each name RecipeName can return is
  // in kRecipes.
  Sound snd = Find(RecipeName(row))(sampleRate, rng);
  // Keep every sound between 0.4 and 3 seconds.
  size_t lo = static_cast<size_t>(sampleRate * 0.4), hi = static_cast<size_t>(sampleRate * 3.0);
  // At 8000 samples a second the limits are 24000 and 3200 samples. Length is settled before level
  // and fades so that both work on the samples that remain; cutting afterwards would remove the
  // faded end and could leave a click.
  if (snd.s.size() > hi) snd.s.resize(hi);
  if (snd.s.size() < lo) snd.s.resize(lo, 0.0f);
  Normalize(snd, 0.89f);
  Fade(snd, 0.004f, 0.04f);
  return snd.s;
}

}  // namespace assetgen
