/*
 * Passes create, show and hide for one banner straight to the mediation SDK. The unit id is read
 * from the configuration at each call, so the class keeps no state of its own.
 */
#include "game/ads/BannerAds.h"

#include "engine/services/AdMediation.h"
#include "engine/services/Configuration.h"

namespace KALDOR {

std::string BannerAds::BannerAdUnitId() const {
  return engine().system<engine::Configuration>().get("banner_ad_unit_android");
}

void BannerAds::InitializeBanenrAds() {
  engine().system<engine::AdMediation>().createBanner(BannerAdUnitId(),
                                                      engine::BannerPosition::bottomCentre);
}

void BannerAds::ShowBanner() {
  engine().system<engine::AdMediation>().showBanner(BannerAdUnitId());
}

void BannerAds::HideBanner() {
  engine().system<engine::AdMediation>().hideBanner(BannerAdUnitId());
}

}  // namespace KALDOR
