#include "game/progression/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"

void SkinManager::OnAwake() {
  const std::string stored = engine::Prefs::getString(StoredKeys::SkinData);
  if (stored.empty()) return;
  auto loaded = JsonHelper::FromJson<SkinData>(stored);
  if (loaded.size() < _SkinData.size()) {
    engine::Log::warning("SkinManager: the stored skins cover " + std::to_string(loaded.size()) +
                         " animals, keeping the first-run skins");
    return;
  }
  _SkinData = std::move(loaded);
}

void SkinManager::UpgradeSkin(int i, int skinIndex) {
  if (i < 0 || i >= static_cast<int>(_SkinData.size())) {
    engine::Log::warning("SkinManager: no skins for animal " + std::to_string(i));
    return;
  }
  SkinData& skins = _SkinData[i];
  skins.unlockSkin.push_back(skinIndex);
  skins.currentSkin = skinIndex;
  Save();
}

void SkinManager::CheckSkin(int) {}

void SkinManager::Save() const {
  engine::Prefs::setString(StoredKeys::SkinData, JsonHelper::ToJson(_SkinData, true));
}
