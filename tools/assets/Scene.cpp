// Keyword reading of a subject. Words are lower-cased and a plural "s" or
// "es" is tried off when the word itself is not known.
#include "tools/assets/Scene.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "tools/assets/Random.h"

namespace assetgen {

namespace {

using Kind = WordKind;
using Word = SubjectWord;

}  // namespace

// Built once, on the first call, and shared by later callers, so the reference stays valid while
// the program runs. The helpers store the enum value as an int, and the word's kind tells
// ParseSubject which enum to cast it back to. Entries are assigned, so a word put into two lists
// keeps the meaning of the later one.
const Vocabulary& GeneralVocabulary() {
  static const Vocabulary words = [] {
    Vocabulary m;
    auto set = [&m](Setting s, std::initializer_list<const char*> ws) {
      for (const char* w : ws) m[w] = Word{Kind::Setting, static_cast<int>(s)};
    };
    auto light = [&m](Light l, std::initializer_list<const char*> ws) {
      for (const char* w : ws) m[w] = Word{Kind::Light, static_cast<int>(l)};
    };
    auto thing = [&m](Thing t, std::initializer_list<const char*> ws) {
      for (const char* w : ws) m[w] = Word{Kind::Thing, static_cast<int>(t)};
    };
    set(Setting::Harbour,
        {"harbour", "harbor", "quay", "quayside", "dock", "wharf", "port", "pier", "jetty", "waterfront"});
    set(Setting::Sea, {"sea", "ocean", "waves", "wave", "shore", "beach", "coast", "bay", "island", "seas"});
    set(Setting::Forest,
        {"forest", "wood", "woods", "grove", "glade", "clearing", "pine", "pines", "woodland", "thicket"});
    set(Setting::Mountains, {"mountain", "mountains", "peak", "peaks", "cliff", "cliffs", "pass", "crag", "hill",
                             "hills", "ridge", "valley", "gorge", "ravine"});
    set(Setting::Cave, {"cave", "cavern", "grotto", "tunnel", "mine", "lair", "den"});
    set(Setting::Town,
        {"town", "village", "street", "market", "square", "city", "houses", "alley", "rooftops", "streets"});
    set(Setting::Castle,
        {"castle", "fortress", "keep", "rampart", "ramparts", "battlements", "citadel", "palace", "walls"});
    set(Setting::Interior, {"room",   "hall",   "chamber",   "interior", "tavern",   "inn",    "library", "kitchen",
                            "throne", "study",  "cabin",     "hut",      "workshop", "temple", "church",  "shop",
                            "chapel", "shrine", "cathedral", "armoury",  "armory",   "booth",  "court"});
    set(Setting::Vault, {"vault", "dungeon", "crypt", "cell", "prison", "treasury", "cellar", "tomb", "catacomb",
                         "catacombs", "undercroft", "sewer"});
    set(Setting::Ice, {"ice", "frozen", "glacier", "snowfield", "icy"});
    set(Setting::Road, {"road", "path", "track", "lane", "highway", "trail"});
    set(Setting::River, {"river", "stream", "brook", "ford", "waterfall", "falls", "lake", "pool", "pond"});
    set(Setting::Swamp, {"swamp", "marsh", "bog", "fen", "mire"});
    set(Setting::Sky, {"sky", "clouds", "air", "flight", "flying", "heavens"});
    light(Light::Dawn, {"dawn", "sunrise", "morning", "daybreak"});
    light(Light::Day, {"day", "noon", "sunny", "sunlit", "midday", "daylight", "afternoon", "sunshine"});
    light(Light::Dusk, {"dusk", "sunset", "evening", "twilight", "sundown"});
    light(Light::Night, {"night", "dark", "darkness", "midnight", "shadows", "shadow", "gloom", "nocturnal"});
    light(Light::Moonlit, {"moonlit", "moonlight"});
    light(Light::Storm, {"storm", "stormy", "thunder", "lightning", "tempest", "gale", "thunderstorm"});
    // A torch is a light here, not a thing, so it colours the scene without being drawn as an
    // object.
    light(Light::FireLit, {"firelit", "torch", "torchlight", "torches", "candlelit", "candlelight", "hearth",
                           "firelight", "fireside", "lanternlight"});
    thing(Thing::Troll, {"troll", "ogre", "giant", "trolls"});
    thing(Thing::Wyvern, {"wyvern", "dragon", "drake", "wyverns", "dragons"});
    thing(Thing::Demon, {"demon", "devil", "fiend", "imp", "demons"});
    thing(Thing::Bear, {"bear", "bears"});
    // "wolves" has to be listed, since taking off "s" or "es" leaves "wolve" or "wolv". The same
    // goes for "mice" and "elves" below.
    thing(Thing::Wolf, {"wolf", "wolves", "hound", "hounds", "dog", "dogs", "fox"});
    thing(Thing::Rat, {"rat", "rats", "mouse", "mice", "vermin"});
    thing(Thing::Horse, {"horse", "horses", "pony", "steed", "mare", "stallion", "horseback"});
    thing(Thing::Bird,
          {"bird", "birds", "gull", "gulls", "seagull", "crow", "crows", "raven", "ravens", "eagle", "owl", "hawk"});
    thing(Thing::Serpent, {"serpent", "snake", "eel", "kraken", "worm"});
    thing(Thing::Elf, {"elf", "elves", "elven", "archer", "archers"});
    thing(Thing::Soldier,
          {"soldier", "soldiers", "guard", "guards", "knight", "knights", "warrior", "warriors", "sentry", "watchman",
           "watch", "army", "mercenary", "pirate", "pirates", "bandit", "bandits"});
    thing(Thing::Man,
          {"man",           "men",         "sailor",     "sailors",     "fisherman",   "merchant",     "captain",
           "stranger",      "thief",       "figure",     "hero",        "traveller",   "traveler",     "master",
           "harbourmaster", "smith",       "blacksmith", "innkeeper",   "boatman",     "hunter",       "beggar",
           "lord",          "king",        "prince",     "ferryman",    "person",      "smuggler",     "smugglers",
           "councillor",    "councillors", "worshipper", "worshippers", "glassblower", "glassblowers", "pilot",
           "courier",       "guardsman",   "coachman",   "driver",      "villager",    "fishermen",    "sailors",
           "figures",       "teller"});
    thing(Thing::Woman, {"woman", "women", "lady", "queen", "witch", "princess", "maid", "girl", "mother", "widow",
                         "abbess", "priestess", "nun"});
    thing(Thing::Child, {"child", "children", "boy", "kid", "urchin"});
    thing(Thing::Crowd,
          {"crowd", "people", "villagers", "townsfolk", "folk", "mob", "throng", "townspeople", "crowded", "crowds"});
    thing(Thing::Wizard,
          {"wizard", "mage", "sorcerer", "priest", "monk", "hermit", "sage", "magician", "enchanter", "druid"});
    thing(Thing::Ship,
          {"ship", "ships", "galleon", "boat", "boats", "vessel", "schooner", "barge", "rowboat", "fleet"});
    thing(Thing::Cannon, {"cannon", "canon", "cannons", "gun", "guns"});
    thing(Thing::Carriage, {"carriage", "coach", "cart", "wagon"});
    thing(Thing::Sled, {"sled", "sleigh", "sledge", "iceboat"});
    thing(Thing::Clock, {"clock", "dial"});
    thing(Thing::Compass, {"compass"});
    // These words stand for the window itself: in "stained glass window" the first word gives the
    // round window, the second sets the glass flag, and the third is not in the vocabulary.
    thing(Thing::RoundWindow, {"stained", "glazier", "rose"});
    thing(Thing::Locket, {"locket"});
    thing(Thing::Tower, {"tower", "towers", "lighthouse", "spire", "beacon", "turret"});
    thing(Thing::Bridge, {"bridge", "bridges", "arch"});
    thing(Thing::Door, {"door", "doors", "gate", "gates", "doorway", "portal", "gateway"});
    thing(Thing::Panel, {"panel", "panels", "pane", "panes"});
    thing(Thing::Statue, {"statue", "statues", "idol", "monument"});
    thing(Thing::Tree, {"tree", "trees", "oak", "willow"});
    thing(Thing::Fire, {"fire", "bonfire", "campfire", "flames", "flame", "blaze", "burning", "inferno"});
    thing(Thing::Sword, {"sword", "swords", "blade", "sabre", "dagger", "knife", "cutlass"});
    thing(Thing::Axe, {"axe", "axes", "hatchet"});
    thing(Thing::Bow, {"bow", "bows", "arrow", "arrows", "crossbow", "quiver"});
    thing(Thing::Key, {"key", "keys"});
    thing(Thing::Lantern, {"lantern", "lanterns", "lamp", "lamps"});
    thing(Thing::Map, {"map", "maps", "chart", "charts"});
    thing(Thing::Book, {"book", "books", "tome", "journal", "ledger", "diary"});
    thing(Thing::Scroll, {"scroll", "scrolls", "letter", "note", "parchment", "message", "card", "cards", "papers"});
    thing(Thing::Crystal,
          {"crystal", "crystals", "gem",      "gems",      "jewel",  "jewels", "orb",    "shard", "diamond", "ruby",
           "emerald", "sapphire", "fragment", "fragments", "shards", "heart",  "bubble", "globe", "sphere",  "lens"});
    thing(Thing::Rod, {"rod", "wand", "staff", "sceptre", "scepter"});
    thing(Thing::Cushion, {"cushion", "pillow"});
    thing(Thing::Chest, {"chest", "box", "casket", "coffer", "trunk", "strongbox"});
    thing(Thing::Ring, {"ring", "rings"});
    thing(Thing::Potion, {"potion", "potions", "vial", "flask", "elixir"});
    thing(Thing::Shield, {"shield", "shields"});
    thing(Thing::Coin, {"coin", "coins", "gold", "treasure", "purse"});
    thing(Thing::Skull, {"skull", "skulls", "bones", "skeleton"});
    thing(Thing::Crown, {"crown", "tiara", "circlet"});
    thing(Thing::Candle, {"candle", "candles"});
    thing(Thing::Helmet, {"helmet", "helm"});
    thing(Thing::Bottle, {"bottle", "bottles", "wine", "jug"});
    thing(Thing::Rope, {"rope", "ropes", "chain", "chains"});
    thing(Thing::Horn, {"horn", "horns", "trumpet", "tooth", "fang", "tusk", "claw"});
    thing(Thing::Egg, {"egg", "eggs", "pearl", "pearls"});
    thing(Thing::Amulet, {"amulet", "necklace", "pendant", "talisman", "medallion", "charm", "seal", "brooch"});
    // From here on the kind says everything, so the value is 0 and is not read.
    for (const char* w : {"snow", "snowy", "blizzard", "winter", "snowbound", "snowing"}) m[w] = Word{Kind::Snow, 0};
    for (const char* w : {"rain", "rainy", "raining", "downpour", "drizzle"}) m[w] = Word{Kind::Rain, 0};
    for (const char* w : {"fog", "mist", "misty", "foggy", "haze"}) m[w] = Word{Kind::Fog, 0};
    for (const char* w : {"moon", "moons"}) m[w] = Word{Kind::Moon, 0};
    for (const char* w : {"glass", "glassy", "crystalline", "glazed"}) m[w] = Word{Kind::Glass, 0};
    for (const char* w : {"portrait", "bust", "reflection"}) m[w] = Word{Kind::Portrait, 0};
    // Describes the next thing named, and has an effect only if that is a man or a woman.
    for (const char* w : {"old", "aged", "elderly", "ancient", "grey", "gray"}) m[w] = Word{Kind::Old, 0};
    for (const char* w : {"roof", "roofs", "chimney", "timbered", "facade", "roadside", "thatched"})
      m[w] = Word{Kind::Outside, 0};
    for (const char* w : {"howl", "howling", "howls", "baying"}) m[w] = Word{Kind::Howl, 0};
    for (const char* w : {"birch", "birches"}) m[w] = Word{Kind::Birch, 0};
    for (const char* w : {"many", "several", "pack", "swarm", "horde", "group", "band", "two", "three", "four", "five"})
      m[w] = Word{Kind::Many, 0};
    return m;
  }();
  return words;
}

// Works on a copy, so one book's words do not reach the shared vocabulary. A row gives its word
// the same kind and value as the word it names, replacing any meaning it had. ParseSubject looks
// up lower-case runs of letters, so a row's word must be written that way to be found.
Vocabulary BookVocabulary(const std::vector<VocabularyRow>& rows, const std::string& file) {
  Vocabulary words = GeneralVocabulary();
  for (const VocabularyRow& row : rows) {
    // Searches the growing copy, so a row may build on a word from an earlier row but not from a
    // later one. The match is exact: no plural ending is taken off.
    const auto known = words.find(row.means);
    if (known == words.end()) {
      throw AssetError(1, file + ":" + std::to_string(row.line) + ": '" + row.means +
                              "' is not a word the picture generator knows, so '" + row.word + "' cannot mean it");
    }
    words[row.word] = known->second;
  }
  return words;
}

namespace {

// Whatever is not a letter ends a word and is dropped. "A troll's tooth" becomes "a", "troll",
// "s", "tooth", and ParseSubject recognises an owner by that lone "s".
std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    // std::isalpha is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      cur += static_cast<char>(std::tolower(u));
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  // The last word has no separator after it when the text ends in a letter.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

// These three tests rely on the order of the Thing enumerators: creatures come first up to
// Serpent, people run from Elf to Wizard, and small things start at Sword. What lies between is
// scenery. A new enumerator has to be put in the right range, or it will be placed and scaled as
// the wrong kind.
bool IsCreature(Thing t) { return t <= Thing::Serpent; }
bool IsPerson(Thing t) { return t >= Thing::Elf && t <= Thing::Wizard; }
bool IsHandheld(Thing t) { return t >= Thing::Sword; }

// Goes through the words once from left to right, collecting settings, lights, flags and things,
// then decides from the whole list whether the picture is a portrait, a still life or a scene.
// Places and lights that come from the words are marked as named; CompleteSpec may fill in the
// others later. The things and counts lists must stay the same length and in the same order.
SceneSpec ParseSubject(const std::string& subject, int resourceId, const Vocabulary& words) {
  SceneSpec spec;
  // The resource id is mixed in so that two rows with the same subject get different pictures. The
  // whole subject is hashed, including a label before a colon.
  spec.seed = HashText(subject) ^ (static_cast<uint64_t>(resourceId) * 0x9E3779B97F4A7C15ull);
  // `old` and `many` wait for the next thing and are cleared once it is taken. `outside` holds for
  // the whole subject.
  bool old = false, many = false, outside = false;
  // "lantern: a lighthouse at night": a short label before a colon names a
  // series, not what is in the picture.
  std::string body = subject;
  size_t colon = subject.find(':');
  // In the example above the colon is at position 7, so the lantern is left out. If it stayed, it
  // would be the first thing named and turn the lighthouse into a still life. A colon at position
  // 24 or later is taken as part of the sentence.
  if (colon != std::string::npos && colon < 24) body = subject.substr(colon + 1);
  std::vector<std::string> ws = SplitWords(body);
  // Reads the full subject, so a digit in the label counts too. Only the first digit is used: "12"
  // gives 1.
  for (size_t i = 0; i < subject.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(subject[i]))) {
      spec.number = subject[i] - '0';
      break;
    }
  // These words are not in the vocabulary, so the main loop would pass over them, and they do not
  // count as known.
  for (const std::string& w : ws) {
    if (w == "unlit") spec.unlit = true;
    if (w == "cracked" || w == "cracks" || w == "crack" || w == "crazed" || w == "split" || w == "shattered" ||
        w == "broken" || w == "breaking")
      spec.cracked = true;
  }
  for (size_t i = 0; i < ws.size(); ++i) {
    const std::string& w = ws[i];
    auto it = words.find(w);
    bool plural = false;
    // The word as written is tried first. Then "lanes" is found as "lane", and "foxes", after
    // "foxe" fails, as "fox". The length limits keep very short words from being cut down to
    // something unrelated.
    if (it == words.end() && w.size() > 3 && w.back() == 's') {
      it = words.find(w.substr(0, w.size() - 1));
      if (it == words.end() && w.size() > 4 && w.compare(w.size() - 2, 2, "es") == 0)
        it = words.find(w.substr(0, w.size() - 2));
      plural = it != words.end();
    }
    // Unknown words leave `old` and `many` waiting, so "three hungry wolves" still counts as
    // several.
    if (it == words.end()) continue;
    // Set before the exceptions below, so a subject whose only known word is then skipped is still
    // not treated as unreadable.
    spec.known = true;
    const Word& word = it->second;
    // "a troll's tooth": the owner is not in the picture.
    if (word.kind == Kind::Thing && i + 1 < ws.size() && ws[i + 1] == "s") continue;
    // "a fish on its bow": a part of something already named.
    if (word.kind == Kind::Thing && i > 0 && ws[i - 1] == "its") continue;
    // "a wyvern egg": a creature named just before a small thing describes it.
    if (word.kind == Kind::Thing && IsCreature(static_cast<Thing>(word.value)) && i + 1 < ws.size()) {
      // Only an exact match is tried for the following word. When the creature is skipped, a
      // waiting `old` or `many` passes on to the small thing.
      auto next = words.find(ws[i + 1]);
      if (next != words.end() && next->second.kind == Kind::Thing && IsHandheld(static_cast<Thing>(next->second.value)))
        continue;
    }
    switch (word.kind) {
      case Kind::Setting:
        // The first place named wins; a later one only refines "sky".
        if (!spec.settingNamed || spec.setting == Setting::Sky) {
          spec.setting = static_cast<Setting>(word.value);
          spec.settingNamed = true;
        }
        break;
      case Kind::Light:
        // The first light named stays, except that a storm replaces it: "a night of thunder" ends
        // as Storm.
        if (!spec.lightNamed || static_cast<Light>(word.value) == Light::Storm) {
          spec.light = static_cast<Light>(word.value);
          spec.lightNamed = true;
        }
        // Tests the light in force and not the word just read. "Moonlit" after a storm leaves the
        // storm and adds no moon, while a storm after "moonlit" keeps the moon.
        if (spec.light == Light::Moonlit) spec.moon = true;
        break;
      case Kind::Snow: spec.snow = true; break;
      case Kind::Rain: spec.rain = true; break;
      case Kind::Fog: spec.fog = true; break;
      case Kind::Glass: spec.glass = true; break;
      case Kind::Portrait: spec.portrait = true; break;
      case Kind::Old: old = true; break;
      case Kind::Many: many = true; break;
      // Only noted here, because the interior it applies to may be named later in the subject.
      case Kind::Outside: outside = true; break;
      case Kind::Howl: spec.howling = true; break;
      case Kind::Birch:
        spec.birch = true;
        // Counts as a named place, so a river mentioned after the birches does not replace the
        // forest.
        if (!spec.settingNamed) {
          spec.setting = Setting::Forest;
          spec.settingNamed = true;
        }
        break;
      case Kind::Moon:
        spec.moon = true;
        // After "night" the moon is added but the light stays Night; with no light named yet, the
        // moon supplies it.
        if (!spec.lightNamed) {
          spec.light = Light::Moonlit;
          spec.lightNamed = true;
        }
        break;
      case Kind::Thing: {
        Thing t = static_cast<Thing>(word.value);
        // "a rod of fire": the fire belongs to the thing before it.
        if (t == Thing::Fire && i > 0 && ws[i - 1] == "of" && !spec.things.empty()) {
          // Leaves the switch without adding a fire, so "a rod of fire" remains one thing that
          // burns.
          spec.fiery = true;
          break;
        }
        // Done before the search for duplicates, so a man and an old man are two separate entries.
        if (old && t == Thing::Man) t = Thing::OldMan;
        if (old && t == Thing::Woman) t = Thing::OldWoman;
        // Plurals that are in the vocabulary themselves, such as "ships", are found at once and
        // leave `plural` false, so the ending is tested here as well.
        bool pluralWord = plural || (w.size() > 3 && w.back() == 's' && w != "glass" && w != "chess");
        if (w == "men" || w == "women" || w == "children" || w == "wolves" || w == "mice" || w == "elves")
          pluralWord = true;
        // Three stands for any number above one: "two wolves" and "five wolves" are both drawn as
        // three.
        int count = (pluralWord || many) ? 3 : 1;
        bool seen = false;
        // A thing named again keeps its first place and its first count: "a wolf and more wolves"
        // stays at one.
        for (size_t k = 0; k < spec.things.size(); ++k)
          if (spec.things[k] == t) seen = true;
        if (!seen) {
          spec.things.push_back(t);
          spec.counts.push_back(count);
        }
        // The words have done their work: in "an old bridge and a man" the man is not old.
        old = many = false;
        break;
      }
    }
  }
  // Scenery is what falls in none of the three ranges, such as a ship or a tower.
  bool anyPerson = false, anyCreature = false, anyScene = false;
  for (Thing t : spec.things) {
    anyPerson = anyPerson || IsPerson(t);
    anyCreature = anyCreature || IsCreature(t);
    anyScene = anyScene || (!IsPerson(t) && !IsCreature(t) && !IsHandheld(t));
  }
  // A portrait needs a face. The man goes to the front of both lists, so their positions still
  // match.
  if (spec.portrait && !anyPerson) {
    spec.things.insert(spec.things.begin(), Thing::Man);
    spec.counts.insert(spec.counts.begin(), 1);
  }
  // A window of stained glass is one round thing, not a row of panels.
  for (size_t k = 0; k < spec.things.size(); ++k)
    if (spec.things[k] == Thing::Panel &&
        std::find(spec.things.begin(), spec.things.end(), Thing::RoundWindow) != spec.things.end()) {
      // Each thing is listed once, so there is no second panel to look for. Stopping here also
      // means the changed list is not walked any further.
      spec.things.erase(spec.things.begin() + static_cast<long>(k));
      spec.counts.erase(spec.counts.begin() + static_cast<long>(k));
      break;
    }
  // True for an empty list as well, for example when only the weather was named; the check further
  // down takes that back.
  spec.stillLife = !spec.portrait && !spec.settingNamed && !anyPerson && !anyCreature && !anyScene;
  // "a map etched in glass showing mountains": the first thing named is
  // the picture; the rest is what it shows.
  if (!spec.portrait && !anyPerson && !spec.things.empty() && IsHandheld(spec.things[0])) spec.stillLife = true;
  // Things from Clock onwards in the enum make a still life even beside people or in a named
  // place. Only a portrait goes before them.
  for (Thing t : spec.things)
    if (t >= Thing::Clock && !spec.portrait) spec.stillLife = true;
  // StillLife falls back on the first thing in the list, so it must never be given an empty one.
  if (spec.stillLife && spec.things.empty()) spec.stillLife = false;
  // settingNamed is left false, so CompleteSpec can still move a snowy ship to the sea.
  if (spec.snow && !spec.settingNamed) spec.setting = Setting::Field;
  if (!spec.known) {
    // Nothing to go by: open country, its light and weather from the seed.
    const Light lights[] = {Light::Day, Light::Dawn, Light::Dusk, Light::Night};
    spec.light = lights[spec.seed % 4];
    // Snow and fog are taken from different bits of the seed, so one does not simply follow the
    // other. About one such picture in three has snow, and a quarter of the rest have fog.
    spec.snow = (spec.seed >> 8) % 3 == 0;
    spec.fog = !spec.snow && (spec.seed >> 12) % 4 == 0;
  }
  // An inn with snow on its roof is seen from the street.
  if (outside && spec.setting == Setting::Interior) spec.setting = Setting::Town;
  return spec;
}

}  // namespace assetgen
