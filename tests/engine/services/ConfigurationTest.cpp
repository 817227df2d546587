/*
 * Checks where configuration values come from and that secret ones stay out of the log. Values are
 * read from an asset, and an environment variable named after the key takes precedence when the
 * configuration is reloaded. Keys listed as secret are masked wherever their values turn up in
 * logged text. One test reads the shipped asset; the others put their own in its place in memory
 * and remove it again.
 */
#include "engine/services/Configuration.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Configuration, ShippedAssetHoldsEveryValueInItsForm) {
  Engine engine;
  const Configuration& config = engine.system<Configuration>();
  // regex_match has to cover the whole string, so a longer value or one with capitals fails too.
  const std::regex adUnit("[0-9a-f]{16}");
  for (const char* kind : {"interstitial", "rewarded", "banner"})
    for (const char* os : {"android", "ios"})
      EXPECT_TRUE(std::regex_match(config.get(std::string(kind) + "_ad_unit_" + os), adUnit))
          << kind << " " << os;
  EXPECT_TRUE(std::regex_match(config.get("attribution_app_token"), std::regex("[a-z0-9]{12}")));
  for (const char* role :
       {"load", "load_fail", "show", "show_fail", "start", "end", "click", "collect"})
    EXPECT_TRUE(std::regex_match(config.get(std::string("attribution_token_reward_video_") + role),
                                 std::regex("[a-z0-9]{6}")))
        << role;
  EXPECT_EQ(config.get("dev_password").size(), 15u);
  EXPECT_FALSE(config.get("ad_sdk_key").empty());
  // Masking goes by this flag, so a key that lost it would have its value logged in the clear.
  for (const char* key : {"ad_sdk_key", "attribution_app_token", "dev_password"})
    EXPECT_TRUE(config.isSecret(key)) << key;
}

// Puts a small asset with two secret keys and one ordinary key at the configuration's path. The
// destructor removes both the asset and the environment variable, which are global to the process
// and would otherwise reach later tests.
class ConfigurationOverride : public ::testing::Test {
 protected:
  ConfigurationOverride() {
    Assets::addInMemory(std::string(Configuration::assetPath),
                        {{"values",
                          {{"dev_password", "fromtheasset123"},
                           {"ad_sdk_key", "key-in-the-asset"},
                           {"rewarded_ad_unit_android", "2c3d4e5f60718293"}}},
                         {"secret", {"dev_password", "ad_sdk_key"}}});
  }
  ~ConfigurationOverride() override {
    Assets::removeInMemory(std::string(Configuration::assetPath));
    unsetenv("WILDSHIFT_DEV_PASSWORD");
  }
  // Constructed before the constructor body adds the asset; both tests call reload() before they
  // read a value.
  Engine engine;
};

TEST_F(ConfigurationOverride, EnvironmentOverridesAndSecretsStayOutOfTheLog) {
  EXPECT_EQ(Configuration::envName("dev_password"), "WILDSHIFT_DEV_PASSWORD");
  // Has to be set before reload(), which picks up the environment.
  setenv("WILDSHIFT_DEV_PASSWORD", "fromtheenviron1", 1);
  LogCapture capture;
  Configuration& config = engine.system<Configuration>();
  config.reload();
  EXPECT_EQ(config.get("dev_password"), "fromtheenviron1");
  // No variable is set for this key, so the asset's value remains.
  EXPECT_EQ(config.get("rewarded_ad_unit_android"), "2c3d4e5f60718293");
  EXPECT_EQ(config.get("no_such_key", "fallback"), "fallback");
  EXPECT_EQ(capture.count(LogLevel::warning, "no_such_key"), 1);
  for (const auto& entry : capture.entries())
    EXPECT_EQ(entry.message.find("fromtheenviron1"), std::string::npos) << entry.message;

  // Secrets are found inside longer text and at each occurrence, and the password masked is the
  // one from the environment.
  EXPECT_EQ(config.redact("login fromtheenviron1 key=key-in-the-asset;key-in-the-asset!"),
            "login [redacted] key=[redacted];[redacted]!");
  // The ad unit is not listed as secret and passes through untouched.
  EXPECT_EQ(config.redact("unit 2c3d4e5f60718293"), "unit 2c3d4e5f60718293");
  EXPECT_EQ(Configuration::mask("fromtheenviron1"), "[redacted, 15 characters]");
  EXPECT_EQ(Configuration::mask(""), "(none)");
}

// Whatever a call site writes, the log masks the configured secrets, the asset's and the
// environment's, and the user-info of a link.
TEST_F(ConfigurationOverride, TheLogMasksTheSecretsACarelessCallSiteWrites) {
  setenv("WILDSHIFT_DEV_PASSWORD", "fromtheenviron1", 1);
  Configuration& config = engine.system<Configuration>();
  config.reload();
  LogCapture capture;
  // Inside the link the user name and password together become one mark, not "dev:[redacted]".
  Log::warning("login " + config.get("dev_password") + " with " + config.get("ad_sdk_key") +
               " at https://dev:" + config.get("dev_password") + "@example.com/login");
  // "u:p" is no configured secret; it is masked for its place before the @ of a link.
  Log::warning("unit " + config.get("rewarded_ad_unit_android") + " at https://u:p@example.com");
  const auto entries = capture.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message,
            "login [redacted] with [redacted] at https://[redacted]@example.com/login");
  EXPECT_EQ(entries[1].message, "unit 2c3d4e5f60718293 at https://[redacted]@example.com");
}

TEST(Configuration, AMalformedAssetLeavesEveryValueEmptyWithAnError) {
  // An array is valid JSON but not the object with "values" that the configuration expects.
  Assets::addInMemory(std::string(Configuration::assetPath), nlohmann::json::array());
  LogCapture capture;
  Engine engine;
  const Configuration& config = engine.system<Configuration>();
  // Removed before the checks, so the tests that follow find the shipped asset again.
  Assets::removeInMemory(std::string(Configuration::assetPath));
  EXPECT_EQ(capture.count(LogLevel::error, "Configuration"), 1);
  EXPECT_FALSE(config.has("dev_password"));
  EXPECT_EQ(config.get("dev_password"), "");
}

}  // namespace
}  // namespace engine
