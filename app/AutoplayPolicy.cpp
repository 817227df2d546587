/*
 * Reads a policy name with an optional number after a colon. The two names without a number are
 * matched against the whole text first; the others are split at the first colon, and their number
 * is range-checked before it is stored.
 */
#include "app/AutoplayPolicy.h"

#include <cmath>

#include "engine/core/Numbers.h"

namespace {

// The number after "name:", or nullopt when the text is not a plain finite number.
std::optional<float> Number(std::string_view text) {
  const std::optional<float> value = engine::parseFloat(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<AutoplayPolicy> AutoplayPolicy::Parse(std::string_view text, std::string& error) {
  AutoplayPolicy policy;
  if (text == "perfect") return policy;
  if (text == "idle") {
    policy.kind = Kind::idle;
    return policy;
  }
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  std::optional<float> value;
  // Stays empty both without a colon and with a bad number, so "late" and "late:x" get the same
  // message on what late needs.
  if (colon != std::string_view::npos) value = Number(text.substr(colon + 1));
  if (name == "late") {
    if (!value || *value < 0) {
      error = "late needs a number of seconds, 0 or more, as in late:0.5";
      return std::nullopt;
    }
    policy.kind = Kind::late;
    policy.lateSeconds = *value;
    return policy;
  }
  if (name == "random") {
    if (!value || *value < 0 || *value > 1) {
      error = "random needs a probability from 0 to 1, as in random:0.2";
      return std::nullopt;
    }
    policy.kind = Kind::random;
    policy.wrongChance = *value;
    return policy;
  }
  // Also reached by "perfect:1" or "idle:", since those names match only as the whole text.
  error = "unknown policy \"" + std::string(text) + "\" (perfect, idle, late:<s>, random:<p>)";
  return std::nullopt;
}
