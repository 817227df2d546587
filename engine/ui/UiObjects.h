// Shorthands for building screens in code: a UI element (a scene object with a RectTransform)
// and a canvas (with a scaler for the 1080 x 1920 portrait reference, matching width).
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {

GameObject& createUiObject(Engine& engine, std::string name, Transform* parent);
GameObject& createCanvas(Engine& engine, std::string name, int sortingOrder = 0);

}  // namespace engine::ui
