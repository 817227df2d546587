// Clips by name, each made by its recipe the first time it is asked for and kept from then on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
 public:
  using Recipe = std::function<AudioClip()>;

  // A later recipe under the same name replaces the earlier one and its cached clip.
  void add(std::string name, Recipe recipe);
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

  // The clip of that name, built now if needed; empty (with a warning) for an unknown name.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  // Builds every clip not built yet.
  void buildAll();

 private:
  struct Entry {
    Recipe recipe;
    std::shared_ptr<const AudioClip> clip;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
