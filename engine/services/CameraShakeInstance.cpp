/*
 * Computes one shake's offset per frame as smooth noise scaled by magnitude and a fade level from
 * 0 to 1. The fade level and the sustain flag together give the state: the start methods set them,
 * and advance() moves them on, so it should be called once per frame.
 */
#include "engine/services/CameraShakeInstance.h"

#include <algorithm>

#include <glm/gtc/noise.hpp>

namespace engine {
namespace {

// A spread of well-separated noise coordinates per seed.
float scatter(std::uint32_t seed, std::uint32_t salt) {
  // Unsigned arithmetic wraps by definition, so a seed and salt give the same result on each run,
  // from 0.37 up to about 1000.36.
  std::uint32_t h = seed * 0x9E3779B1u ^ salt * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h % 100000u) / 100.0f + 0.37f;
}

}  // namespace

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, std::uint32_t seed)
    : magnitude(magnitude),
      roughness(roughness),
      noiseOffset_(scatter(seed, 1), scatter(seed, 2), scatter(seed, 3)) {}

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeIn,
                                         float fadeOut, std::uint32_t seed)
    : CameraShakeInstance(magnitude, roughness, seed) {
  fadeOutDuration_ = std::max(fadeOut, 0.0f);
  fadeInDuration_ = std::max(fadeIn, 0.0f);
  if (fadeInDuration_ > 0) {
    sustain_ = true;
    fade_ = 0;
  }
}

CameraShakeInstance CameraShakeInstance::sustained(float magnitude, float roughness, float fadeIn,
                                                   std::uint32_t seed) {
  CameraShakeInstance shake(magnitude, roughness, seed);
  // Needed because startFadeIn() keeps the current level; from 0 the shake rises from stillness.
  shake.fade_ = 0;
  shake.startFadeIn(fadeIn);
  return shake;
}

// Fades from the current level at a rate of 1 / seconds: from 0.5 with 2 seconds, it ends after 1
// second. Zero seconds ends the shake at once.
void CameraShakeInstance::startFadeOut(float seconds) {
  fadeOutDuration_ = std::max(seconds, 0.0f);
  fadeInDuration_ = 0;
  sustain_ = false;
  if (fadeOutDuration_ == 0) fade_ = 0;
}

void CameraShakeInstance::startFadeIn(float seconds) {
  fadeInDuration_ = std::max(seconds, 0.0f);
  fadeOutDuration_ = 0;
  sustain_ = true;
  // A shake caught at 0.4 while fading out rises again from 0.4, without a jump.
  fade_ = fadeInDuration_ == 0 ? 1.0f : std::min(fade_, 1.0f);
}

CameraShakeInstance::State CameraShakeInstance::state() const {
  if (sustain_) return fade_ < 1 ? State::fadingIn : State::sustained;
  return fade_ > 0 ? State::fadingOut : State::inactive;
}

glm::vec3 CameraShakeInstance::advance(float dt) {
  const glm::vec3 noise(glm::perlin(glm::vec2(noiseOffset_.x + tick_, noiseOffset_.y)),
                        glm::perlin(glm::vec2(noiseOffset_.y, noiseOffset_.z + tick_)),
                        glm::perlin(glm::vec2(noiseOffset_.z + tick_, noiseOffset_.x + tick_)));
  // With a fade-in of 1 second and steps of 0.25, the level reaches 1 on the fourth call. The
  // fifth clears the sustain flag and takes the first fade-out step as well. A shake with no
  // fade-out duration holds at 1.
  if (sustain_ && fadeInDuration_ > 0) {
    if (fade_ < 1) {
      fade_ = std::min(1.0f, fade_ + dt / fadeInDuration_);
    } else if (fadeOutDuration_ > 0) {
      sustain_ = false;
    }
  }
  if (!sustain_) fade_ = fadeOutDuration_ > 0 ? std::max(0.0f, fade_ - dt / fadeOutDuration_) : 0;
  // The noise runs at full speed while sustained and slows down with the level as the shake fades
  // out.
  tick_ += dt * roughness * (sustain_ ? 1 : fade_);
  // Uses the level after this step, so the call that ends a shake returns zero. Noise 0.5,
  // magnitude 4 and level 0.5 give 0.5.
  return noise * 0.5f * magnitude * fade_;
}

}  // namespace engine
