// The reader's sound table, in its fixed order: the names every book's
// sounds.tsv lists, shared by the test book and the shipped book's shape test.
#pragma once
#include <string>
#include <vector>

inline const std::vector<std::string>& ReaderSoundNames() {
  // clang-format off
  static const std::vector<std::string> names = {
      "ELVESLAUGHING", "TROLLROAR", "STORM", "THUNDER", "DEMONROAR", "WYVERNWINGS", "BEARGROWL",
      "SWORDFIGHT3", "RATSCHITTER", "AXECHOPS", "PANELHUMMING", "BOLTS", "ARROW", "FOREST", "MANSCREAM",
      "OUCH", "SHORTERBATTLE", "ROCKSLIDE", "RODOFFIRE", "CROWDTALKING", "PEOPLESCREAMING", "SCREAM3",
      "LAUGH", "CANON", "WOMANCRYING", "WOLFHOWL", "GALLOPINGHOOVES", "CREAKYDOOR", "KISS", "BIRDSCHIRPING",
      "HORSE_AND_CARRIAGE", "CLANK", "SWORDHIT", "ICEBREAKING", "WEAPONWHOOSH", "SCREAM", "HITBYOPPONENT",
      "FIREBURNING", "SHORTWIND"
  };
  // clang-format on
  return names;
}
