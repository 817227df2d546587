// The feeding screen of the start page: the showcase animals (the race's creature models) beside
// the start line, the entry control with its hungry badge and tutorial hand, the feeding panel
// with the fill bar, the paging controls, the three foods and the speech balloon, and the food
// pictures they show. Built after the race screen, under the coin balance.
#pragma once

#include "engine/core/Engine.h"

class FoodManager;

namespace scenes {

FoodManager& BuildFeeding(engine::Engine& engine, engine::GameObject& canvas);

}  // namespace scenes
