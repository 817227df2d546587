// The publisher suite's remote settings that pace the ads, each with the value used when the suite
// has none. They are read anew at every use, so a changed remote value applies at once.
#pragma once

#include <string_view>

struct AdRemoteSetting {
  std::string_view key;
  int defaultValue;

  // The value the suite holds now.
  int Read() const;
};

namespace AdRemote {
// Lowest stored level index at which the result-screen interstitial may be shown.
inline constexpr AdRemoteSetting InterMinLevel{"ads_inter_minLevel", 0};
// Seconds of real time after a rewarded video during which no result-screen interstitial shows.
inline constexpr AdRemoteSetting InterCooldownRV{"ads_inter_cooldownRV", 30};
// Seconds of real time between two app-open attempts.
inline constexpr AdRemoteSetting InterOpenCooldown{"ads_InterOpen_cooldown", 90};
// Seconds of game time the loader screen stays up before the app-open interstitial.
inline constexpr AdRemoteSetting InterOpenDelay{"ads_InterOpen_delay", 2};
// 1 switches the app-open interstitial on; any other value off (the loader still shows).
inline constexpr AdRemoteSetting InterOpenAppResume{"ads_InterOpen_AppResume", 1};
// Seconds of real time since the last displayed ad before an app-open interstitial may show.
inline constexpr AdRemoteSetting InterOpenCooldownInters{"ads_InterOpen_cooldown_inters", 30};
}  // namespace AdRemote
