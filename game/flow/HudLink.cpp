/*
 * Carries out the race's and the level flow's requests on the UIManager's controls and on the
 * chase camera, looking both up anew on each call. What a level offers lives in the UIManager's
 * table at the current level index: MakeAvailable writes to it and LevelOffers reads it, so a
 * revived creature counts from then on. Several calls form pairs, such as OfferContinue with
 * CloseContinueOffer, or PointHintAt with StopButtonPulse. Effects that can be started again while
 * still running are cancelled and reset first, and callbacks that fire later check that their
 * objects still exist.
 */
#include "game/flow/HudLink.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/MainCamera.h"

namespace hud {

namespace {

constexpr int kContinueGroupChild = 3;  // the game-over panel's fourth child
const glm::vec2 kContinueTextAt(0, -500);
constexpr float kRewardPulseScale = 0.8f;
constexpr float kRewardPulseTime = 0.45f;
constexpr float kRevivedHudScale = 0.5f;
// A picked-up coin is off the track at once: it speeds up towards the counter, shrinking on the
// way, and is gone when it gets there, so no trail of coins hangs over the race.
constexpr float kCoinFlightTime = 0.4f;
constexpr float kCoinArrivalScale = 0.45f;
constexpr glm::vec3 kCoinArrivalPunch{1.35f};
constexpr float kCoinPunchTime = 0.3f;
constexpr float kWrongMarkTime = 0.9f;
constexpr float kWrongMarkAlpha = 0.65f;
constexpr glm::vec3 kWrongMarkShake{0.18f};
constexpr float kWrongMarkShakeTime = 0.4f;

// Gives null for a creature beyond the button list and for an empty slot in it, so callers need a
// single check.
engine::ui::Button* AnimalButton(const UIManager& ui, Animals animal) {
  const auto index = static_cast<size_t>(animal);
  return index < ui.animalButtons.size() ? ui.animalButtons[index].get() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

// The group is found by its position in the panel, so reordering the panel's children changes what
// is shown. A panel with three children or fewer has no group.
engine::GameObject* ContinueGroup(const UIManager& ui) {
  if (!ui.gameover || ui.gameover->transform().childCount() <= kContinueGroupChild) return nullptr;
  return &ui.gameover->transform().child(kContinueGroupChild).gameObject();
}

// The current level index's record of the creatures it offers, or none on a bonus course.
AnimalButtonManager* LevelRecord(UIManager& ui) {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow || flow->isBonusLevel) return nullptr;
  // A negative index becomes a huge size_t, so the one comparison below catches both ends of the
  // range.
  const auto level = static_cast<size_t>(flow->levelManager);
  if (level >= ui._AnimalButtonManager.size()) {
    engine::Log::warning("No animal button record for level index " +
                         std::to_string(flow->levelManager));
    return nullptr;
  }
  // Points into the UIManager's own vector, so writes through it last, but the pointer must not be
  // kept across a change in that vector's size.
  return &ui._AnimalButtonManager[level];
}

}  // namespace

void ActivateAnimalButton(Animals animal) {
  if (const auto ui = UIManager::Instance())
    if (engine::ui::Button* button = AnimalButton(*ui, animal))
      button->gameObject().setActive(true);
}

void HideTapToPlay() {
  if (const auto ui = UIManager::Instance()) SetActive(ui->tapToPlayButton, false);
}

void AnimateBonusLevelTitle() {
  if (const auto ui = UIManager::Instance()) ui->OnAnimateBonusLevelTitle();
}

void FrameChaseCamera(const glm::vec3& offset, const glm::vec3& localEuler) {
  const engine::Ref<MainCamera> camera = MainCamera::Instance();
  if (!camera) {
    engine::Log::info("No chase camera in the scene to frame");
    return;
  }
  camera->offset = offset;
  camera->transform().setLocalEulerAngles(localEuler);
}

bool LevelOffers(Animals animal) {
  const auto ui = UIManager::Instance();
  const AnimalButtonManager* record = ui ? LevelRecord(*ui) : nullptr;
  if (!record) return false;
  const auto index = static_cast<size_t>(animal);
  // Two sources count: the flags, which MakeAvailable sets, and the record's list of creatures. A
  // flag list that is too short or holds false does not settle the matter; the list below is still
  // searched.
  if (index < record->isActive.size() && record->isActive[index]) return true;
  for (Animals offered : record->_Animals)
    if (offered == animal) return true;
  return false;
}

void MakeAvailable(Animals animal) {
  const auto ui = UIManager::Instance();
  AnimalButtonManager* record = ui ? LevelRecord(*ui) : nullptr;
  if (!record) return;
  const auto index = static_cast<size_t>(animal);
  // The flag list may be shorter than the set of creatures. It grows to full size with the new
  // flags false and the existing ones kept, so the write below has a slot.
  if (record->isActive.size() <= index) record->isActive.resize(kAnimalCount, false);
  record->isActive[index] = true;
}

void HighlightButton(Animals animal) {
  if (const auto ui = UIManager::Instance())
    if (engine::ui::Button* button = AnimalButton(*ui, animal)) ui->OnButtonClick(*button);
}

void MarkWrongCreature(Animals animal) {
  const auto ui = UIManager::Instance();
  engine::ui::Button* button = ui ? AnimalButton(*ui, animal) : nullptr;
  if (!button) return;
  engine::Transform& face = button->transform();
  if (engine::Transform* icon = face.find("Icon")) {
    // A second mistake may come within the 0.4 seconds of the first shake. Without the cancel and
    // the reset to 1, the new shake would start from a half-shaken size.
    engine::tween::cancelAll(icon->gameObject());
    icon->setLocalScale(glm::vec3(1));
    engine::tween::shakeScale(icon->gameObject(), kWrongMarkShake, kWrongMarkShakeTime);
  }
  engine::Transform* markNode = face.find("WrongMark");
  auto* mark = markNode ? markNode->gameObject().getComponent<engine::ui::Image>() : nullptr;
  // A button without a mark image has still had its icon shaken by now.
  if (!mark) return;
  engine::GameObject& object = mark->gameObject();
  // Ends an earlier fade first; left running, its completion would switch the mark off in the
  // middle of the new one.
  engine::tween::cancelAll(object);
  object.setActive(true);
  const engine::Ref<engine::ui::Image> image(mark);
  const engine::Color shown(glm::vec3(mark->color()), kWrongMarkAlpha);
  mark->setColor(shown);
  // Keeps the mark's own red, green and blue and fades just the alpha, from 0.65 to 0 in 0.9
  // seconds. The callbacks hold a Ref and test it, as the image may be gone before the fade ends.
  engine::tween::value(object, shown, engine::Color(glm::vec3(shown), 0), kWrongMarkTime)
      .setOnUpdateColor([image](engine::Color c) {
        if (image) image->setColor(c);
      })
      .setOnComplete([image] {
        if (image) image->gameObject().setActive(false);
      });
}

// Works on the button's own object, the same one PointHintAt scales, so the cancel reaches the
// pulse started there.
void StopButtonPulse(Animals animal) {
  if (const auto ui = UIManager::Instance())
    if (engine::ui::Button* button = AnimalButton(*ui, animal))
      engine::tween::cancelAll(button->gameObject());
}

void PointHintAt(Animals animal, engine::GameObject* hand, glm::vec2 handAt, float pulseTime) {
  const auto ui = UIManager::Instance();
  engine::ui::Button* button = ui ? AnimalButton(*ui, animal) : nullptr;
  if (!button) return;
  engine::GameObject& target = button->gameObject();
  // Ignoring the time scale keeps the pulse moving while the game is slowed or stopped.
  engine::tween::scale(target, glm::vec3(1), pulseTime).setLoopPingPong().setIgnoreTimeScale();
  if (!hand) return;
  hand->setActive(true);
  hand->transform().setParent(&target.transform());
  // The count already includes the hand: a button that had two children now has three, and the
  // hand takes index 2, the last. The anchored position is set after the parenting because it is
  // relative to the parent.
  hand->transform().setSiblingIndex(target.transform().childCount() - 1);
  if (auto* rect = hand->getComponent<engine::ui::RectTransform>())
    rect->setAnchoredPosition(handAt);
}

void HideTryAgain() {
  if (const auto ui = UIManager::Instance()) SetActive(ui->tryAgainButton, false);
}

void OfferContinue() {
  const auto ui = UIManager::Instance();
  if (!ui) return;
  // The panel is opened as a lost race first; the text position, the video control and the group
  // are then adjusted on top of that.
  ui->OnRaceComplete(false, "", "Continue?");
  if (ui->gameOverSecondaryText)
    if (auto* rect = ui->gameOverSecondaryText->getComponent<engine::ui::RectTransform>())
      rect->setAnchoredPosition(kContinueTextAt);
  SetActive(ui->rewardButton, true);
  if (engine::GameObject* group = ContinueGroup(*ui)) group->setActive(true);
  // Shrinks to 0.8 in 0.45 seconds and returns in the same time, regardless of the time scale.
  if (ui->rewardButton)
    engine::tween::scale(*ui->rewardButton, glm::vec3(kRewardPulseScale), kRewardPulseTime)
        .setLoopPingPong()
        .setIgnoreTimeScale();
}

void ShowContinueDial(float fill) {
  if (const auto ui = UIManager::Instance())
    if (ui->countDownFill) ui->countDownFill->setFillAmount(fill);
}

void ShowContinueSeconds(float seconds) {
  const auto ui = UIManager::Instance();
  if (!ui) return;
  if (ui->countDownText) ui->countDownText->setText(std::to_string(std::lround(seconds)));
  // Compares the unrounded value: 0.3 already reads "0" on the counter but does not bring the
  // control up, so the countdown must end on exactly 0.
  if (seconds == 0) SetActive(ui->tryAgainButton, true);
}

void CloseContinueOffer() {
  const auto ui = UIManager::Instance();
  if (!ui) return;
  SetActive(ui->rewardButton, false);
  SetActive(ui->gameover, false);
  // The scale is set on the UIManager's own transform, so it applies to what hangs beneath it and
  // not just to the race HUD.
  ui->transform().setLocalScale(glm::vec3(kRevivedHudScale));
  SetActive(ui->inGame, true);
  if (engine::GameObject* group = ContinueGroup(*ui)) group->setActive(false);
}

void ReportRaceEnd(bool won) {
  // The losing texts are passed for a win as well; the flag tells the two endings apart.
  if (const auto ui = UIManager::Instance()) ui->OnRaceComplete(won, "YOU LOSE", "LEVEL FAILED");
}

void ReportBonusEnd() {
  if (const auto ui = UIManager::Instance()) ui->OnCompleteBonusLevel();
}

void FlyCoinToCounter(const engine::Template& coin, glm::vec2 from, engine::GameObject* counter) {
  const auto ui = UIManager::Instance();
  if (!ui || !ui->inGame || !coin) return;
  engine::Engine& engine = ui->engine();
  // The copy becomes a sibling of the race HUD rather than its child.
  engine::GameObject& flying = coin.instantiate(engine, ui->inGame->transform().parent());
  if (auto* rect = flying.getComponent<engine::ui::RectTransform>())
    rect->setAnchoredPosition(from);
  // With no counter there is nowhere to fly to, so the copy stays at its start and is removed
  // after the usual flight time.
  if (!counter) {
    engine.destroy(flying, kCoinFlightTime);
    return;
  }
  // Shares its duration and easing with the move below, so the coin reaches its smallest size on
  // arrival. With inQuad, half the time covers a quarter of the way.
  engine::tween::scale(flying, glm::vec3(kCoinArrivalScale), kCoinFlightTime)
      .setEase(engine::Ease::inQuad);
  // On arrival the coin goes and the counter punches, one punch at a time from its rest size:
  // punches started over one another would each swing from where the last had got to, and the
  // icon would grow or shrink for good.
  const engine::Ref<engine::GameObject> coinRef(flying), icon(counter);
  engine::tween::move(flying, counter->transform().position(), kCoinFlightTime)
      .setEase(engine::Ease::inQuad)
      .setOnComplete([coinRef, icon] {
        // The coin is removed before the counter is checked, so it does not linger when the
        // counter has gone during the flight.
        if (coinRef) coinRef->engine().destroy(*coinRef);
        if (!icon) return;
        engine::tween::cancelAll(*icon);
        icon->transform().setLocalScale(glm::vec3(1));
        engine::tween::punchScale(*icon, kCoinArrivalPunch, kCoinPunchTime);
      });
}

}  // namespace hud
