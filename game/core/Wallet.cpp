/*
 * Keeps the balance in memory and sends each change through Set, which tells the listeners. Spend
 * saves at once, and that also stores coins added earlier.
 */
#include "game/core/Wallet.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"

engine::Ref<Wallet> Wallet::Instance() {
  return LazyInstance(instance);
}

void Wallet::awake() {
  Load();
}

void Wallet::Load(int fallback) {
  int stored = engine::Prefs::getInt(StoredKeys::Gold, fallback);
  if (stored < 0) {
    engine::Log::error("Stored \"Gold\" is " + std::to_string(stored) +
                       ", below 0: the balance starts at 0");
    stored = 0;
  }
  Set(stored);
}

void Wallet::Add(int coins) {
  if (coins < 0) {
    engine::Log::error("Wallet: refused to add " + std::to_string(coins) + " coins");
    return;
  }
  // Compares by subtraction because the sum itself could overflow: at 2147483600 there is room for
  // 47, so adding 100 gives INT_MAX.
  Set(coins > INT_MAX - balance_ ? INT_MAX : balance_ + coins);
}

bool Wallet::Spend(int coins) {
  if (coins < 0 || coins > balance_) return false;
  spent_ += coins;
  Set(balance_ - coins);
  Save();
  return true;
}

void Wallet::Save() const {
  engine::Prefs::setInt(StoredKeys::Gold, balance_);
}

void Wallet::Follow(Listener listener) {
  listener(balance_);
  listeners_.push_back(std::move(listener));
}

void Wallet::Set(int balance) {
  balance_ = balance;
  // A listener must not call Follow from here, as growing the vector would invalidate this loop.
  for (const Listener& listener : listeners_) listener(balance_);
}
