// A coin on the track: the player collects it by running through it, and it flies to the HUD's
// coin counter worth 25 coins.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

class Gold : public engine::Component {
 public:
  engine::Ref<engine::GameObject> uiGold;  // the HUD coin icon the flying coin heads for
  engine::Template goldTemplate;           // the flying coin picture
  glm::vec2 pos{0};                        // where the flying coin starts on the screen
  std::vector<std::string> audioName;      // one is played at random on pickup
  engine::Ref<engine::MeshRenderer> ms;    // the coin's own mesh
  bool isCollected = false;
  int totalGoldCollected = 0;

  void start() override;
  // The pickup.
  void onTriggerEnter(engine::Collider& other) override;
};
