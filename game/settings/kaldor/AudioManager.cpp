/*
 * Gives each table entry a child object with its own audio source on waking, so sounds can
 * overlap; playing and stopping then search the table by name.
 */
#include "game/settings/kaldor/AudioManager.h"

namespace KALDOR {

void AudioManager::OnAwake() {
  for (Sound& s : _sounds) {
    auto& holder = engine().createObject(s._clip ? s._clip->name() : s._name, &transform());
    auto& source = holder.addComponent<engine::AudioSource>();
    source.setClip(s._clip);
    source.setVolume(s._volume);
    source.setPitch(s._pitch);
    s._source = source;
  }
}

Sound* AudioManager::find(std::string_view name) {
  // The first match wins, so a later entry with a duplicate name is never reached.
  for (Sound& s : _sounds)
    if (s._name == name) return &s;
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (Sound* s = find(name); s && s->_source) s->_source->play();
}

void AudioManager::Stop(std::string_view name) {
  if (Sound* s = find(name); s && s->_source) s->_source->stop();
}

}  // namespace KALDOR
