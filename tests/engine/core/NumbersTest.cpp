/*
 * Holds the engine's parseDouble and parseFloat to the results of std::from_chars. One test runs
 * both parsers over a table of texts and compares the outcomes as strings, and the other pins a
 * few results as literals. An empty optional stands for a rejected text on both sides.
 */
#include "engine/core/Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// What std::from_chars reads from the whole text, where the standard library has it.
template <class T>
std::optional<T> fromChars(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "1 " reads as 1 but stops at the space, so it counts as
  // rejected.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Comparing as text tells "-0" from "0", which == on the values would not.
template <class T>
std::string shown(const std::optional<T>& value) {
  if (!value) return "nothing";
  // NaN equals nothing, itself included, so every NaN gets one spelling here; its sign and payload
  // are not compared.
  if (std::isnan(*value)) return "nan";
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, *value);
  return error == std::errc() ? std::string(text, end) : "?";
}

// Shapes, words, rounding and both ends of each type's range.
const char* const kTexts[] = {
    "0",
    "-0",
    "2.5",
    "-2.5",
    ".5",
    "5.",
    ".",
    "",
    "-",
    "+1",
    " 1",
    "1 ",
    "1e3",
    "1E-3",
    "1e",
    "1e+",
    "1.5e+2x",
    "0x1p3",
    "1,5",
    "--1",
    "1.2.3",
    "inf",
    "-INF",
    "Infinity",
    "infinit",
    "nan",
    "-NaN",
    "NaN(abc_1)",
    "nan(",
    "nan()",
    "nan(a-b)",
    "0.1",
    "1e400",
    "1e-400",
    "1e-310",
    "4e-320",
    "3.4028236e38",
    "3.4028234e38",
    "1e-46",
    "1e-40",
    "123456789012345678901234567890",
    "0.30000000000000004441",
};

TEST(Numbers, ReadEveryTextAsFromCharsDoes) {
  for (const char* text : kTexts) {
    EXPECT_EQ(shown(engine::parseDouble(text)), shown(fromChars<double>(text)))
        << '"' << text << '"';
    EXPECT_EQ(shown(engine::parseFloat(text)), shown(fromChars<float>(text))) << '"' << text << '"';
  }
}

TEST(Numbers, RejectWhatFromCharsRejects) {
  EXPECT_EQ(engine::parseDouble("2.5"), 2.5);
  EXPECT_EQ(engine::parseFloat("-0.25"), -0.25f);
  for (const char* text : {"", " 1", "+1", "1e", "0x10", "1e400"})
    EXPECT_FALSE(engine::parseDouble(text)) << '"' << text << '"';
  // Above the largest float, about 3.4e38, yet well within a double.
  EXPECT_FALSE(engine::parseFloat("1e39"));
  EXPECT_TRUE(engine::parseDouble("1e39"));
}

}  // namespace
