/*
 * Records each played preset with a time from a replaceable clock and turns it into a gamepad
 * rumble through SDL. play() tests the switch first, so nothing is recorded or rumbled while it is
 * off. The record is made before the gamepad is looked for and so does not depend on one.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Engine.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

struct Rumble {
  std::uint16_t low;
  std::uint16_t high;
  std::uint32_t milliseconds;
};

// Motor strengths run from 0 to 0xFFFF, so 0x8000 is about half. Selection leaves the
// low-frequency motor still for a short, light tick.
Rumble rumbleOf(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::selection:
      return {0, 0x3000, 20};
    case HapticPreset::success:
      return {0x4000, 0x8000, 120};
    case HapticPreset::failure:
      return {0xA000, 0x4000, 300};
    case HapticPreset::mediumImpact:
      return {0x8000, 0x8000, 40};
  }
  return {0, 0, 0};
}

// Rumbles the first game controller that the input layer has opened; none open, none rumbles.
void rumbleGamepad(HapticPreset preset) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The loop counts device indices, while SDL finds opened controllers by instance id; it
    // returns null for one that is not open.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (!pad) continue;
    const Rumble rumble = rumbleOf(preset);
    SDL_GameControllerRumble(pad, rumble.low, rumble.high, rumble.milliseconds);
    return;
  }
}

}  // namespace

Haptics::Haptics(Engine& engine) : Haptics([&engine] { return engine.time().unscaledTime; }) {}

Haptics::Haptics(std::function<double()> clock) : clock_(std::move(clock)) {
  if (!clock_) {
    // A steady clock keeps the times from jumping when the system time is changed.
    clock_ = [start = std::chrono::steady_clock::now()] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
}

void Haptics::play(HapticPreset preset) {
  if (!enabled_) return;
  played_.add({preset, clock_()});
  rumbleGamepad(preset);
}

}  // namespace engine
