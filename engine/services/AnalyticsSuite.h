// Stands in for the publisher's analytics suite: level, level-up, economy, mission, skill, ad,
// game start and game end events, the event priority whitelist, the remote settings and the
// in-game debugger control. Initializing it also initializes the ad mediation SDK with the
// configured SDK key. Events are accepted before and after initialization and written to the
// analytics log under the service "suite".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/SdkEvent.h"

namespace engine {

class Engine;

class AnalyticsSuite : public EngineSystem {
 public:
  enum class Priority { P0, P1, P2, P3, P4, P5 };
  enum class LevelEventType { unspecified, inGame };
  enum class ReceiptStatus { unknown, valid, invalid, noReceipt };

  struct Reward {
    std::string name;
    std::string type;
    int amount = 0;
  };
  struct Level {
    int level = 0;
    std::optional<int> attempt;
    std::optional<int> score;
    std::optional<bool> tutorial;
    LevelEventType eventType = LevelEventType::unspecified;
    std::string missionType;
    std::string missionName;
    std::optional<Reward> reward;
    nlohmann::json additionalData;
  };
  struct Product {
    std::string name;
    std::string type;
    int amount = 0;
  };
  struct Economy {
    std::string purchaseName;
    std::vector<Product> spent;
    std::vector<Product> received;
    std::string location;
    std::optional<std::string> productId;
    std::optional<std::string> transactionId;
    ReceiptStatus receipt = ReceiptStatus::unknown;
    nlohmann::json additionalData;
  };

  static constexpr std::string_view sdkKeySetting = "ad_sdk_key";
  static constexpr double initSeconds = 0.5;  // real time until the suite reports ready

  explicit AnalyticsSuite(Engine& engine) : engine_(engine) {}

  // Starts the suite and the ad mediation SDK; the remote settings file of the data folder is read
  // when the suite is ready. Later calls are ignored.
  void initialize();
  bool isInitialized() const { return initialized_; }
  SdkEvent<>& initializedEvent() { return initializedEvent_; }

  RemoteSettings& remoteSettings() { return remoteSettings_; }

  void setWhitelistPriorityLevel(Priority level);
  Priority whitelistPriorityLevel() const { return whitelist_; }

  void setDebuggerShown(bool shown) { debuggerShown_ = shown; }
  bool debuggerShown() const { return debuggerShown_; }

  // ---- events
  void gameStart(const nlohmann::json& additionalData = {});
  void gameEnd(const nlohmann::json& additionalData = {});
  void levelStart(const Level& level) { sendLevel("level_start", level); }
  void levelComplete(const Level& level) { sendLevel("level_complete", level); }
  void levelFail(const Level& level) { sendLevel("level_fail", level); }
  void levelUp(const std::string& name, const std::optional<Reward>& reward = {},
               const nlohmann::json& additionalData = {});
  void economy(const Economy& economy);
  void missionCompleted(const Reward& reward);
  void skillUpgraded(const std::string& name, int level);

  void interstitialShow(const std::string& placement, const std::string& network);
  void interstitialClick(const std::string& placement, const std::string& network);
  void interstitialLoadFail(const std::string& reason);
  void interstitialShowFail(const std::string& reason);
  void rewardedShow(const std::string& placement, const std::string& network);
  void rewardedStart(const std::string& placement, const std::string& network,
                     std::optional<int> level = {}, const nlohmann::json& additionalData = {});
  void rewardedClick(const std::string& placement, const std::string& network);
  void rewardedCollect(const std::string& placement, const nlohmann::json& reward,
                       std::optional<int> level = {}, const nlohmann::json& additionalData = {});
  void rewardedLoadFail(const std::string& reason);
  void rewardedShowFail(const std::string& reason);

 private:
  void send(std::string_view event, AnalyticsLog::Record fields);
  void sendLevel(std::string_view event, const Level& level);
  void finishInitialize();

  Engine& engine_;
  bool initializing_ = false;
  bool initialized_ = false;
  SdkEvent<> initializedEvent_;
  RemoteSettings remoteSettings_;
  Priority whitelist_ = Priority::P2;
  bool debuggerShown_ = false;
};

}  // namespace engine
