// One running camera shake: smooth noise of a magnitude (how far) and a roughness (how fast),
// faded in and out. A one-off shake fades in, then straight out; a sustained shake fades in and
// holds until it is told to fade out.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class CameraShakeInstance {
 public:
  enum class State { fadingIn, sustained, fadingOut, inactive };

  // A one-off shake.
  CameraShakeInstance(float magnitude, float roughness, float fadeIn, float fadeOut,
                      std::uint32_t seed);
  // A sustained shake, fading in over `fadeIn` seconds.
  static CameraShakeInstance sustained(float magnitude, float roughness, float fadeIn,
                                       std::uint32_t seed);

  float magnitude = 0;
  float roughness = 0;
  // How much of the shake moves the camera (units per magnitude) and turns it (degrees per
  // magnitude), per axis.
  glm::vec3 positionInfluence{0.15f};
  glm::vec3 rotationInfluence{1};
  // Removed from the running shakes once it has faded out.
  bool deleteOnInactive = true;

  void startFadeOut(float seconds);
  void startFadeIn(float seconds);
  State state() const;
  // 0 (silent) to 1 (full strength).
  float fade() const { return fade_; }

  // Moves the shake on by dt seconds and returns its noise, about -0.5..0.5 per axis times the
  // magnitude and the fade.
  glm::vec3 advance(float dt);

 private:
  CameraShakeInstance(float magnitude, float roughness, std::uint32_t seed);

  bool sustain_ = false;
  float fade_ = 1;
  float fadeInDuration_ = 0;
  float fadeOutDuration_ = 0;
  float tick_ = 0;
  glm::vec3 noiseOffset_{0};
};

}  // namespace engine
