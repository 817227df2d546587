// The feeding screen's records: what is stored of one animal ("FeedAnimals", one entry per Animals
// value) and what the scene gives of its food.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/core/JsonHelper.h"

struct FeedAnimals {
  std::string name;
  float levelSliderValue = 0;  // the fill, 0 to 100
  float fatRatio = 0;          // only ever reset to 0; kept in the stored form
  int skinIndex = 0;           // kept in the stored form, not used
  int maxFat = 100;            // the fill from which the animal no longer eats
  float preSliderValue = 0;    // the fill counted for bought food, ahead of the bar
  std::string date;            // the last feeding (see FeedDate.h); empty for never
};

JSON_RECORD(FeedAnimals, name, levelSliderValue, fatRatio, skinIndex, maxFat, preSliderValue, date)

struct AnimalFood {
  std::string name;                                // also the name of the animal's sound
  std::vector<const engine::ui::Sprite*> sprites;  // one per food picture of the screen
};
