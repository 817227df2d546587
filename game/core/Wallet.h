// The player's coin balance. It is the only thing that changes the balance or stores it under
// "Gold": race coins, rewards, purchases and grants all go through it, and the HUD's coin label
// follows it through the change notification. One per scene; the stored value outlives the scene.
//
//   wallet.Add(25);               // a coin picked up: shown at once, stored at the next Save
//   if (!wallet.Spend(price)) …   // refused when short: nothing changes; a spend is stored at once
//   wallet.Save();                // banks what was added (the result screen, the bonus reward)
//
// Added coins stay in memory until a Save, as the reward steps expect: coins collected in a lost
// race are gone with the scene. A stored balance outside 0 … 2147483647 reads as 0 with an error
// line; additions stop at the top of the range instead of wrapping.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"

class Wallet : public engine::Component {
 public:
  static inline engine::Ref<Wallet> instance;
  static engine::Ref<Wallet> Instance();

  using Listener = std::function<void(int balance)>;

  int Balance() const { return balance_; }
  // Adds coins (a negative count is refused and logged); the total stops at the top of the range.
  void Add(int coins);
  // Takes coins and stores the balance; false, with nothing changed, when the balance is short.
  bool Spend(int coins);
  // Coins spent since this scene was loaded.
  int Spent() const { return spent_; }
  // Stores the balance under "Gold".
  void Save() const;
  // Reads the stored balance again, as a fresh scene does; fallback when nothing is stored.
  void Load(int fallback = 0);
  // Calls the listener now and after every change of the balance.
  void Follow(Listener listener);

  void awake() override;

 private:
  void Set(int balance);

  int balance_ = 0;
  int spent_ = 0;
  std::vector<Listener> listeners_;
};
