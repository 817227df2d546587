/*
 * Hands out the shared finish counter, looked up through LazyInstance.
 */
#include "game/race/hazards/LevelFinishManager.h"

#include "game/core/LazyInstance.h"

engine::Ref<LevelFinishManager> LevelFinishManager::Instance() {
  return LazyInstance(instance);
}
