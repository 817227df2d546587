// How the headless autoplayer picks creatures: `perfect` taps the creature each segment was built
// for shortly before the racer reaches it, `idle` never picks one on its own, `late:<seconds>` is
// perfect but that much late, `random:<p>` picks a wrong creature with probability p.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct AutoplayPolicy {
  enum class Kind { perfect, idle, late, random };

  Kind kind = Kind::perfect;
  float lateSeconds = 0;
  float wrongChance = 0;

  // The policy a command-line text names; nullopt, with the reason in error, for anything else.
  static std::optional<AutoplayPolicy> Parse(std::string_view text, std::string& error);
};
