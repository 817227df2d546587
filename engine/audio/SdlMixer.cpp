#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int deviceRate = 44100;
constexpr int deviceChannels = 2;
constexpr int deviceBufferFrames = 1024;

void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// A 16-bit PCM WAV file of the clip, with the given sample rate in its header.
std::vector<std::uint8_t> wavData(const AudioClip& clip, int sampleRate) {
  const std::vector<std::int16_t> pcm = clip.pcm16();
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  const auto channels = static_cast<std::uint32_t>(clip.channels());
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  putLe(out, 36 + dataBytes, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, channels, 2);
  putLe(out, static_cast<std::uint32_t>(sampleRate), 4);
  putLe(out, static_cast<std::uint32_t>(sampleRate) * channels * 2, 4);
  putLe(out, channels * 2, 2);
  putLe(out, 16, 2);
  putTag(out, "data");
  putLe(out, dataBytes, 4);
  for (std::int16_t s : pcm) putLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace

std::shared_ptr<SdlMixer> SdlMixer::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("Audio: no sound device (") + SDL_GetError() + ")");
    return nullptr;
  }
  if (Mix_OpenAudio(deviceRate, MIX_DEFAULT_FORMAT, deviceChannels, deviceBufferFrames) != 0) {
    Log::info(std::string("Audio: the sound device does not open (") + Mix_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(0);
  return std::shared_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::~SdlMixer() {
  Mix_HaltChannel(-1);
  for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::isVoice(VoiceId voice) const {
  return voice >= 0 && static_cast<std::size_t>(voice) < channelsInUse_.size() &&
         channelsInUse_[static_cast<std::size_t>(voice)];
}

AudioMixer::VoiceId SdlMixer::addVoice() {
  auto freeChannel = std::find(channelsInUse_.begin(), channelsInUse_.end(), false);
  if (freeChannel != channelsInUse_.end()) {
    *freeChannel = true;
    return static_cast<VoiceId>(freeChannel - channelsInUse_.begin());
  }
  channelsInUse_.push_back(true);
  Mix_AllocateChannels(static_cast<int>(channelsInUse_.size()));
  return static_cast<VoiceId>(channelsInUse_.size() - 1);
}

void SdlMixer::removeVoice(VoiceId voice) {
  if (!isVoice(voice)) return;
  stop(voice);
  channelsInUse_[static_cast<std::size_t>(voice)] = false;
}

void SdlMixer::play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                    const Playback& playback) {
  if (!isVoice(voice)) return;
  Mix_HaltChannel(voice);
  waiting_.erase(voice);
  if (!clip || clip->frames() == 0) return;
  Start request{std::move(clip), playback};
  if (paused_ || !request.clip->isMade()) {
    maker_.request(request.clip);
    waiting_[voice] = std::move(request);
  } else {
    start(voice, request);
  }
}

void SdlMixer::start(VoiceId voice, const Start& request) {
  const int rate = std::max(
      1, static_cast<int>(std::lround(request.clip->sampleRate() * request.playback.pitch)));
  Mix_Chunk* chunk = chunkFor(request.clip, rate);
  if (!chunk) return;
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(request.playback.volume, 0.0f, 1.0f) *
                                                 MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(voice, chunk, request.playback.loop ? -1 : 0) < 0) {
    Log::warning(std::string("Audio: \"") + request.clip->name() + "\" does not play (" +
                 Mix_GetError() + ")");
  }
}

Mix_Chunk* SdlMixer::chunkFor(const std::shared_ptr<const AudioClip>& clip, int sampleRate) {
  const auto key = std::make_pair(clip.get(), sampleRate);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
  const std::vector<std::uint8_t> wav = wavData(*clip, sampleRate);
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    Log::warning(std::string("Audio: \"") + clip->name() + "\" cannot be converted (" +
                 Mix_GetError() + ")");
    return nullptr;
  }
  chunks_[key] = CachedChunk{clip, chunk};
  return chunk;
}

void SdlMixer::stop(VoiceId voice) {
  if (!isVoice(voice)) return;
  waiting_.erase(voice);
  Mix_HaltChannel(voice);
}

void SdlMixer::setVolume(VoiceId voice, float volume) {
  if (!isVoice(voice)) return;
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.playback.volume = volume;
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixer::isPlaying(VoiceId voice) const {
  if (!isVoice(voice)) return false;
  return waiting_.contains(voice) || Mix_Playing(voice) != 0;
}

void SdlMixer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  Mix_Resume(-1);
  advance(0);
}

void SdlMixer::advance(double) {
  if (paused_) return;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!it->second.clip->isMade()) {
      ++it;
      continue;
    }
    start(it->first, it->second);
    it = waiting_.erase(it);
  }
}

}  // namespace engine
