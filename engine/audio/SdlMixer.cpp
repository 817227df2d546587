/*
 * Plays clips through SDL_mixer, called by way of a table of its functions that is filled once. A
 * voice id is the number of its mixer channel. `play` either starts the channel at once or parks
 * the request in `waiting_`, from where `advance` starts it when the clip is made and the pause is
 * over. `start` gets its sound from `chunkFor`, which converts a clip through `wavData` and caches
 * the result.
 */
#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int deviceRate = 44100;
constexpr int deviceChannels = 2;
constexpr int deviceBufferFrames = 1024;

// SDL_mixer is opened with the sound device, not at start-up: linked in, it would bring some
// twenty more shared libraries (codecs, sound servers) that every headless run loads for nothing.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) openAudio;
  decltype(&::Mix_CloseAudio) closeAudio;
  decltype(&::Mix_AllocateChannels) allocateChannels;
  decltype(&::Mix_HaltChannel) haltChannel;
  decltype(&::Mix_FreeChunk) freeChunk;
  decltype(&::Mix_LoadWAV_RW) loadWav;
  decltype(&::Mix_Volume) volume;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed;
  decltype(&::Mix_Playing) playing;
  decltype(&::Mix_Pause) pause;
  decltype(&::Mix_Resume) resume;
};

#ifdef __EMSCRIPTEN__
// A page has no shared libraries to open: the browser build links SDL_mixer in.
const MixerLibrary* loadMixer() {
  static const MixerLibrary mixer{&::Mix_OpenAudio,
                                  &::Mix_CloseAudio,
                                  &::Mix_AllocateChannels,
                                  &::Mix_HaltChannel,
                                  &::Mix_FreeChunk,
                                  &::Mix_LoadWAV_RW,
                                  &::Mix_Volume,
                                  &::Mix_PlayChannelTimed,
                                  &::Mix_Playing,
                                  &::Mix_Pause,
                                  &::Mix_Resume};
  return &mixer;
}
#else
// The library's functions, or nullptr (with the reason in the log) when it cannot be opened.
const MixerLibrary* loadMixer() {
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Log::info(std::string("Audio: SDL_mixer does not open (") + dlerror() + ")");
    return nullptr;
  }
  static MixerLibrary mixer;
  // A missing function does not end the search, so the log names each one that is absent; a table
  // with a gap is then refused as a whole.
  bool complete = true;
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)> >(dlsym(library, name));
    if (!function) {
      Log::info(std::string("Audio: SDL_mixer has no ") + name);
      complete = false;
    }
  };
  find(mixer.openAudio, "Mix_OpenAudio");
  find(mixer.closeAudio, "Mix_CloseAudio");
  find(mixer.allocateChannels, "Mix_AllocateChannels");
  find(mixer.haltChannel, "Mix_HaltChannel");
  find(mixer.freeChunk, "Mix_FreeChunk");
  find(mixer.loadWav, "Mix_LoadWAV_RW");
  find(mixer.volume, "Mix_Volume");
  find(mixer.playChannelTimed, "Mix_PlayChannelTimed");
  find(mixer.playing, "Mix_Playing");
  find(mixer.pause, "Mix_Pause");
  find(mixer.resume, "Mix_Resume");
  return complete ? &mixer : nullptr;
}
#endif

const MixerLibrary* mixerLibrary() {
  // Runs `loadMixer` once even when it fails: the nullptr is kept, and a later `open` does not try
  // again.
  static const MixerLibrary* const mixer = loadMixer();
  return mixer;
}

// Only called once `open` found the library.
const MixerLibrary& mix() {
  return *mixerLibrary();
}

// Appends the low `bytes` bytes of `value`, lowest first, whatever the byte order of the machine:
// 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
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
  // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8, plus
  // the data: 1000 stereo frames are 4000 data bytes and give 4036.
  putLe(out, 36 + dataBytes, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  // A 16-byte format block: PCM (1), channels, sample rate, bytes per second, bytes per frame,
  // bits per sample. Stereo at 44100 Hz gives 176400 bytes per second and 4 per frame.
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
  if (!mixerLibrary()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (mix().openAudio(deviceRate, MIX_DEFAULT_FORMAT, deviceChannels, deviceBufferFrames) != 0) {
    Log::info(std::string("Audio: the sound device does not open (") + SDL_GetError() + ")");
    // SDL's audio stays up without a device: taking it down waits for its device-watching thread,
    // about a tenth of a second before the first frame on a machine with no sound.
    return nullptr;
  }
  // SDL_mixer opens with 8 channels; starting from none keeps its count equal to the size of
  // `channelsInUse_`.
  mix().allocateChannels(0);
  return std::shared_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::~SdlMixer() {
  // Order matters: channels stop before their chunks are freed, and the chunks go while the mixer
  // is still open.
  mix().haltChannel(-1);
  for (auto& [key, cached] : chunks_) mix().freeChunk(cached.chunk);
  mix().closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::isVoice(VoiceId voice) const {
  return voice >= 0 && static_cast<std::size_t>(voice) < channelsInUse_.size() &&
         channelsInUse_[static_cast<std::size_t>(voice)];
}

AudioMixer::VoiceId SdlMixer::addVoice() {
  // Takes the lowest free channel first, so the mixer grows only when all channels are held. An id
  // can therefore come back for a new voice after `removeVoice`.
  auto freeChannel = std::find(channelsInUse_.begin(), channelsInUse_.end(), false);
  if (freeChannel != channelsInUse_.end()) {
    *freeChannel = true;
    return static_cast<VoiceId>(freeChannel - channelsInUse_.begin());
  }
  channelsInUse_.push_back(true);
  mix().allocateChannels(static_cast<int>(channelsInUse_.size()));
  return static_cast<VoiceId>(channelsInUse_.size() - 1);
}

void SdlMixer::removeVoice(VoiceId voice) {
  if (!isVoice(voice)) return;
  // Must come before the flag is cleared, as `stop` ignores a voice that is not in use.
  stop(voice);
  channelsInUse_[static_cast<std::size_t>(voice)] = false;
}

void SdlMixer::play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                    const Playback& playback) {
  if (!isVoice(voice)) return;
  mix().haltChannel(voice);
  // The old sound and a parked start are dropped before the clip is looked at, so playing no clip,
  // or an empty one, leaves the voice silent.
  waiting_.erase(voice);
  if (!clip || clip->frames() == 0) return;
  Start request{std::move(clip), playback};
  // A pause of all channels holds only those playing at that moment, so a sound started during it
  // would be heard; it is parked instead. The maker ignores a clip that is already made.
  if (paused_ || !request.clip->isMade()) {
    maker_.request(request.clip);
    waiting_[voice] = std::move(request);
  } else {
    start(voice, request);
  }
}

void SdlMixer::start(VoiceId voice, const Start& request) {
  // Pitch becomes a false sample rate: a 44100 Hz clip at pitch 1.5 is declared as 66150 Hz, so it
  // lasts two thirds as long and sounds higher. The rate never falls below 1.
  const int rate = std::max(
      1, static_cast<int>(std::lround(request.clip->sampleRate() * request.playback.pitch)));
  Mix_Chunk* chunk = chunkFor(request.clip, rate);
  if (!chunk) return;
  // The volume belongs to the channel and outlasts a sound, so it is set again at each start; 0.5
  // becomes 64 of 128.
  mix().volume(voice, static_cast<int>(std::lround(std::clamp(request.playback.volume, 0.0f, 1.0f) *
                                                   MIX_MAX_VOLUME)));
  // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
  if (mix().playChannelTimed(voice, chunk, request.playback.loop ? -1 : 0, -1) < 0) {
    Log::warning(std::string("Audio: \"") + request.clip->name() + "\" does not play (" +
                 SDL_GetError() + ")");
  }
}

Mix_Chunk* SdlMixer::chunkFor(const std::shared_ptr<const AudioClip>& clip, int sampleRate) {
  const auto key = std::make_pair(clip.get(), sampleRate);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
  const std::vector<std::uint8_t> wav = wavData(*clip, sampleRate);
  // The loader copies and converts the data into a chunk of its own, so `wav` may go when this
  // method returns; the 1 makes it close the stream as well.
  Mix_Chunk* chunk = mix().loadWav(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    Log::warning(std::string("Audio: \"") + clip->name() + "\" cannot be converted (" +
                 SDL_GetError() + ")");
    return nullptr;
  }
  // The key is a bare address, so the entry holds the clip too: were it freed, a new clip at the
  // same address would find the wrong sound.
  chunks_[key] = CachedChunk{clip, chunk};
  return chunk;
}

void SdlMixer::stop(VoiceId voice) {
  if (!isVoice(voice)) return;
  waiting_.erase(voice);
  mix().haltChannel(voice);
}

void SdlMixer::setVolume(VoiceId voice, float volume) {
  if (!isVoice(voice)) return;
  // A parked start carries its own volume, which `start` would otherwise put back over the new
  // one.
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.playback.volume = volume;
  mix().volume(voice,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixer::isPlaying(VoiceId voice) const {
  if (!isVoice(voice)) return false;
  return waiting_.contains(voice) || mix().playing(voice) != 0;
}

void SdlMixer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    mix().pause(-1);
    return;
  }
  mix().resume(-1);
  // Starts what was parked during the pause right away, without waiting for the next frame.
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
    // Goes even when the start failed, so a clip that cannot be converted is not tried again every
    // frame and its voice stops counting as playing.
    it = waiting_.erase(it);
  }
}

}  // namespace engine
