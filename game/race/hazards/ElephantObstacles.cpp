#include "game/race/hazards/ElephantObstacles.h"

void ElephantObstacles::start() {
  const int count = static_cast<int>(obstacles.size());
  // The ordinary pick leaves out the last entry, the hunter camp.
  const int pick = isHunter ? kHunterVariant : engine().random().range(0, count - 1);
  if (pick < 0 || pick >= count || !obstacles[pick]) {
    engine::Log::warning("ElephantObstacles on " + gameObject().name() + " has no obstacle " +
                         std::to_string(pick) + " to show");
    return;
  }
  obstacles[pick]->setActive(true);
}
