// The racer the person controls: it runs down its lane by itself and changes creature on the
// animal buttons; on bonus courses it also steers with the touch pad. There is one per race scene.
#pragma once

#include <array>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/Character.h"

class Player : public Character {
 public:
  static inline engine::Ref<Player> instance;
  static engine::Ref<Player> Instance();
  // The instance or nullptr, for per-frame reads on the spot that keep nothing.
  static Player* Current();

  bool isClimbing = false;
  bool isCollisionExit = false;
  std::array<float, kAnimalCount> pos{};  // marker height above each creature
  float snakeHeight = 0;
  int deadCounter = 0;  // falls during this race
  engine::Ref<engine::ui::Image> handImage;
  engine::Ref<engine::ui::Text> huntingText;
  float distY = 0;  // the bird climbs fast up to this height on air
  bool isFalling = false;
  float sensitivity = 0;
  float h = 0;
  bool isTriggerBonusLine = false;
  bool isDiveShark = false;
  // The dust at the feet of a creature that is wrong for the stretch it is on.
  engine::Ref<engine::ParticleSystem> wrongCreaturePuff;

  void Move() override;
  void OnShakeCamera(bool stopShake, bool invokeShake);
  // Sideways steering on a bonus course.
  void TouchpadHandler();
  // The end of the shark's dive.
  engine::Routine LandShark();
  // Hides the pointing hand and the hint text.
  void HideHints();
  // The cue that the active creature is wrong where it is: part (a surface trigger, a branch, a
  // wall) slows or blocks it and belongs to a segment built for another creature. A puff at its
  // feet and its button briefly marked, no sound; it changes nothing in the race. Repeats within
  // a second for the same creature show nothing new.
  void ShowWrongCreature(const engine::GameObject& part);

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  // The climbing rules apply while the racer touches a wall or the ground.
  void onCollisionStay(const engine::Collision& collision) override;

 private:
  void CrossBonusFinishLine();
  // Off a climbing wall: gravity back, the monkey upright.
  void LeaveWall();

  float wrongCreatureCueAt_ = -1;  // game time of the last cue
  Animals wrongCreatureCued_ = Animals::Leopard;
};
