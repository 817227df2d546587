// Keeps which skins the player owns and wears for every animal, grants new ones (upgrades, the
// result screen offer, the bonus reward) and saves them under "SkinData".
#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/progression/SkinData.h"

class SkinManager : public Singleton<SkinManager> {
 public:
  // Indexed by Animals value; the scene gives the first-run values, the stored data replaces them.
  std::vector<SkinData> _SkinData;

  // Grants skin skinIndex to animal i, wears it and saves.
  void UpgradeSkin(int i, int skinIndex);
  // Draws the next skin to offer for the animal and shows its upgrade button.
  void CheckSkin(int index);

 protected:
  void OnAwake() override;

 private:
  void Save() const;
};
