/*
 * Checks Base64 encoding and decoding against known pairs in both directions, then checks that
 * decoding yields no value for text that is not strictly padded standard Base64.
 */
#include "game/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xfb\xff", "+/8="}};
  // The last pair covers the two symbols beyond letters and digits: FB FF splits into 62, 63 and
  // 60, which are written as +, / and 8.
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(bytes(c.plain)), c.encoded);
    EXPECT_EQ(Base64::Decode(c.encoded), bytes(c.plain)) << c.encoded;
  }
}

TEST(Base64, RejectsTextThatIsNotPaddedStandardBase64) {
  for (const char* text :
       {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v!A==", "Zm9v\n", "Zm-_", "Zm 9"}) {
    EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
  }
}
