#include "game/progression/LevelComplete.h"

#include "game/core/LazyInstance.h"

engine::Ref<LevelComplete> LevelComplete::Instance() {
  return LazyInstance(instance);
}

engine::Routine LevelComplete::Animate() {
  co_return;
}

engine::Routine LevelComplete::CoinSpawn() {
  co_return;
}
