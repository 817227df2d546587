// A callback list of a platform SDK, as game code subscribes to it: handlers are added and removed
// at any time, also from inside a handler. A handler removed during a dispatch is not called after
// its removal; one added during a dispatch is called from the next dispatch on. A handler that
// throws is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }

  void remove(int id) {
    for (auto& entry : handlers_)
      if (entry.id == id) entry.handler = nullptr;
    if (dispatching_ == 0) compact();
  }

  void raise(Args... args) {
    ++dispatching_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      Handler handler = handlers_[i].handler;  // a copy: the handler may remove itself
      if (!handler) continue;
      try {
        handler(args...);
      } catch (const std::exception& e) {
        Log::error(std::string("SDK event handler: ") + e.what());
      } catch (...) {
        Log::error("SDK event handler: unknown error");
      }
    }
    if (--dispatching_ == 0) compact();
  }

  size_t size() const {
    size_t n = 0;
    for (const auto& entry : handlers_) n += entry.handler ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };

  void compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> handlers_;
  int lastId_ = 0;
  int dispatching_ = 0;
};

}  // namespace engine
