#include "game/flow/GameManager.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/flow/LevelDataJson.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/Player.h"

// A plain assembly: the level's buttons and tutorial triggers, its length and the finish line;
// the bonus visit's course, the opponents stood down and the player in the bonus lane.
namespace {

constexpr float kSegmentLength = 30;

KALDOR::SequenceManager* LoadSequence() {
  const std::string number = engine::Prefs::getString(StoredKeys::SequenceNumber, "1");
  if (auto* sequence = engine::Assets::load<KALDOR::SequenceManager>("Sequence/Sequence " + number))
    return sequence;
  engine::Log::error("GameManager: no level sequence " + number + ", playing sequence 1");
  return engine::Assets::load<KALDOR::SequenceManager>("Sequence/Sequence 1");
}

}  // namespace

void GameManager::SetLevel() {
  _SequenceManager = LoadSequence();
  if (!_SequenceManager || _SequenceManager->_Levels.empty()) return;
  const int count = static_cast<int>(_SequenceManager->_Levels.size());
  const int index = levelManager >= 0 && levelManager < count ? levelManager : count - 1;
  UIManager& ui = *UIManager::Instance();
  for (const KALDOR::Tracks& segment : _SequenceManager->_Levels[index]._Tracks) {
    ui.animalButtons[static_cast<int>(segment._Animals)]->gameObject().setActive(true);
    if (segment.isTutorial) {
      engine::GameObject& trigger = engine().createObject("Tutorial", &levels->transform());
      trigger.transform().setPosition(initialPos);
      trigger.addComponent<TutorialManager>()._AnimalTutorial = segment._Animals;
    }
    initialPos.z += kSegmentLength;
  }
  finishLine->transform().setPosition(initialPos);
}

void GameManager::SetBonusLevel() {
  _SequenceManager = LoadSequence();
  levels->setActive(false);
  isBonusLevel = true;
  UIManager& ui = *UIManager::Instance();
  ui.tapToPlayButton->setActive(false);
  startRoutine(DelayTapTopPlay());
  ui.OnAnimateBonusLevelTitle();
  for (const auto& opponent : {_Enemy1UpgradeManager, _Enemy2UpgradeManager})
    if (opponent) opponent->gameObject().setActive(false);
  engine::Transform& player = Player::Instance()->transform();
  player.setPosition({-2.5f, player.position().y, player.position().z});
  const int courses = bonusLevels->transform().childCount();
  const int course = engine::Prefs::getInt(StoredKeys::BonusLevel, 0);
  if (course >= 0 && course < courses)
    bonusLevels->transform().child(course).gameObject().setActive(true);
  ui.gold = engine::Prefs::getInt(StoredKeys::Gold, 0);
  ui.goldText->setText(std::to_string(ui.gold));
}
