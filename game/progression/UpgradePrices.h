// What an animal upgrade costs when the offer is not free: whole hundreds of coins drawn from a
// range, a higher one once the animal has been upgraded. The result screen draws the prices; the
// balance sweep (tools/simulate) shows them against the players' coins.
#pragma once

struct UpgradePrices {
  static constexpr int kStep = 100;
  // Ranges in steps, the high end excluded: 1500 ... 1900 coins for a first upgrade,
  // 2100 ... 2400 for a further one.
  static constexpr int kFirstLow = 15;
  static constexpr int kFirstHigh = 20;
  static constexpr int kNextLow = 21;
  static constexpr int kNextHigh = 25;
};
