// A notification without arguments whose handler list is safe against concurrent change: adding
// and removing replace the whole list with a compare-and-swap retry loop. It starts out holding one
// handler that does nothing, so raising it never finds it empty.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<Token> next_{1};
};
