/*
 * Replaces the handler list with a changed copy on add and remove, so a running invoke finishes
 * with the list it took and may still call a handler removed meanwhile.
 */
#include "game/flow/FinishEvent.h"

// The placeholder has token 0, while add hands out tokens from 1. It counts in size(), which is 1
// for a new event.
FinishEvent::FinishEvent() : handlers_(std::make_shared<const List>(List{{0, [] {}}})) {}

FinishEvent::Token FinishEvent::add(Handler handler) {
  const Token token = next_++;
  const std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>(*handlers_);
  next->push_back({token, std::move(handler)});
  handlers_ = std::move(next);
  return token;
}

void FinishEvent::remove(Token token) {
  const std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>();
  for (const Entry& e : *handlers_)
    if (e.token != token) next->push_back(e);
  if (next->size() != handlers_->size()) handlers_ = std::move(next);
}

void FinishEvent::invoke() const {
  const std::shared_ptr<const List> list = snapshot();
  for (const Entry& e : *list) e.handler();
}

size_t FinishEvent::size() const {
  return snapshot()->size();
}

std::shared_ptr<const FinishEvent::List> FinishEvent::snapshot() const {
  const std::lock_guard lock(mutex_);
  return handlers_;
}
