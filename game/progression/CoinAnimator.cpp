/*
 * Spawns coin images on a canvas, flies them to a destination and shakes that destination as each
 * one lands. OnAwake prepares the generated coin and the spawn area; AnimateCoins then starts one
 * of three routines that differ in where coins appear and when they leave. All three go through
 * SpawnCoin and Fly, and each landing ends in ShakeDestination, which shares one shake state
 * between coins.
 */
#include "game/progression/CoinAnimator.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiObjects.h"

namespace KALDOR {
namespace {

// The crowd gathers for this long after its last coin appears, then flies.
constexpr float kCrowdGather = 1;

}  // namespace

// The generated coin must exist before FindCanvasArea, which may measure it. A missing template or
// custom area disables the component, and AnimateCoins then does nothing.
void CoinAnimator::OnAwake() {
  if (!_useTemplate) CreateImageTemplate();
  if (_useTemplate && !_coinImageTemplate) {
    engine::Log::error("Coin image template is empty.");
    setEnabled(false);
    return;
  }
  if (_useCustomArea && !_customArea) {
    engine::Log::error("You want to use custom area but the area field is empty.");
    setEnabled(false);
    return;
  }
  FindCanvasArea();
}

// This hidden coin serves for measuring; SpawnCoin builds a new one for every coin shown.
void CoinAnimator::CreateImageTemplate() {
  if (!_coinSprite) engine::Log::error("Coin Sprite is empty.");
  engine::GameObject& coin = BuildCoin(_canvas ? &_canvas->transform() : nullptr);
  coin.setName("CoinImage");
  coin.setActive(false);
  _coinImage = coin;
}

// An assigned canvas must carry the scaler itself. Only when none is assigned are this object and
// then the whole scene searched. If nothing is found, Width and Height keep their earlier values.
void CoinAnimator::FindCanvasArea() {
  engine::ui::CanvasScaler* scaler = _canvas ? _canvas->getComponent<engine::ui::CanvasScaler>()
                                             : getComponent<engine::ui::CanvasScaler>();
  if (!scaler && !_canvas) scaler = engine().findObjectOfType<engine::ui::CanvasScaler>();
  if (!scaler) {
    engine::Log::error("Please drag the main canvas of the scene to _canvas.");
    return;
  }
  _canvas = scaler->gameObject();
  const glm::vec2 area = _useCustomArea ? _customArea->rect().size : scaler->referenceResolution();
  Width = area.x;
  Height = area.y;
  if (!_shouldBeInsideTheArea) return;
  const auto* generated =
      _coinImage ? _coinImage->getComponent<engine::ui::RectTransform>() : nullptr;
  // With a template there is no generated coin to measure, so _size is used.
  const glm::vec2 coin = _useDefaultSize && generated ? generated->rect().size : _size;
  Width -= coin.x / 2;
  Height -= coin.y / 2;
}

// Centred on zero: a Width of 800 gives offsets from -400 to 400.
float CoinAnimator::RandomX() {
  return engine().random().range(-Width / 2, Width / 2);
}

float CoinAnimator::RandomY() {
  return engine().random().range(-Height / 2, Height / 2);
}

void CoinAnimator::AnimateCoins() {
  if (!isActiveAndEnabled()) return;
  switch (_coinSimulationType) {
    case CoinSimulationType::Linear:
      startRoutine(Queue());
      return;
    case CoinSimulationType::Crowd:
      startRoutine(Crowd());
      return;
    case CoinSimulationType::Both:
      startRoutine(Mix());
      return;
  }
}

// Coins leave one at a time, _delay apart, from the origin if there is one.
engine::Routine CoinAnimator::Queue() {
  for (int i = 0; i < _amount; ++i) {
    engine::GameObject& coin = SpawnCoin();
    if (_origin) coin.transform().setPosition(_origin->transform().position());
    Fly(coin);
    co_await engine::WaitForSeconds{_delay};
  }
}

// Coins collect at random spots and leave together. With 10 coins and a delay of 0.1 they depart
// after about 10 * 0.1 + 1 = 2 seconds.
engine::Routine CoinAnimator::Crowd() {
  Coins coins;
  for (int i = 0; i < _amount; ++i) {
    engine::GameObject& coin = SpawnCoin();
    PlaceAtRandom(coin);
    coins.emplace_back(coin);
    co_await engine::WaitForSeconds{_delay};
  }
  co_await engine::WaitForSeconds{kCrowdGather};
  // A coin may have been destroyed during the waits, so each reference is tested.
  for (const engine::Ref<engine::GameObject>& coin : coins)
    if (coin) Fly(*coin);
}

// Every coin rests at its random spot for _delay before flying, while the loop goes on to spawn
// the next.
engine::Routine CoinAnimator::Mix() {
  for (int i = 0; i < _amount; ++i) {
    engine::GameObject& coin = SpawnCoin();
    PlaceAtRandom(coin);
    Fly(coin, _delay);
    co_await engine::WaitForSeconds{_delay};
  }
}

engine::GameObject& CoinAnimator::BuildCoin(engine::Transform* parent) const {
  engine::GameObject& coin = engine::ui::createUiObject(engine(), "Coin", parent);
  auto& image = coin.addComponent<engine::ui::Image>();
  image.setSprite(_coinSprite);
  image.setPreserveAspect(true);
  // Keeps flying coins from catching taps meant for the buttons beneath them.
  image.setRaycastTarget(false);
  auto* rect = coin.getComponent<engine::ui::RectTransform>();
  rect->setSizeDelta(_useDefaultSize && _coinSprite ? glm::vec2(_coinSprite->size) : _size);
  rect->setAnchoredPosition({0, 0});
  return coin;
}

engine::GameObject& CoinAnimator::SpawnCoin() {
  engine::Transform* parent = _useCustomArea && _customArea ? &_customArea->transform()
                              : _canvas                     ? &_canvas->transform()
                                                            : nullptr;
  engine::GameObject& coin =
      _useTemplate ? _coinImageTemplate.instantiate(engine(), parent) : BuildCoin(parent);
  coin.setActive(true);
  return coin;
}

void CoinAnimator::PlaceAtRandom(engine::GameObject& coin) {
  if (auto* rect = coin.getComponent<engine::ui::RectTransform>())
    rect->setAnchoredPosition({RandomX(), RandomY()});
}

// The target position is read once, at launch, so a destination that moves later is not followed.
// Without a destination the coin stays where it is.
void CoinAnimator::Fly(engine::GameObject& coin, float delay) {
  if (!_destination) return;
  engine::tween::move(coin, _destination->transform().position(), _timeToReachDestination)
      .setDelay(delay)
      .setIgnoreTimeScale(_ignoreTimeScale)
      .setOnComplete([self = engine::Ref<CoinAnimator>(this), landed = engine::Ref(coin)] {
        // Either object can vanish during the flight, so both are held as references and checked
        // on landing.
        if (self) self->ShakeDestination(landed.get());
      });
}

void CoinAnimator::ShakeDestination(engine::GameObject* coin) {
  if (coin) engine().destroy(*coin);
  if (!_destination) return;
  engine::GameObject& target = *_destination;
  // A coin landing mid-shake cancels that shake and restores the rest scale. Reading the scale at
  // that moment would store a distorted size as the rest size, and the destination would drift
  // with every landing.
  if (shaking_) {
    engine::tween::cancel(target, shake_);
    target.transform().setLocalScale(restScale_);
  } else {
    restScale_ = target.transform().localScale();
  }
  shaking_ = true;
  // Lasts _delay / _amount, so 0.5 seconds and 10 coins give 0.05. The id lets the next landing
  // cancel just this tween.
  shake_ = engine::tween::shakeScale(target, _shakeAmount, _delay / _amount)
               .setOnComplete([self = engine::Ref<CoinAnimator>(this)] {
                 if (self) self->shaking_ = false;
               })
               .id();
}

}  // namespace KALDOR
