/*
 * Follows a race frame by frame and turns it into a tally and, given a report, a line of JSON.
 * AfterFrame drives this through two members: race_ is empty until the tap, and ended_ separates
 * the part where Follow and End watch the racer from the part where FollowResult watches the
 * result screen. TimeOut can force that change from outside. Flush writes the ended race at the
 * next scene load, or when the runner calls it after the last frame.
 */
#include "app/RaceRecorder.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/services/AdMediation.h"
#include "game/ads/MediationAdProvider.h"

#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/LevelComplete.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"

namespace {

constexpr int kCoinValue = 25;
constexpr int kLastPlace = 3;
constexpr int kStars = 3;

nlohmann::ordered_json OrNull(const std::optional<int>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

RaceRecorder::RaceRecorder(engine::Engine& engine, std::ostream* report)
    : engine_(engine), report_(report) {}

void RaceRecorder::AfterFrame() {
  if (engine_.sceneLoads() != sceneLoads_) {
    sceneLoads_ = engine_.sceneLoads();
    // Flush has to come before the reset: it writes a race that has ended, while one cut off by
    // the load is dropped uncounted.
    Flush();
    race_.reset();
    if (const engine::Ref<MediationAdProvider> ads = MediationAdProvider::Instance()) {
      videosAtLoad_ = ads->counts.paidPlacements.size();
      interstitialsAtLoad_ = ads->counts.interstitials;
    }
  }
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow) return;
  if (!race_ && flow->isGameStart) Begin();
  if (!race_) return;
  if (ended_) {
    FollowResult(*race_);
    return;
  }
  // Follow goes first so that a segment crossed in the frame that ends the race still counts.
  Follow(*race_);
  ended_ = End(*race_);
}

void RaceRecorder::Begin() {
  const GameManager& flow = *GameManager::Instance();
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  const engine::Ref<Player> player = Player::Instance();
  Race race;
  race.levelCounter = flow.levelCounter;
  race.levelManager = flow.levelManager;
  race.sequence = engine::Prefs::getString(StoredKeys::SequenceNumber, "1");
  race.bonus = flow.isBonusLevel;
  race.startedAt = engine_.time().time;
  // The marks date from the scene load, not the tap, so ads watched on the start page belong to
  // this race.
  race.videosAtLoad = videosAtLoad_;
  race.interstitialsAtLoad = interstitialsAtLoad_;
  race.goldAtStart = wallet ? wallet->Balance() : 0;
  race.spent = wallet ? wallet->Spent() : 0;
  race.lastCreature = player ? player->activeCreatureIndex : 0;
  if (flow.levels && !flow.isBonusLevel) {
    for (engine::Transform* placed : flow.levels->transform().children()) {
      if (!placed->gameObject().activeInHierarchy() || placed->childCount() == 0) continue;
      if (auto* tutorial = placed->child(0).gameObject().getComponent<TutorialManager>())
        race.segments.push_back(
            {placed->position().z, std::string(AnimalName(tutorial->_AnimalTutorial)), ""});
    }
    // Follow takes the next segment's start as the end of this one, so they must be in track
    // order.
    std::sort(race.segments.begin(), race.segments.end(),
              [](const Segment& a, const Segment& b) { return a.startZ < b.startZ; });
  }
  if (const engine::Ref<LevelFinishManager> finish = LevelFinishManager::Instance())
    race.finishZ = finish->transform().position().z;
  race_ = race;
  ended_ = false;
}

void RaceRecorder::Follow(Race& race) {
  const engine::Ref<Player> player = Player::Instance();
  if (!player) return;
  if (!player->isRaceComplete && player->activeCreatureIndex != race.lastCreature) {
    race.lastCreature = player->activeCreatureIndex;
    ++race.transforms;
  }
  const float z = player->transform().position().z;
  for (size_t i = 0; i < race.segments.size(); ++i) {
    Segment& segment = race.segments[i];
    const float end = i + 1 < race.segments.size() ? race.segments[i + 1].startZ : race.finishZ;
    // The creature is noted once, at the first frame at or past the middle: a segment from 100 to
    // 160 is judged at 130. If the racer does not get that far, the entry stays empty.
    if (segment.crossed.empty() && z >= (segment.startZ + end) * 0.5f)
      segment.crossed = AnimalName(static_cast<Animals>(player->activeCreatureIndex));
  }
}

// Read again on every later frame, since a video can still raise the multiplier; the last reading
// before the scene load is the one written.
void RaceRecorder::FollowResult(Race& race) {
  if (race.result != "win" || race.bonus) return;
  const engine::Ref<LevelComplete> screen = LevelComplete::Instance();
  if (!screen) return;
  race.coinsEarned = screen->currentGold;
  race.multiplier = screen->paidMultiplier;
}

bool RaceRecorder::End(Race& race) {
  const engine::Ref<Player> player = Player::Instance();
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (!player || !ui) return false;
  const bool gameOver = ui->gameover && ui->gameover->activeInHierarchy();
  // A death ends the race once its continue offer has run out (try again is shown) and no video
  // is on screen: a revive carries the race on.
  const bool offerOver = ui->tryAgainButton && ui->tryAgainButton->activeInHierarchy() &&
                         !engine_.system<engine::AdMediation>().isShowingFullscreenAd();
  // A bonus race ends at its line alone. Any other ends at the finish, or with the racer dead or
  // disabled once offerOver holds.
  if (race.bonus ? !player->isTriggerBonusLine
                 : !player->isRaceComplete && !((gameOver || !player->enabled()) && offerOver))
    return false;

  if (race.bonus) {
    race.result = "win";
  } else if (player->isRaceComplete) {
    const engine::Ref<LevelFinishManager> finish = LevelFinishManager::Instance();
    // The counter is held to 1 to 3: 0 becomes 1 and 5 becomes 3. Third place loses, so first and
    // second both win.
    race.place = finish ? std::clamp(finish->positionCounter, 1, kLastPlace) : 1;
    race.result = *race.place == kLastPlace ? "lose" : "win";
    if (race.result == "win") race.stars = kStars - player->deadCounter;
  } else {
    race.result = "dead";
  }
  Settle(race);
  return true;
}

void RaceRecorder::Settle(Race& race) const {
  const engine::Ref<Player> player = Player::Instance();
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  // A balance that went from 100 to 175 gives 3 coins; one that fell below the start gives 0.
  if (wallet) race.coinsCollected = std::max(0, wallet->Balance() - race.goldAtStart) / kCoinValue;
  race.seconds = engine_.time().time - race.startedAt;
  if (player) race.falls = player->deadCounter;
}

std::optional<double> RaceRecorder::RunningFor() const {
  if (!race_ || ended_) return std::nullopt;
  return engine_.time().time - race_->startedAt;
}

// Does nothing between races. Setting ended_ leaves the writing to the next Flush, and place and
// stars stay null in the line.
void RaceRecorder::TimeOut() {
  if (!race_ || ended_) return;
  race_->result = "timeout";
  Settle(*race_);
  ended_ = true;
}

// A second call finds no race and writes nothing; a race still running is left alone.
void RaceRecorder::Flush() {
  if (!race_ || !ended_) return;
  Write(*race_);
  race_.reset();
  ended_ = false;
}

void RaceRecorder::Write(const Race& race) {
  // The counts come before the check for a report, so they are kept without one too.
  ++tally_.races;
  if (race.result == "win") ++tally_.wins;
  if (race.result == "lose") ++tally_.losses;
  if (race.result == "dead") ++tally_.deaths;
  if (race.result == "timeout") ++tally_.timeouts;
  if (!report_) return;
  nlohmann::ordered_json segments = nlohmann::ordered_json::array();
  for (const Segment& segment : race.segments)
    segments.push_back({{"built", segment.built}, {"crossed", segment.crossed}});
  // The videos that paid and the interstitials shown from the start page to the next scene load.
  nlohmann::ordered_json videos = nlohmann::ordered_json::array();
  int interstitials = 0;
  if (const engine::Ref<MediationAdProvider> ads = MediationAdProvider::Instance()) {
    const auto& paid = ads->counts.paidPlacements;
    // With 2 videos paid at the load and 4 now, entries 2 and 3 belong to this race.
    for (size_t i = race.videosAtLoad; i < paid.size(); ++i) videos.push_back(paid[i]);
    interstitials = ads->counts.interstitials - race.interstitialsAtLoad;
  }
  const nlohmann::ordered_json line = {
      {"levelCounter", race.levelCounter},
      {"levelManager", race.levelManager},
      {"sequence", race.sequence},
      {"bonus", race.bonus},
      {"result", race.result},
      {"place", OrNull(race.place)},
      {"stars", OrNull(race.stars)},
      {"coinsCollected", race.coinsCollected},
      {"coinsEarned", race.coinsEarned},
      {"multiplier", race.multiplier},
      {"spent", race.spent},
      {"gold", engine::Prefs::getInt(StoredKeys::Gold, 0)},
      {"seconds", race.seconds},
      {"falls", race.falls},
      {"transforms", race.transforms},
      {"segments", segments},
      {"videos", videos},
      {"interstitials", interstitials},
  };
  *report_ << line.dump() << '\n';
  // Flushing now makes a failed write show in the stream's state, which runHeadless tests before
  // its next frame.
  report_->flush();
}
