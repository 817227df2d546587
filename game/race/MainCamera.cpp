#include "game/race/MainCamera.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/LazyInstance.h"
#include "game/flow/GameManager.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"

namespace {

const glm::vec3 kFinishOffset(1.834f, 3.703f, 12.5f);
const glm::vec3 kFinishFacing(0, -180, 0);
constexpr float kFinishMoveTime = 1;
// How far the rig backs off for every unit the racer drops below the track's edge: at the chase
// offset a racer on a pit's floor would otherwise sink behind the animal buttons.
constexpr float kBackOffPerDrop = 0.8f;

}  // namespace

engine::Ref<MainCamera> MainCamera::Instance() {
  return LazyInstance(instance);
}

void MainCamera::start() {
  if (transform().childCount() == 0) return;
  auto* camera = transform().child(0).gameObject().getComponent<engine::Camera>();
  if (!camera) return;
  if (const engine::Ref<Player> player = Player::Instance()) {
    camera->keepInSight(&player->gameObject());
    trackEdge_ = player->transform().position().y;
  }
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (flow && flow->isBonusLevel && !levelSkybox.empty())
    camera->setBackgroundColor(levelSkybox[0]);
}

void MainCamera::lateUpdate() {
  const GameManager* flow = GameManager::Current();
  const Player* player = Player::Current();
  if (!player || (flow && flow->isLevelComplete) || player->isFall) return;

  // Where the rig follows: the racer, but over a gap no lower than the track's edge and, while
  // the racer drops below it, backed off so that the fall stays in the middle of the picture.
  glm::vec3 racer = player->transform().position();
  if (player->currentSurface != SurfaceType::air) trackEdge_ = racer.y;
  const float drop = std::max(0.0f, trackEdge_ - racer.y);
  racer.y += drop;
  racer.z -= kBackOffPerDrop * drop;
  transform().setPosition(racer + offset);
  const glm::vec3 desired(offset.x, racer.y + offset.y, racer.z + offset.z);
  const float s = std::clamp(smoothSpeed, 0.0f, 1.0f);
  transform().setPosition(glm::mix(transform().position(), desired, s));
}

void MainCamera::OnAnimateCamera() {
  offset = kFinishOffset;
  engine::tween::rotate(gameObject(), kFinishFacing, kFinishMoveTime);
  const engine::Ref<LevelFinishManager> finish = LevelFinishManager::Instance();
  if (!finish) return;
  engine::tween::move(gameObject(), finish->transform().position() + offset, kFinishMoveTime);
}
