/*
 * Turns the text of two command-line flags into checked settings, or into nullopt with the reason
 * in error. AdsOptions::Parse cuts its list at commas and hands each pair to Set, which writes
 * into one shared options object: keys left out keep their defaults and a repeated key takes its
 * last value. PauseAt::Parse reads its one or two numbers itself. Number does the strict reading
 * for both.
 */
#include "app/AdsOptions.h"

#include <charconv>
#include <cmath>

namespace {

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end check is what
  // refuses "0.5x". It also reads "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool Set(AdsOptions& o, std::string_view key, std::string_view value, std::string& error) {
  if (key == "fill") {
    const auto fill = Number(value);
    if (!fill || *fill < 0 || *fill > 1) return error = "fill takes a share from 0 to 1", false;
    o.fill = static_cast<float>(*fill);
  } else if (key == "latency") {
    const size_t dash = value.find('-');
    const auto low = Number(value.substr(0, dash));
    // With no dash, find gives npos and the whole text is both ends: "2" means 2 to 2, "0.5-2"
    // means 0.5 to 2. A leading minus counts as the dash and leaves an empty low end, which Number
    // refuses.
    const auto high = dash == std::string_view::npos ? low : Number(value.substr(dash + 1));
    if (!low || !high || *low < 0 || *high < *low)
      return error = "latency takes MIN-MAX seconds, 0 <= MIN <= MAX", false;
    o.minLatency = *low;
    o.maxLatency = *high;
  } else if (key == "outcome") {
    if (value == "watch")
      o.outcome = engine::ShowOutcome::watch;
    else if (value == "close")
      o.outcome = engine::ShowOutcome::closeEarly;
    else if (value == "fail")
      o.outcome = engine::ShowOutcome::fail;
    else
      return error = "outcome takes watch, close or fail", false;
  } else if (key == "order") {
    if (value == "normal")
      o.order = engine::RewardOrder::normal;
    else if (value == "reward-after-hide")
      o.order = engine::RewardOrder::afterHide;
    else if (value == "double-reward")
      o.order = engine::RewardOrder::twice;
    else
      return error = "order takes normal, reward-after-hide or double-reward", false;
  } else {
    return error = "unknown key \"" + std::string(key) + "\" (fill, latency, outcome, order)",
           false;
  }
  return true;
}

}  // namespace

std::optional<AdsOptions> AdsOptions::Parse(std::string_view text, std::string& error) {
  AdsOptions o;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    // An empty rest ends the loop, so a trailing comma is accepted, while a leading or doubled one
    // yields an empty pair that fails the check for "=".
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      error = "\"" + std::string(pair) + "\" is not KEY=VALUE";
      return std::nullopt;
    }
    if (!Set(o, pair.substr(0, equals), pair.substr(equals + 1), error)) return std::nullopt;
  }
  return o;
}

std::optional<PauseAt> PauseAt::Parse(std::string_view text, std::string& error) {
  PauseAt pause;
  const size_t colon = text.find(':');
  const auto at = Number(text.substr(0, colon));
  // "12" keeps the default time away, but "12:" is refused, as the empty text after the colon is
  // not a number.
  const auto away = colon == std::string_view::npos ? std::optional<double>(pause.away)
                                                    : Number(text.substr(colon + 1));
  if (!at || !away || *at < 0 || *away < 0) {
    error = "takes SECONDS[:AWAY], both 0 or more";
    return std::nullopt;
  }
  pause.at = *at;
  pause.away = *away;
  return pause;
}
