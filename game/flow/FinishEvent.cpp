#include "game/flow/FinishEvent.h"

FinishEvent::FinishEvent() : handlers_(std::make_shared<const List>(List{{0, [] {}}})) {}

FinishEvent::Token FinishEvent::add(Handler handler) {
  const Token token = next_++;
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    next->push_back({token, handler});
    if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
      return token;
  }
}

void FinishEvent::remove(Token token) {
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>();
    for (const Entry& e : *current)
      if (e.token != token) next->push_back(e);
    if (next->size() == current->size()) return;
    if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
      return;
  }
}

void FinishEvent::invoke() const {
  const std::shared_ptr<const List> snapshot = handlers_.load();
  for (const Entry& e : *snapshot) e.handler();
}

size_t FinishEvent::size() const {
  return handlers_.load()->size();
}
