// What a picture's subject asks for: the setting, the light, the weather and
// the creatures, people and things in it, read from the subject's words.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/assets/Tables.h"

namespace assetgen {

enum class Setting {
  Field,
  Harbour,
  Sea,
  Forest,
  Mountains,
  Cave,
  Town,
  Castle,
  Interior,
  Vault,
  Ice,
  Road,
  River,
  Swamp,
  Sky
};
enum class Light { Day, Dawn, Dusk, Night, Moonlit, Storm, FireLit };

enum class Thing {
  // Creatures.
  Troll,
  Wyvern,
  Demon,
  Bear,
  Wolf,
  Rat,
  Horse,
  Bird,
  Serpent,
  // People.
  Elf,
  Soldier,
  OldMan,
  OldWoman,
  Man,
  Woman,
  Child,
  Crowd,
  Wizard,
  // Things in a scene.
  Ship,
  Cannon,
  Carriage,
  Sled,
  Tower,
  Bridge,
  Door,
  Panel,
  Statue,
  Tree,
  Fire,
  // Things to hold.
  Sword,
  Axe,
  Bow,
  Key,
  Lantern,
  Map,
  Book,
  Scroll,
  Crystal,
  Rod,
  Cushion,
  Chest,
  Ring,
  Potion,
  Shield,
  Coin,
  Skull,
  Crown,
  Candle,
  Helmet,
  Bottle,
  Rope,
  Horn,
  Amulet,
  Egg,
  // Round things drawn face on (Emblems.cpp).
  Clock,
  Compass,
  RoundWindow,
  Locket
};

struct SceneSpec {
  Setting setting = Setting::Field;
  Light light = Light::Day;
  bool settingNamed = false, lightNamed = false;
  bool snow = false, rain = false, fog = false, moon = false, glass = false, fiery = false;
  bool portrait = false;      // head and shoulders of the first person
  bool stillLife = false;     // only small things: a still life on a table
  std::vector<Thing> things;  // in the order the subject names them
  std::vector<int> counts;    // how many of each: 1, or more for plurals
  int number = -1;            // the first number written in digits
  bool unlit = false, cracked = false, howling = false, birch = false;
  bool known = false;  // some word of the subject is in the vocabulary
  uint64_t seed = 0;
};

// What one word of a subject tells: its kind, and which setting, light or
// thing it is for those kinds.
enum class WordKind { Setting, Light, Thing, Snow, Rain, Fog, Moon, Glass, Portrait, Old, Many, Outside, Howl, Birch };
struct SubjectWord {
  WordKind kind;
  int value;
};
// The words subjects are read by: the generator's own, and those a book adds.
using Vocabulary = std::map<std::string, SubjectWord>;
const Vocabulary& GeneralVocabulary();
// The general words and a book's own (vocabulary.tsv: `word` and `means`, a
// word the generator knows, whose meaning the book's word takes).
// AssetError(1) for a row whose `means` is not a known word.
Vocabulary BookVocabulary(const std::vector<VocabularyRow>& rows, const std::string& file);

// A subject none of whose words the vocabulary knows is drawn as open
// country, with a light and weather that its seed chooses.
SceneSpec ParseSubject(const std::string& subject, int resourceId, const Vocabulary& words = GeneralVocabulary());
bool IsCreature(Thing t);
bool IsPerson(Thing t);
bool IsHandheld(Thing t);  // small enough for a still life

}  // namespace assetgen
