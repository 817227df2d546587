/*
 * Keeps named recipes and turns each into a shared clip on first lookup. `clip` and `buildAll`
 * both go through `later`, which runs the recipe for its shape and hands the same recipe on to the
 * cached clip; `buildAll` then has the samples made at once.
 */
#include "engine/audio/ClipLibrary.h"

#include <utility>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> later(const ClipLibrary::Recipe& recipe) {
  AudioClip shape = [&] {
    // Holds only for this lambda; left on any longer, Synths made later on this thread would
    // measure too instead of making samples.
    Synth::MeasureOnly measuring;
    return recipe();
  }();
  // A recipe that made its clip without a Synth has nothing left to do later.
  if (shape.isMade()) return std::make_shared<const AudioClip>(std::move(shape));
  return std::make_shared<const AudioClip>(shape.name(), shape.channels(), shape.frames(),
                                           shape.sampleRate(), recipe);
}

}  // namespace

void ClipLibrary::add(std::string name, Recipe recipe) {
  entries_[std::move(name)] = Entry{std::move(recipe), nullptr};
}

bool ClipLibrary::contains(std::string_view name) const {
  return entries_.contains(name);
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

std::shared_ptr<const AudioClip> ClipLibrary::clip(std::string_view name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    Log::warning("Audio: no clip named \"" + std::string(name) + "\"");
    return nullptr;
  }
  Entry& entry = it->second;
  if (!entry.clip) entry.clip = later(entry.recipe);
  return entry.clip;
}

void ClipLibrary::buildAll() {
  for (auto& [name, entry] : entries_) {
    if (!entry.clip) entry.clip = later(entry.recipe);
    entry.clip->make();
  }
}

}  // namespace engine
