// Until the level flow controller's own source is part of the build, the tests link against these
// stand-ins of its engine hooks, its lookup and the routine level set-up starts. CMake leaves this
// file out once game/flow/GameManager.cpp exists.
#include "game/core/LazyInstance.h"
#include "game/flow/GameManager.h"

engine::Ref<GameManager> GameManager::Instance() {
  return LazyInstance(instance);
}

void GameManager::awake() {}

void GameManager::start() {}

engine::Routine GameManager::DelayTapTopPlay() {
  co_await engine::WaitForSeconds{2.25f};
}
