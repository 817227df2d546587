#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "app/ScreenControls.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/FoodManager.h"
#include "game/race/Player.h"
#include "game/race/SurfaceType.h"

namespace {

// A person takes a moment to see a new screen, or a control that has just come up, before tapping
// it.
constexpr long kLookFrames = 20;
// How far before the racer's front reaches a segment's surface (or bridge) the creature for it is
// tapped. On the way out of water a creature that cannot swim is tapped only as the racer's back
// is about to leave the next segment's entry volume: until then the racer is still in water, and
// a slow creature there would drown before it got out.
constexpr float kLead = 0.1f;
// A racer that has gone nowhere for this long (game seconds) is stuck with the wrong creature: a
// branch it cannot break, a bridge it cannot cross, a gap it hangs in. A person then taps the
// creature the segment was built for, or, if that is the one shown, any other to get out.
constexpr double kStall = 3;
constexpr float kProgress = 0.5f;
constexpr int kFinger = 0;
// The feeding screen turns the camera and scales its panel in over a second, and takes as long to
// close: a person waits for it to settle before the next tap.
constexpr long kScreenFrames = 75;
// How long a person waits for the tutorial's mystery food video (the stand-in's longest load and
// the ad itself) before giving up on it and leaving the screen, which ends the tutorial.
constexpr long kVideoWaitFrames = 600;
// A video that has not come up this long after the press is asked for again.
constexpr long kVideoRetryFrames = 150;
// The race screen, which holds every control.
constexpr const char* kCanvas = "MainGameCanvas";

// The controls that offer a rewarded video, accepted with --watch-ads.
const char* const kVideoOffers[] = {"RewardButton",    "DoubleCoinButton", "ClaimButton",
                                    "SkinClaimButton", "WatchVideoButton", "PlayButton",
                                    "BonusClaim"};

// Offers that need a rewarded video are declined; screens that only need confirming are confirmed.
// The skin offer's decline comes after its claim control, so with --watch-ads the claim is taken
// first and the decline only answers an offer whose video did not pay.
const char* const kDismiss[] = {"Accept",   "PopupOkButton",  "NoThanks",
                                "LoseText", "LossSkinButton", "BonusClaimContinue"};

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, AutoplayPolicy policy, uint64_t seed)
    : engine_(engine), policy_(policy), random_(seed) {}

void Autoplayer::BeforeFrame() {
  if (engine_.sceneLoads() != sceneLoads_) NewScene();
  ++sceneFrame_;
  if (sceneFrame_ < kLookFrames) return;
  if (AnswerScreens()) return;
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (flow && flow->isGameStart && !flow->isLevelComplete) Race();
}

void Autoplayer::NewScene() {
  sceneLoads_ = engine_.sceneLoads();
  controls_.clear();
  taken_.clear();
  shopped_ = false;
  fed_ = false;
  feedWaitUntil_ = 0;
  mysteryPressedAt_ = -1;
  if (engine::GameObject* canvas = engine_.find(kCanvas))
    for (engine::ui::Button* button : canvas->getComponentsInChildren<engine::ui::Button>(true))
      controls_[button->gameObject().name()].emplace_back(button);
  videoOffers_.clear();
  for (const char* name : kVideoOffers) videoOffers_.push_back(Find(name));
  dismiss_.clear();
  for (const char* name : kDismiss) dismiss_.push_back(Find(name));
  tapToPlay_ = Find("TapToPlayButton");
  tryAgain_ = Find("TryAgainButton");
  bonusLoss_ = Find("BonusLossIt");
  continue_ = Find("ContinueButton");
  sceneFrame_ = 0;
  continueSeenAt_ = -1;
  segments_.clear();
  next_ = 0;
  pick_.reset();
}

bool Autoplayer::AcceptVideoOffer() {
  for (size_t i = 0; i < std::size(kVideoOffers); ++i) {
    const char* name = kVideoOffers[i];
    const Controls* controls = videoOffers_[i];
    const bool up = controls && std::any_of(controls->begin(), controls->end(), [](const auto& c) {
                      return c && c->gameObject().activeInHierarchy();
                    });
    if (!up) taken_.erase(name);
    engine::ui::Button* offer = Shown(controls);
    if (!offer) continue;
    if (taken_.insert(name).second) {
      Tap(*offer);
      return true;
    }
  }
  return false;
}

bool Autoplayer::AnswerScreens() {
  if (acceptVideos_ && AcceptVideoOffer()) return true;
  for (const Controls* controls : dismiss_) {
    if (engine::ui::Button* button = Shown(controls)) {
      Tap(*button);
      return true;
    }
  }
  const engine::Ref<UIManager> ui = UIManager::Instance();
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!ui || !flow) return false;

  if (ui->isTutorial && ui->activeButton) {
    if (engine::ui::Button* pointed = Shown(ui->activeButton->getComponent<engine::ui::Button>())) {
      Tap(*pointed);
      pick_.reset();
      return true;
    }
  }
  if (!flow->isGameStart) {
    if (Feeding()) return true;
    if (spend_ && !shopped_) {
      shopped_ = true;
      if (BuyUpgrade()) return true;
    }
    if (engine::ui::Button* play = Shown(tapToPlay_)) {
      Tap(*play);
      ReadSegments();
    }
    return true;
  }
  if (engine::ui::Button* retry = Shown(tryAgain_)) {
    Tap(*retry);
    return true;
  }
  if (engine::ui::Button* leave = Shown(bonusLoss_)) {
    Tap(*leave);
    return true;
  }
  if (ui->levelComplete && ui->levelComplete->activeInHierarchy()) {
    // The result screen plays out until it shows its continue control.
    engine::ui::Button* next = Shown(continue_);
    if (!next) return true;
    if (continueSeenAt_ < 0) continueSeenAt_ = sceneFrame_;
    if (sceneFrame_ - continueSeenAt_ >= kLookFrames) Tap(*next);
    return true;
  }
  return false;
}

bool Autoplayer::BuyUpgrade() {
  const engine::Ref<UIManager> ui = UIManager::Instance();
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  if (!ui || !wallet) return false;
  const size_t count = std::min(ui->animalUpgradeButtons.size(), ui->animalPrice.size());
  for (size_t i = 0; i < count; ++i) {
    const int price = ui->animalPrice[i];
    // A free offer needs a video: left to the ad policy.
    if (price <= 0 || price > wallet->Balance() || !ui->animalUpgradeButtons[i]) continue;
    if (engine::ui::Button* offer =
            Shown(ui->animalUpgradeButtons[i]->getComponent<engine::ui::Button>())) {
      Tap(*offer);
      return true;
    }
  }
  return false;
}

bool Autoplayer::Feeding() {
  const engine::Ref<FoodManager> food = FoodManager::Instance();
  if (!food) return false;
  const bool open = food->isFoodManagerOpen;
  // Without the coins for the cheaper food, or an animal to give it to, there is nothing to buy.
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  if (feed_ && !fed_ && !open &&
      (!wallet || wallet->Balance() < FoodManager::kFoodCost[0] || !HungryAnimal()))
    fed_ = true;
  if (!open && !food->isTutorial && (!feed_ || fed_)) return sceneFrame_ < feedWaitUntil_;
  if (sceneFrame_ < feedWaitUntil_) return true;
  auto tap = [this](engine::ui::Button* button, long wait) {
    if (!button) return;
    Tap(*button);
    feedWaitUntil_ = sceneFrame_ + wait;
  };
  if (!open) {
    // The tutorial's hand points at the way in, as does a feeding about to start.
    engine::ui::Button* entry = Shown("FoodButton");
    if (!entry) return false;
    tap(entry, kScreenFrames);
    return true;
  }
  if (food->IsFeeding()) return true;
  if (food->isTutorial) {
    // The hand points at the mystery food: pressed again while no video comes ("Please Try
    // Again"), until the person gives up on it.
    if (mysteryPressedAt_ < 0 || sceneFrame_ - mysteryPressedAt_ < kVideoWaitFrames) {
      if (engine::ui::Button* mystery = Shown("Food2")) {
        if (mysteryPressedAt_ < 0) mysteryPressedAt_ = sceneFrame_;
        tap(mystery, kVideoRetryFrames);
      }
      return true;
    }
  } else if (feed_ && !fed_) {
    const std::optional<Animals> hungry = HungryAnimal();
    if (hungry && food->CurrentAnimal() != *hungry) {
      tap(Shown("NextButton"), kLookFrames);
      return true;
    }
    fed_ = true;
    for (int i = 0; hungry && wallet && i < 2; ++i) {
      if (FoodManager::kFoodCost[i] > wallet->Balance()) continue;
      tap(Shown("Food" + std::to_string(i)), kLookFrames);
      return true;
    }
  }
  tap(Shown("CloseFoodButton"), kScreenFrames);
  return true;
}

std::optional<Animals> Autoplayer::HungryAnimal() {
  const engine::Ref<FoodManager> food = FoodManager::Instance();
  if (!food) return std::nullopt;
  for (Animals animal : food->Order()) {
    const auto index = static_cast<size_t>(animal);
    if (index < food->_FeedAnimals.size() &&
        food->_FeedAnimals[index].levelSliderValue < FoodManager::kBoughtFoodLimit)
      return animal;
  }
  return std::nullopt;
}

void Autoplayer::ReadSegments() {
  progress_ = -1e9f;
  progressAt_ = engine_.time().time;
  segments_.clear();
  const engine::Ref<GameManager> flow = GameManager::Instance();
  const engine::Ref<Player> player = Player::Instance();
  if (!flow || !flow->levels || !player || flow->isBonusLevel) return;
  const float lane = player->transform().position().x;
  for (engine::Transform* placed : flow->levels->transform().children()) {
    engine::GameObject& segment = placed->gameObject();
    if (!segment.activeInHierarchy() || placed->childCount() == 0) continue;
    auto* tutorial = placed->child(0).gameObject().getComponent<TutorialManager>();
    if (!tutorial) continue;
    Segment entry = Entry(segment, lane);
    entry.animal = tutorial->_AnimalTutorial;
    segments_.push_back(entry);
  }
  std::sort(segments_.begin(), segments_.end(),
            [](const Segment& a, const Segment& b) { return a.startZ < b.startZ; });
}

Autoplayer::Segment Autoplayer::Entry(const engine::GameObject& segment, float lane) {
  Segment entry;
  entry.startZ = entry.landZ = segment.transform().position().z;
  bool found = false;
  for (engine::Collider* volume : segment.getComponentsInChildren<engine::Collider>()) {
    const std::optional<SurfaceType> surface = SurfaceFromTag(volume->tag());
    const bool bridge = volume->compareTag("Trunk");
    if (!volume->isTrigger() || !(surface || bridge)) continue;
    const engine::Bounds box = volume->bounds();
    if (lane < box.min.x || lane > box.max.x) continue;
    if (!found || box.min.z < entry.startZ) {
      entry.startZ = box.min.z;
      // A bridge stops any other creature as it steps on: it is tapped before, water or not.
      entry.landZ = bridge ? box.min.z : box.max.z;
      entry.water = surface == SurfaceType::water;
    }
    found = true;
  }
  return entry;
}

bool Autoplayer::Swims(Animals animal) {
  return animal == Animals::Shark || animal == Animals::Duck || animal == Animals::Penguin;
}

void Autoplayer::Race() {
  const engine::Ref<Player> player = Player::Instance();
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (!player || !ui || policy_.kind == AutoplayPolicy::Kind::idle) return;
  const double now = engine_.time().time;
  const engine::Collider* body = Body(*player);
  const float at = player->transform().position().z;
  const std::optional<engine::Bounds> box =
      body ? std::optional<engine::Bounds>(body->bounds()) : std::nullopt;
  const float front = box ? box->max.z : at;
  const float back = box ? box->min.z : at;

  // Back from a revive (a respawn may put the racer before segments already picked for): pick
  // again from where it stands.
  if (player->isDead) {
    revived_ = true;
  } else if (revived_) {
    revived_ = false;
    next_ = 0;
    while (next_ < segments_.size() && segments_[next_].startZ - kLead <= front) ++next_;
    pick_ = Pick{Rescue(front), now};
  }
  const bool due = [&] {
    if (next_ >= segments_.size()) return false;
    const Segment& coming = segments_[next_];
    const bool leavingWater = next_ > 0 && segments_[next_ - 1].water && !Swims(coming.animal);
    return leavingWater && coming.landZ > coming.startZ ? back >= coming.landZ - kLead
                                                        : front >= coming.startZ - kLead;
  }();
  if (!pick_ && due) {
    const double delay = policy_.kind == AutoplayPolicy::Kind::late ? policy_.lateSeconds : 0;
    pick_ = Pick{Choose(segments_[next_].animal), now + delay};
    ++next_;
  }
  const float progress = at + player->transform().position().y;  // a climb is progress too
  if (std::abs(progress - progress_) > kProgress || player->isDead || player->isRaceComplete) {
    progress_ = progress;
    progressAt_ = now;
  } else if (!pick_ && now - progressAt_ >= kStall) {
    progressAt_ = now;
    pick_ = Pick{Rescue(front), now};
  }
  if (!pick_ || now < pick_->due) return;
  const auto index = static_cast<size_t>(pick_->animal);
  if (player->activeCreatureIndex == static_cast<int>(index) || index >= ui->animalButtons.size()) {
    pick_.reset();
    return;
  }
  if (engine::ui::Button* button = Shown(ui->animalButtons[index].get())) {
    Tap(*button);
    pick_.reset();
  }
}

const engine::Collider* Autoplayer::Body(const Player& player) {
  const uint64_t version = engine_.hierarchyVersion();
  if (&player != bodyOf_ || version != bodyVersion_ || (bodyFound_ && !body_)) {
    engine::Collider* found = player.getComponent<engine::Collider>();
    bodyOf_ = &player;
    body_ = engine::Ref<engine::Collider>(found);
    bodyFound_ = found != nullptr;
    bodyVersion_ = version;
  }
  return body_.get();
}

Animals Autoplayer::Rescue(float front) const {
  Animals built = Animals::Leopard;
  for (const Segment& segment : segments_)
    if (segment.startZ - kLead <= front) built = segment.animal;
  const engine::Ref<Player> player = Player::Instance();
  if (!player || player->activeCreatureIndex != static_cast<int>(built)) return built;
  const engine::Ref<UIManager> ui = UIManager::Instance();
  for (size_t i = 0; ui && i < ui->animalButtons.size(); ++i)
    if (static_cast<Animals>(i) != built && Shown(ui->animalButtons[i].get()))
      return static_cast<Animals>(i);
  return built;
}

Animals Autoplayer::Choose(Animals built) {
  if (policy_.kind != AutoplayPolicy::Kind::random || random_.value() >= policy_.wrongChance)
    return built;
  const engine::Ref<UIManager> ui = UIManager::Instance();
  std::vector<Animals> wrong;
  for (size_t i = 0; ui && i < ui->animalButtons.size(); ++i) {
    const auto animal = static_cast<Animals>(i);
    const auto& button = ui->animalButtons[i];
    if (animal != built && button && button->gameObject().activeInHierarchy())
      wrong.push_back(animal);
  }
  if (wrong.empty()) return built;
  return wrong[static_cast<size_t>(random_.range(0, static_cast<int>(wrong.size())))];
}

const Autoplayer::Controls* Autoplayer::Find(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : &found->second;
}

engine::ui::Button* Autoplayer::Shown(const Controls* controls) const {
  if (!controls) return nullptr;
  for (const auto& control : *controls)
    if (engine::ui::Button* button = Shown(control.get())) return button;
  return nullptr;
}

engine::ui::Button* Autoplayer::Shown(engine::ui::Button* button) const {
  return shownButton(engine_, button);
}

void Autoplayer::Tap(engine::ui::Button& button) {
  const glm::vec2 pixel = buttonCentre(button);
  auto& input = engine_.system<engine::Input>();
  input.pointerDown(kFinger, pixel);
  input.pointerUp(kFinger, pixel);
}
