/*
 * Picks the mixer: silent on request or for the dummy driver, otherwise the sound device, with the
 * silent one as fallback. Each path returns a mixer, so a failed device costs the sound and not
 * the run.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include "engine/audio/SdlMixer.h"
#include "engine/audio/SilentMixer.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::create(bool silent) {
  if (silent) {
    Log::info("Audio: silent mixer");
    return std::make_shared<SilentMixer>();
  }
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  if (driver && SDL_strcasecmp(driver, "dummy") == 0) {
    Log::info("Audio: SDL_AUDIODRIVER is dummy, using the silent mixer");
    return std::make_shared<SilentMixer>();
  }
  if (auto device = SdlMixer::open()) {
    Log::info("Audio: sound device open");
    return device;
  }
  Log::info("Audio: using the silent mixer");
  return std::make_shared<SilentMixer>();
}

}  // namespace engine
