/*
 * Collects the active children each frame and sets new rects only when that set or its order
 * changed.
 */
#include "game/scenes/ButtonRow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

void ButtonRow::Arrange() {
  seen_.clear();
  for (engine::Transform* child : transform().children())
    if (child->gameObject().activeSelf()) seen_.push_back(&child->gameObject());
  if (seen_ == shown_) return;
  shown_.swap(seen_);
  const std::vector<const engine::GameObject*>& shown = shown_;

  auto* row = getComponent<engine::ui::RectTransform>();
  if (!row || shown.empty()) return;
  const glm::vec2 area = row->size();
  const float count = static_cast<float>(shown.size());
  // Height limits a short row, width a crowded one: in 1000 by 150 with spacing 16, four children
  // get 150, eight get 111.
  const float side = std::min(area.y, (area.x - spacing * (count - 1)) / count);
  const float width = side * count + spacing * (count - 1);
  for (size_t i = 0; i < shown.size(); ++i) {
    auto* rect = shown[i]->getComponent<engine::ui::RectTransform>();
    if (!rect) continue;
    // Three squares of 200 with spacing 16 make a width of 632 and land at -216, 0 and 216.
    const float x = -width / 2 + side / 2 + static_cast<float>(i) * (side + spacing);
    rect->set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {x, 0}, {side, side});
  }
}

}  // namespace scenes
