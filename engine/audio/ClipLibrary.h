// Clips by name, kept from the first time each is asked for. A clip comes with its length at once
// (its recipe run once with Synth::MeasureOnly); its samples are made when first read.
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

  // The clip of that name, its samples not made yet; empty (with a warning) for an unknown name.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  // Makes the samples of every clip.
  void buildAll();

 private:
  struct Entry {
    Recipe recipe;
    std::shared_ptr<const AudioClip> clip;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
