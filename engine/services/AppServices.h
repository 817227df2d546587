// What the phone platform tells the game about itself and lets it do: which platform it runs on,
// whether the internet is reachable, the product name, the data folder, the local date and time,
// and opening a web link in the system browser. Tests override the answers; links are recorded
// unless launching is switched on (the windowed game does), so no test opens a browser.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/History.h"
#include "engine/services/LocalTime.h"

namespace engine {

class Engine;

enum class Platform { linuxDesktop, android, ios };
enum class Reachability { notReachable, viaCarrier, viaLocalArea };

const char* toString(Platform platform);

class AppServices : public EngineSystem {
 public:
  static constexpr std::string_view opener = "xdg-open";

  explicit AppServices(Engine&) {}

  Platform platform() const { return platform_.value_or(hostPlatform()); }
  void setPlatform(std::optional<Platform> platform) { platform_ = platform; }

  Reachability reachability() const { return reachability_; }
  bool internetReachable() const { return reachability_ != Reachability::notReachable; }
  void setReachability(Reachability reachability) { reachability_ = reachability; }

  std::string productName() const { return "Wildshift"; }

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

  // The system's local time, or the test clock's answer while one is set.
  LocalDateTime now() const;
  void setClock(std::function<LocalDateTime()> clock) { clock_ = std::move(clock); }

  // Opens an http or https link with the desktop's opener, started directly (never through a
  // shell) with the link as its one argument. Anything else is refused with a warning. Returns
  // whether the link was opened or recorded.
  bool openUrl(std::string_view url);
  void setLaunchLinks(bool launch) { launchLinks_ = launch; }
  // The command lines of the latest accepted links, launched or not.
  static constexpr size_t linksKept = 32;
  const History<std::vector<std::string>>& linkCommands() const { return linkCommands_; }

  // Why the text is not a link to open, or nothing when it is one.
  static std::optional<std::string> refusalOf(std::string_view url);

  // Collects the opener processes that have ended.
  void lateFrame() override;

 private:
  static Platform hostPlatform();
  bool launch(const std::vector<std::string>& argv);

  std::optional<Platform> platform_;
  Reachability reachability_ = Reachability::viaLocalArea;
  std::filesystem::path dataFolder_;
  std::function<LocalDateTime()> clock_;
  bool launchLinks_ = false;
  History<std::vector<std::string>> linkCommands_{linksKept};
  std::vector<pid_t> openers_;
};

}  // namespace engine
