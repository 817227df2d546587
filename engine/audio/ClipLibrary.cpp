#include "engine/audio/ClipLibrary.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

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
  if (!entry.clip) entry.clip = std::make_shared<const AudioClip>(entry.recipe());
  return entry.clip;
}

void ClipLibrary::buildAll() {
  for (auto& [name, entry] : entries_) {
    if (!entry.clip) entry.clip = std::make_shared<const AudioClip>(entry.recipe());
  }
}

}  // namespace engine
