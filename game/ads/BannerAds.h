// The framework's stand-alone banner: one fixed unit (the configured Android banner unit, as the
// provider's), created at the bottom centre, shown and hidden on request.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace KALDOR {

class BannerAds : public engine::Component {
 public:
  std::string BannerAdUnitId() const;

  void InitializeBanenrAds();
  void ShowBanner();
  void HideBanner();
};

}  // namespace KALDOR
