// Reading a whole text as a floating-point number, with the answers std::from_chars gives: an
// optional '-' (no '+', no spaces), then digits with an optional point and exponent, or "inf",
// "infinity", "nan", "nan(...)" in any case. A text it does not cover entirely, or a value out of
// the type's range, reads as nothing. Not every standard library has a floating-point from_chars
// (the browser build's libc++ has none), so this is what the engine reads numbers with.
//
//   parseDouble("2.5") == 2.5, parseDouble(" 2.5") == nullopt, parseFloat("1e39") == nullopt
#pragma once

#include <optional>
#include <string_view>

namespace engine {

std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

}  // namespace engine
