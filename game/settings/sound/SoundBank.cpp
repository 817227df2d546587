/*
 * Lists the names of the game's sounds and themes and registers the recipes behind them. The two
 * sides are tied only by spelling: addTo doesn't read the lists, so a new sound must be entered in
 * both.
 */
#include "game/settings/sound/SoundBank.h"

#include "game/settings/sound/SoundRecipes.h"

namespace sound {

using namespace engine;

const std::vector<std::string>& SoundBank::soundNames() {
  // Built once, on the first call, and kept until the program exits, so callers may hold on to the
  // reference.
  static const std::vector<std::string> names = {
      "Transform",    "LevelComplete", "LevelFail",     "Hit",        "IncCoin",
      "CoinSpawn",    "Combo1",        "Combo2",        "Combo3",     "AnimalProgress",
      "AnimalUnlock", "FoodBite",      "AnimalLevelUp", "MystryFood", "Coin1",
      "Coin2",        "Coin3",         "Leopard",       "Elephant",   "Shark",
      "Bird",         "Monkey",        "Snake",         "Spider",     "Bull",
      "Penguin",      "Gorilla",       "Camel",         "Pig",        "Squirrel",
      "Turtle",       "Duck"};
  return names;
}

const std::vector<std::string>& SoundBank::themeNames() {
  static const std::vector<std::string> names = {"Theme1", "Theme2", "Theme3"};
  return names;
}

void SoundBank::addTo(ClipLibrary& library) {
  recipes::addEffects(library);
  recipes::addCreatureVoices(library);
  recipes::addThemes(library);
}

}  // namespace sound
