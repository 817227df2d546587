// A list of listeners that a control calls when something happens to it (a click, a new value).
// Listeners added or removed while it is being invoked take effect from the next invoke.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A listener that throws is logged and the others still run.
  void invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::error(std::string("UI listener: ") + e.what());
      } catch (...) {
        Log::error("UI listener: unknown error");
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine::ui
