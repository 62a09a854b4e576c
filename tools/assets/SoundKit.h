// The sound recipes, one function each, grouped by the file that owns them.
// Each returns a finished sound; the caller normalises and fades it.
#pragma once
#include "tools/assets/Synth.h"

namespace assetgen {

using Recipe = Sound (*)(int rate, Rng& rng);

// Voices (SoundsVoices.cpp).
Sound ElvesLaughing(int rate, Rng& rng);
Sound TrollRoar(int rate, Rng& rng);
Sound DemonRoar(int rate, Rng& rng);
Sound BearGrowl(int rate, Rng& rng);
Sound ManScream(int rate, Rng& rng);
Sound Ouch(int rate, Rng& rng);
Sound CrowdTalking(int rate, Rng& rng);
Sound PeopleScreaming(int rate, Rng& rng);
Sound WomanScream(int rate, Rng& rng);
Sound Laugh(int rate, Rng& rng);
Sound WomanCrying(int rate, Rng& rng);
Sound WolfHowl(int rate, Rng& rng);
Sound Kiss(int rate, Rng& rng);
Sound Scream(int rate, Rng& rng);
Sound Grunt(int rate, Rng& rng);

// Weather, fire and places (SoundsNature.cpp).
Sound Storm(int rate, Rng& rng);
Sound Thunder(int rate, Rng& rng);
Sound Forest(int rate, Rng& rng);
Sound RockSlide(int rate, Rng& rng);
Sound RodOfFire(int rate, Rng& rng);
Sound Cannon(int rate, Rng& rng);
Sound BirdsChirping(int rate, Rng& rng);
Sound FireBurning(int rate, Rng& rng);
Sound ShortWind(int rate, Rng& rng);
Sound WyvernWings(int rate, Rng& rng);
Sound PanelHumming(int rate, Rng& rng);
Sound RatsChitter(int rate, Rng& rng);
Sound IceBreaking(int rate, Rng& rng);

// Blows, metal, wood and hooves (SoundsImpacts.cpp).
Sound SwordFight(int rate, Rng& rng);
Sound ShorterBattle(int rate, Rng& rng);
Sound AxeChops(int rate, Rng& rng);
Sound Bolts(int rate, Rng& rng);
Sound Arrow(int rate, Rng& rng);
Sound GallopingHooves(int rate, Rng& rng);
Sound CreakyDoor(int rate, Rng& rng);
Sound HorseAndCarriage(int rate, Rng& rng);
Sound Clank(int rate, Rng& rng);
Sound SwordHit(int rate, Rng& rng);
Sound WeaponWhoosh(int rate, Rng& rng);
Sound HitByOpponent(int rate, Rng& rng);

}  // namespace assetgen
