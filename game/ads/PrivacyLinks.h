// The privacy-policy link of every ad network the mediation reaches (upper-case network names), of
// the attribution service and of the analytics suite: 18 entries, in the order the consent screens
// list them. Configuration of this build.
#pragma once

#include <array>
#include <string_view>
#include <utility>

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kPrivacyLinks{{
    {"ALPHA_NETWORK", "https://privacy.alpha-ads.example.com/policy"},
    {"BETA_NETWORK", "https://beta-ads.example.com/privacy"},
    {"GAMMA_NETWORK", "https://gamma-ads.example.com/legal/privacy"},
    {"DELTA_NETWORK", "https://delta-ads.example.com/privacy-policy"},
    {"EPSILON_NETWORK", "https://epsilon.example.com/privacy"},
    {"ZETA_NETWORK", "https://zeta-media.example.com/privacy"},
    {"ETA_NETWORK", "https://eta-ads.example.com/privacy"},
    {"THETA_NETWORK", "https://theta.example.com/privacy-notice"},
    {"IOTA_NETWORK", "https://iota-exchange.example.com/privacy"},
    {"KAPPA_NETWORK", "https://kappa-ads.example.com/privacy"},
    {"LAMBDA_NETWORK", "https://lambda-video.example.com/privacy"},
    {"MU_NETWORK", "https://mu-ads.example.com/privacy"},
    {"NU_NETWORK", "https://nu-network.example.com/privacy"},
    {"OMICRON_NETWORK", "https://omicron.example.com/privacy"},
    {"PI_EXCHANGE", "https://pi-exchange.example.com/privacy"},
    {"RHO_BIDDING", "https://rho-bidding.example.com/privacy"},
    {"ATTRIBUTION", "https://attribution.example.com/privacy"},
    {"ANALYTICS_SUITE", "https://analytics-suite.example.com/privacy"},
}};
