// Level assembly: the regular level at the stored level index, or the bonus course of a bonus
// visit.
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/flow/LevelAssembly.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"

namespace {

const glm::vec3 kBonusCameraOffset{0, 9, -14};
const glm::vec3 kBonusCameraTilt{20, 0, 0};

// The preference is text that gets appended to an asset path. With nothing stored it is sequence
// 1, and null comes back only when sequence 1 itself cannot be loaded.
KALDOR::SequenceManager* LoadStoredSequence() {
  return assembly::LoadSequence(engine::Prefs::getString(StoredKeys::SequenceNumber, "1"));
}

}  // namespace

void GameManager::SetLevel() {
  _SequenceManager = LoadStoredSequence();
  if (!_SequenceManager) return;
  const int index = assembly::PlayableLevelIndex(*_SequenceManager, levelManager);
  if (index < 0) return;
  const KALDOR::Levels& level = _SequenceManager->_Levels[index];

  assembly::PlaceSegments(engine(), level,
                          {_TrackManager, initialPos, levelCounter,
                           levels ? &levels->transform() : nullptr, finishLine.get()});

  // The segments and the finish line are already placed here, so an unknown environment leaves a
  // level without its scenery and colours. A negative value turns into a huge size_t and fails the
  // same check.
  const auto environment = static_cast<size_t>(level._EnvironmentType);
  if (environment >= _Environments.size()) {
    engine::Log::error("No environment " + std::to_string(environment));
    return;
  }
  assembly::DressEnvironment(_Environments[environment], track.get(), sideTracks.get(),
                             _Camera.get());
}

void GameManager::SetBonusLevel() {
  _SequenceManager = LoadStoredSequence();
  if (levels) levels->setActive(false);
  // While this is set, the HUD's level table is not consulted, so hud::LevelOffers answers false
  // for every creature.
  isBonusLevel = true;

  hud::HideTapToPlay();
  // Brings back the control hidden just above after 2.25 seconds, once the title has had time to
  // show.
  startRoutine(DelayTapTopPlay());
  hud::AnimateBonusLevelTitle();

  for (Enemy* opponent : engine().findObjectsOfType<Enemy>())
    opponent->gameObject().setActive(false);

  const int course = assembly::BonusCourse(engine::Prefs::getInt(StoredKeys::BonusLevel, 0));
  const engine::Ref<Player> player = Player::Instance();
  if (player) assembly::PlaceForBonus(*player);
  if (bonusLevels) assembly::ShowBonusCourse(*bonusLevels, course);
  hud::FrameChaseCamera(kBonusCameraOffset, kBonusCameraTilt);
  // Without a player the course is still shown and the camera framed; just the model, tag and
  // speed are skipped.
  if (player) {
    assembly::SwapBonusModel(*player, course);
    if (player->playerTag) player->playerTag->setActive(false);
    player->speed = assembly::kBonusSpeed;
  }
}
