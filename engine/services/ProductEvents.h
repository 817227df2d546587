// Stands in for the second product-analytics SDK, which takes custom events (a name and a text
// value), ad events and progression events. Repeated initialization is ignored; events sent before
// initialization are dropped with a warning. Written to the analytics log under the service
// "product_events".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class ProductEvents : public EngineSystem {
 public:
  enum class Progression { started, completed, failed };

  explicit ProductEvents(Engine& engine) : engine_(engine) {}

  void initialize();
  bool isInitialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

  void customEvent(const std::string& name, const std::string& value);
  void adEvent(const std::string& type, const std::string& location, const std::string& adId,
               const std::string& provider);
  void progressionEvent(Progression status, const std::string& progression,
                        const std::string& name);

 private:
  bool ready(std::string_view what) const;

  Engine& engine_;
  bool initialized_ = false;
  int initializeCalls_ = 0;
};

}  // namespace engine
