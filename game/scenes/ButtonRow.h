// Lays out the shown children of its element side by side in one centred row, each a square as
// tall as the row (smaller when many are shown), so a level's animal buttons always sit evenly
// along the bottom of the screen whichever of them the level offers.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace scenes {

class ButtonRow : public engine::Component {
 public:
  float spacing = 16;

  void lateUpdate() override { Arrange(); }
  void start() override { Arrange(); }

  // Places the shown children; does nothing when the same children are shown as last time.
  void Arrange();

 private:
  std::vector<const engine::GameObject*> shown_;
  std::vector<const engine::GameObject*> seen_;  // this frame's, kept to spare an allocation
};

}  // namespace scenes
