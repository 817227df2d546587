// A notification without arguments whose handler list is safe against concurrent change: adding
// and removing replace the whole list under a lock, and raising it calls a snapshot taken under the
// lock, so handlers run unlocked and may subscribe or unsubscribe. It starts out holding one
// handler that does nothing, so raising it never finds it empty.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FinishEvent {
 public:
  using Handler = std::function<void()>;
  using Token = uint64_t;

  FinishEvent();

  Token add(Handler handler);
  void remove(Token token);
  // Calls every handler in subscription order; handlers may add or remove handlers meanwhile.
  void invoke() const;
  size_t size() const;

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> snapshot() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
  std::atomic<Token> next_{1};
};
