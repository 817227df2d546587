// The framework's coin shower: on request it spawns coin pictures on the screen canvas and flies
// them to a destination (the coin counter), shaking the destination's scale as each coin lands.
//
//   animator._destination = counterIcon;   // set by the scene before its set-up runs
//   animator.AnimateCoins();               // one shower; several may run at once
//
// Three patterns: a queue from _origin (Linear), a crowd that gathers at random places and then
// flies together (Crowd, the default), and a mix where each coin flies a moment after it appears
// (Both). Every flight aims at the place the destination has when that flight is asked for.
// Set-up problems are logged; a missing template or area switches the animator off, and a
// switched-off animator ignores requests. Scene transforms are held as their objects.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/Singleton.h"

namespace KALDOR {

enum class CoinSimulationType : int { Linear = 0, Crowd = 1, Both = 2 };

class CoinAnimator : public Singleton<CoinAnimator> {
 public:
  // The coin to copy when _useTemplate is set.
  engine::Template _coinImageTemplate;
  // The canvas that hosts the coins; found at set-up when the scene gives none.
  engine::Ref<engine::GameObject> _canvas;
  engine::Ref<engine::GameObject> _destination;
  // Where queued coins start.
  engine::Ref<engine::GameObject> _origin;
  // The area of random spawn places when _useCustomArea is set; coins are parented to it.
  engine::Ref<engine::ui::RectTransform> _customArea;
  // The picture of the generated coin.
  const engine::ui::Sprite* _coinSprite = nullptr;
  CoinSimulationType _coinSimulationType = CoinSimulationType::Crowd;
  bool _useCustomArea = false;
  bool _useTemplate = false;
  // The generated coin takes its sprite's own size instead of _size.
  bool _useDefaultSize = false;
  // Keeps whole coins inside the area: the area shrinks by half a coin.
  bool _shouldBeInsideTheArea = false;
  glm::vec2 _size{0, 0};
  glm::vec3 _shakeAmount{0.125f, 0.125f, 0};
  int _amount = 10;
  // Seconds between two spawns (and, in the mix, before each flight).
  float _delay = 0.2f;
  float _timeToReachDestination = 0.2f;
  // Flights run in real time, unaffected by the game's time scale.
  bool _ignoreTimeScale = false;
  float Width = 0;
  float Height = 0;
  // The generated coin, hidden; copies are built like it.
  engine::Ref<engine::GameObject> _coinImage;

  // Starts one shower in the configured pattern and returns at once.
  void AnimateCoins();

  float GetWidth() const { return Width; }
  float GetHeight() const { return Height; }
  // Uniform in [-Width / 2, Width / 2] and [-Height / 2, Height / 2].
  float RandomX();
  float RandomY();
  // How long one shower takes, and how long its coins take to appear.
  float Delay() const { return _timeToReachDestination + _delay * _amount + 1; }
  float SpawnTimeDelay() const { return _delay * _amount; }

  // A coin has landed: it goes, and the destination shakes.
  void ShakeDestination(engine::GameObject* coin);

  void CreateImageTemplate();
  void FindCanvasArea();

 protected:
  void OnAwake() override;

 private:
  using Coins = std::vector<engine::Ref<engine::GameObject>>;

  engine::Routine Queue();
  engine::Routine Crowd();
  engine::Routine Mix();

  engine::GameObject& BuildCoin(engine::Transform* parent) const;
  engine::GameObject& SpawnCoin();
  void PlaceAtRandom(engine::GameObject& coin);
  void Fly(engine::GameObject& coin, float delay = 0);

  // Landings come quicker than a shake lasts: each new shake starts from the destination's rest
  // scale, so overlapping shakes never leave it bigger or smaller than it was.
  engine::TweenId shake_ = 0;
  bool shaking_ = false;
  glm::vec3 restScale_{1};
};

}  // namespace KALDOR
