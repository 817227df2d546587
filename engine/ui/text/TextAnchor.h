// Where a text sits in its rectangle: one of nine places, vertical then horizontal.
#pragma once

namespace engine::ui {

enum class TextAnchor {
  upperLeft,
  upperCenter,
  upperRight,
  middleLeft,
  middleCenter,
  middleRight,
  lowerLeft,
  lowerCenter,
  lowerRight,
};

}  // namespace engine::ui
