/*
 * Lists the names of the sounds and themes, and fills a ClipLibrary with recipes from three
 * groups. The lists and the recipes are not tied together here: a name added to a list gets no
 * recipe by itself, and looking it up would give a warning and an empty clip.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/SoundRecipes.h"

namespace engine {

const std::vector<std::string>& SoundBank::soundNames() {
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
  sounds::addEffects(library);
  sounds::addCreatureVoices(library);
  sounds::addThemes(library);
}

}  // namespace engine
