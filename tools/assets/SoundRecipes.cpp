// The sound recipes by name, the choice of one for a row of the sound table
// (the row's own recipe column, else the words of its name and description),
// and the finishing: level, fades and length limits.
#include "tools/assets/SoundRecipes.h"

#include <algorithm>
#include <cctype>

#include "tools/assets/Random.h"
#include "tools/assets/SoundKit.h"

namespace assetgen {

namespace {

// Turns a sound-table row into finished samples by picking a synthesis function by name, running
// it and trimming and levelling what it returns. SynthesizeSound drives the path: RecipeName
// settles on a name, Find looks it up in the recipe table, and the function found there builds the
// sound from a random stream seeded by the row's name. The keyword table gives recipe names, not
// functions, so both tables must spell them alike. The only state shared here is constant.
struct Entry {
  const char* name;
  Recipe recipe;
};

// Names on the left are what the recipe column and the keyword table refer to, so renaming one
// means changing those too. A recipe missing here can't be reached by name, even if its function
// exists.
const Entry kRecipes[] = {
    {"laughing-voices", ElvesLaughing},
    {"deep-roar", TrollRoar},
    {"storm", Storm},
    {"thunder", Thunder},
    {"watery-roar", DemonRoar},
    {"wing-beats", WyvernWings},
    {"growl", BearGrowl},
    {"sword-fight", SwordFight},
    {"rats", RatsChitter},
    {"axe-chops", AxeChops},
    {"glass-hum", PanelHumming},
    {"crossbow-bolts", Bolts},
    {"arrow", Arrow},
    {"forest", Forest},
    {"man-scream", ManScream},
    {"ouch", Ouch},
    {"skirmish", ShorterBattle},
    {"rockslide", RockSlide},
    {"fire-spell", RodOfFire},
    {"crowd-talking", CrowdTalking},
    {"crowd-screaming", PeopleScreaming},
    {"long-scream", WomanScream},
    {"laugh", Laugh},
    {"cannon", Cannon},
    {"sobbing", WomanCrying},
    {"wolf-howl", WolfHowl},
    {"galloping", GallopingHooves},
    {"creaking-door", CreakyDoor},
    {"kiss", Kiss},
    {"birdsong", BirdsChirping},
    {"coach-and-horses", HorseAndCarriage},
    {"clank", Clank},
    {"sword-hit", SwordHit},
    {"ice-breaking", IceBreaking},
    {"whoosh", WeaponWhoosh},
    {"scream", Scream},
    {"body-blow", HitByOpponent},
    {"fire", FireBurning},
    {"gust", ShortWind},
};

// Words that point to a recipe, tried in order on the lower-cased name and
// description; the first hit wins.
const std::pair<const char*, const char*> kKeywords[] = {
    {"thunder", "thunder"},
    {"storm", "storm"},
    {"rain", "storm"},
    {"cannon", "cannon"},
    {"canon", "cannon"},
    {"explo", "cannon"},
    {"boom", "cannon"},
    {"rock", "rockslide"},
    {"avalanche", "rockslide"},
    {"ice", "ice-breaking"},
    {"glass", "ice-breaking"},
    {"hum", "glass-hum"},
    {"buzz", "glass-hum"},
    {"fire", "fire"},
    {"flame", "fire"},
    {"burn", "fire"},
    {"wind", "gust"},
    {"breeze", "gust"},
    {"bird", "birdsong"},
    {"chirp", "birdsong"},
    {"forest", "forest"},
    {"wood", "forest"},
    {"wing", "wing-beats"},
    {"flap", "wing-beats"},
    {"rat", "rats"},
    {"squeak", "rats"},
    {"mouse", "rats"},
    {"howl", "wolf-howl"},
    {"wolf", "wolf-howl"},
    {"dog", "wolf-howl"},
    {"growl", "growl"},
    {"bear", "growl"},
    {"demon", "watery-roar"},
    {"roar", "deep-roar"},
    {"monster", "deep-roar"},
    {"laugh", "laugh"},
    {"giggle", "laughing-voices"},
    {"cry", "sobbing"},
    {"sob", "sobbing"},
    {"weep", "sobbing"},
    {"crowd", "crowd-talking"},
    {"talk", "crowd-talking"},
    {"chatter", "crowd-talking"},
    {"voices", "crowd-talking"},
    {"people", "crowd-screaming"},
    {"scream", "scream"},
    {"shriek", "long-scream"},
    {"yell", "man-scream"},
    {"shout", "man-scream"},
    {"ouch", "ouch"},
    {"pain", "ouch"},
    {"kiss", "kiss"},
    {"door", "creaking-door"},
    {"creak", "creaking-door"},
    {"hinge", "creaking-door"},
    {"carriage", "coach-and-horses"},
    {"cart", "coach-and-horses"},
    {"coach", "coach-and-horses"},
    {"hoof", "galloping"},
    {"hoove", "galloping"},
    {"gallop", "galloping"},
    {"horse", "galloping"},
    {"battle", "skirmish"},
    {"fight", "sword-fight"},
    {"duel", "sword-fight"},
    {"sword", "sword-hit"},
    {"blade", "sword-hit"},
    {"steel", "sword-hit"},
    {"axe", "axe-chops"},
    {"chop", "axe-chops"},
    {"bolt", "crossbow-bolts"},
    {"lock", "crossbow-bolts"},
    {"arrow", "arrow"},
    {"bow", "arrow"},
    {"whoosh", "whoosh"},
    {"swing", "whoosh"},
    {"swish", "whoosh"},
    {"punch", "body-blow"},
    {"hit", "body-blow"},
    {"blow", "body-blow"},
    {"clank", "clank"},
    {"metal", "clank"},
    {"chain", "clank"},
    {"iron", "clank"},
    {"magic", "fire-spell"},
    {"spell", "fire-spell"},
};

// What a sound none of whose words the table knows is made as.
const char* const kFallbackRecipe = "gust";

// Matches the whole name exactly, case included, and gives a null pointer when nothing fits.
// Callers must test for that before calling the result.
Recipe Find(const std::string& name) {
  for (const Entry& e : kRecipes)
    if (name == e.name) return e.recipe;
  return nullptr;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool IsRecipe(const std::string& name) { return Find(name) != nullptr; }

std::string UnknownRecipe(const std::string& name) {
  std::string known;
  // The separator is empty only while the list is, giving "laughing-voices, deep-roar, storm" with
  // no leading comma.
  for (const Entry& e : kRecipes) known += std::string(known.empty() ? "" : ", ") + e.name;
  return "there is no sound recipe '" + name + "'; the recipes are " + known;
}

// Keywords match anywhere inside the text, and table order decides, not position in the text:
// "Sword fight" gives "sword-fight" because "fight" is listed before "sword". The whole table is
// tried on the name before the description is looked at.
std::string RecipeName(const SoundRow& row) {
  // An explicit recipe is returned as written, without checking that it exists; SynthesizeSound
  // rejects an unknown one.
  if (!row.recipe.empty()) return row.recipe;
  // The name's own words first (SCREAM2 is a scream), then the description.
  for (const std::string& text : {Lower(row.name), Lower(row.description)})
    for (const auto& [word, recipe] : kKeywords)
      if (text.find(word) != std::string::npos) return recipe;
  return kFallbackRecipe;
}

std::vector<float> SynthesizeSound(const SoundRow& row, int sampleRate) {
  // Seeding from the name makes a row draw the same random stream on each run; renaming the row
  // changes it.
  Rng rng(HashText(row.name));
  const Recipe recipe = Find(RecipeName(row));
  // Keywords and the fallback all name existing recipes, so only the row's own column can fail
  // here, which is why the message quotes it.
  if (recipe == nullptr) throw AssetError(1, UnknownRecipe(row.recipe));
  Sound snd = recipe(sampleRate, rng);
  // Keep every sound between 0.4 and 3 seconds.
  size_t lo = static_cast<size_t>(sampleRate * 0.4), hi = static_cast<size_t>(sampleRate * 3.0);
  // At 8000 Hz, hi is 24000 samples and lo is 3200: longer sounds lose their tail, shorter ones
  // gain silence.
  if (snd.s.size() > hi) snd.s.resize(hi);
  if (snd.s.size() < lo) snd.s.resize(lo, 0.0f);
  // Levelling follows the cut so that a peak in the discarded tail can't hold down the part that
  // is kept.
  Normalize(snd, 0.89f);
  // Fading comes last because cutting afterwards would remove the 40 ms fade-out and could leave a
  // click at the end.
  Fade(snd, 0.004f, 0.04f);
  return snd.s;
}

}  // namespace assetgen
