/*
 * Subscribes to the paid-revenue event of three ad formats while the component is enabled and
 * turns each event into one attribution record. The format and id pairs kept at enabling are what
 * disabling uses to unsubscribe.
 */
#include "game/analytics/AdEventPaid.h"

#include <string>

#include "engine/services/AdMediation.h"
#include "engine/services/Attribution.h"

void AdEventPaid::onEnable() {
  // Medium rectangles are banners to the mediation SDK.
  for (engine::AdFormat format :
       {engine::AdFormat::interstitial, engine::AdFormat::rewarded, engine::AdFormat::banner}) {
    // The handler tests this reference before the call, so an event that finds it empty is
    // dropped.
    const engine::Ref<AdEventPaid> self(this);
    const int id = engine().system<engine::AdMediation>().events(format).revenuePaid.add(
        [self](const std::string&, const engine::AdInfo& info) {
          if (self) self->OnRevenuePaid(info);
        });
    subscriptions_.emplace_back(format, id);
  }
}

void AdEventPaid::onDisable() {
  auto& mediation = engine().system<engine::AdMediation>();
  for (const auto& [format, id] : subscriptions_) mediation.events(format).revenuePaid.remove(id);
  // Without the clear, the next disable would remove old ids again.
  subscriptions_.clear();
}

void AdEventPaid::OnRevenuePaid(const engine::AdInfo& info) {
  engine::Attribution::AdRevenue revenue;
  revenue.source = std::string(engine::Attribution::mediationRevenueSource);
  revenue.revenue = info.revenue;
  revenue.currency = "USD";
  revenue.network = info.networkName;
  revenue.adUnit = info.adUnitId;
  revenue.placement = info.placement;
  engine().system<engine::Attribution>().trackAdRevenue(revenue);
}
