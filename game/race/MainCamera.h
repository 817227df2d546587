// The chase camera rig: it keeps a fixed offset behind and above the player racer, follows its
// sideways moves only in part, and swings round to face the racer at the finish line. The camera
// itself is the rig's first child. There is one per race scene.
// The camera never loses the racer: it keeps the racer in sight (scenery in the way fades out),
// and over a gap it stays at the height of the track's edge, backing off as the racer drops, so a
// racer that falls into the pit is seen falling rather than followed down into it.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

class MainCamera : public engine::Component {
 public:
  static inline engine::Ref<MainCamera> instance;
  static engine::Ref<MainCamera> Instance();

  glm::vec3 offset{0};                 // the rig's place relative to the player racer
  std::vector<glm::vec4> levelSkybox;  // background colours; entry 0 for bonus courses
  float smoothSpeed = 0;               // the share of the sideways follow held back, 0..1

  // The finish move: to the front of the finish line, looking back at the racer.
  void OnAnimateCamera();

  void start() override;
  void lateUpdate() override;

 private:
  float trackEdge_ = 0;  // the player's height when it last ran on a surface other than a gap
};
