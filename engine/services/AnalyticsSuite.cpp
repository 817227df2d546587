/*
 * Builds one ordered JSON object per event call and passes it through send() to the analytics log,
 * under a single service name. Optional values become fields only when they are set, so readers of
 * the log must expect missing keys. Start-up takes two steps: initialize() queues
 * finishInitialize() and starts the ad mediation at once, and the queued step later loads the
 * remote settings and raises the ready event. The event methods never look at the start-up flags.
 */
#include "engine/services/AnalyticsSuite.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AppServices.h"
#include "engine/services/Configuration.h"
#include "engine/services/ServiceQueue.h"

namespace engine {
namespace {

using Record = AnalyticsLog::Record;

Record toRecord(const AnalyticsSuite::Reward& reward) {
  // Each inner pair begins with a string, so the JSON library builds an object here, not an array
  // of arrays.
  return {{"name", reward.name}, {"type", reward.type}, {"amount", reward.amount}};
}

Record toRecord(const std::vector<AnalyticsSuite::Product>& products) {
  // Starting from an explicit array makes an empty product list come out as []; a
  // default-constructed record would come out as null.
  Record list = Record::array();
  for (const auto& p : products)
    list.push_back({{"name", p.name}, {"type", p.type}, {"amount", p.amount}});
  return list;
}

const char* toString(AnalyticsSuite::ReceiptStatus status) {
  switch (status) {
    case AnalyticsSuite::ReceiptStatus::unknown:
      return "unknown";
    case AnalyticsSuite::ReceiptStatus::valid:
      return "valid";
    case AnalyticsSuite::ReceiptStatus::invalid:
      return "invalid";
    case AnalyticsSuite::ReceiptStatus::noReceipt:
      return "no_receipt";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "unknown";
}

void addExtra(Record& fields, const nlohmann::json& additionalData) {
  // A default-constructed json is null, so a caller that passes nothing gets no field at all. An
  // empty object is not null and is still written, as {}.
  if (!additionalData.is_null()) fields["additional_data"] = additionalData;
}

}  // namespace

void AnalyticsSuite::send(std::string_view event, Record fields) {
  engine_.system<AnalyticsLog>().record("suite", event, fields);
}

void AnalyticsSuite::initialize() {
  send("initialize", Record::object());
  // The request is recorded before this test, so repeated calls show in the log though only the
  // first starts anything. Two flags are needed: initializing_ covers the wait in the queue,
  // initialized_ the time after it.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  // The callback captures this, so the suite has to be alive when the queue runs it.
  engine_.system<ServiceQueue>().after(initSeconds, [this] { finishInitialize(); });
  // The mediation gets its key in this same call, half a second before the suite itself reports
  // ready.
  const std::string key = engine_.system<Configuration>().get(sdkKeySetting);
  engine_.system<AdMediation>().initialize(key);
}

// Runs once, from the queue. The flags and the remote settings are set before the event is raised,
// so a handler finds isInitialized() true and the settings already loaded.
void AnalyticsSuite::finishInitialize() {
  initializing_ = false;
  initialized_ = true;
  const auto& folder = engine_.system<AppServices>().dataFolder();
  // With an empty folder the joined path would be just the file name, read from the process's
  // working directory, so loading is skipped.
  if (!folder.empty()) remoteSettings_.loadFile(folder / RemoteSettings::fileName);
  send("initialized", Record::object());
  Log::info("Analytics suite: initialized");
  initializedEvent_.raise();
}

// The level is kept for the getter and recorded; send() does not filter by it. The text relies on
// the enumerators counting up from zero: P2 has the value 2 and is written as "P2".
void AnalyticsSuite::setWhitelistPriorityLevel(Priority level) {
  whitelist_ = level;
  send("whitelist_priority_level", {{"level", "P" + std::to_string(static_cast<int>(level))}});
}

void AnalyticsSuite::gameStart(const nlohmann::json& additionalData) {
  Record fields = Record::object();
  addExtra(fields, additionalData);
  send("game_start", fields);
}

void AnalyticsSuite::gameEnd(const nlohmann::json& additionalData) {
  Record fields = Record::object();
  addExtra(fields, additionalData);
  send("game_ended", fields);
}

// Shared by the level start, complete and fail calls, which differ only in the event name. Level 4
// with attempt 2 and nothing else set gives {"level": 4, "attempt": 2}.
void AnalyticsSuite::sendLevel(std::string_view event, const Level& level) {
  Record fields{{"level", level.level}};
  // Tests whether a value is present, not what it is: a score of 0 or a tutorial flag of false is
  // still written.
  if (level.attempt) fields["attempt"] = *level.attempt;
  if (level.score) fields["score"] = *level.score;
  if (level.tutorial) fields["tutorial"] = *level.tutorial;
  if (level.eventType == LevelEventType::inGame) fields["event_type"] = "in_game";
  // The mission strings are not optionals, so an empty one counts as not given.
  if (!level.missionType.empty()) fields["mission_type"] = level.missionType;
  if (!level.missionName.empty()) fields["mission_name"] = level.missionName;
  if (level.reward) fields["reward"] = toRecord(*level.reward);
  addExtra(fields, level.additionalData);
  send(event, fields);
}

void AnalyticsSuite::levelUp(const std::string& name, const std::optional<Reward>& reward,
                             const nlohmann::json& additionalData) {
  Record fields{{"name", name}};
  if (reward) fields["reward"] = toRecord(*reward);
  addExtra(fields, additionalData);
  send("level_up", fields);
}

void AnalyticsSuite::economy(const Economy& economy) {
  // These five fields are present in every economy record: an empty spent or received list is
  // written as [], and a receipt nobody set as "unknown".
  Record fields{{"purchase_name", economy.purchaseName},
                {"spent", toRecord(economy.spent)},
                {"received", toRecord(economy.received)},
                {"location", economy.location},
                {"receipt", toString(economy.receipt)}};
  // An id that is set but holds an empty string is still written; only an unset one is left out.
  if (economy.productId) fields["product_id"] = *economy.productId;
  if (economy.transactionId) fields["transaction_id"] = *economy.transactionId;
  addExtra(fields, economy.additionalData);
  send("economy", fields);
}

void AnalyticsSuite::missionCompleted(const Reward& reward) {
  send("mission_completed", {{"reward", toRecord(reward)}});
}

void AnalyticsSuite::skillUpgraded(const std::string& name, int level) {
  send("skill_upgraded", {{"name", name}, {"level", level}});
}

void AnalyticsSuite::interstitialShow(const std::string& placement, const std::string& network) {
  send("interstitial_show", {{"placement", placement}, {"network", network}});
}

void AnalyticsSuite::interstitialClick(const std::string& placement, const std::string& network) {
  send("interstitial_click", {{"placement", placement}, {"network", network}});
}

void AnalyticsSuite::interstitialLoadFail(const std::string& reason) {
  send("interstitial_load_fail", {{"reason", reason}});
}

void AnalyticsSuite::interstitialShowFail(const std::string& reason) {
  send("interstitial_show_fail", {{"reason", reason}});
}

void AnalyticsSuite::rewardedShow(const std::string& placement, const std::string& network) {
  send("rewarded_video_show", {{"placement", placement}, {"network", network}});
}

void AnalyticsSuite::rewardedStart(const std::string& placement, const std::string& network,
                                   std::optional<int> level, const nlohmann::json& additionalData) {
  Record fields{{"placement", placement}, {"network", network}};
  if (level) fields["level"] = *level;
  addExtra(fields, additionalData);
  send("rewarded_video_start", fields);
}

void AnalyticsSuite::rewardedClick(const std::string& placement, const std::string& network) {
  send("rewarded_video_click", {{"placement", placement}, {"network", network}});
}

void AnalyticsSuite::rewardedCollect(const std::string& placement, const nlohmann::json& reward,
                                     std::optional<int> level,
                                     const nlohmann::json& additionalData) {
  // The reward is the caller's own JSON, not a Reward struct, and goes in unchecked: a null reward
  // is written as null, while null additional data leaves its field out.
  Record fields{{"placement", placement}, {"reward", reward}};
  if (level) fields["level"] = *level;
  addExtra(fields, additionalData);
  send("rewarded_video_collect", fields);
}

void AnalyticsSuite::rewardedLoadFail(const std::string& reason) {
  send("rewarded_video_load_fail", {{"reason", reason}});
}

void AnalyticsSuite::rewardedShowFail(const std::string& reason) {
  send("rewarded_video_show_fail", {{"reason", reason}});
}

}  // namespace engine
