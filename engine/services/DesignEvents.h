// Stands in for the first product-analytics SDK, which takes design events: an event id of one to
// five colon-separated parts (each 1 to 64 characters), with an optional value. As the real SDK
// does, it ignores repeated initialization and drops, with a warning, events sent before it is
// initialized and malformed ids. Written to the analytics log under the service "design_events".
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class DesignEvents : public EngineSystem {
 public:
  explicit DesignEvents(Engine& engine) : engine_(engine) {}

  void initialize();
  bool isInitialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

  void designEvent(std::string_view eventId, std::optional<float> value = {});

  static bool isEventId(std::string_view eventId);

 private:
  Engine& engine_;
  bool initialized_ = false;
  int initializeCalls_ = 0;
};

}  // namespace engine
