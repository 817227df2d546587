// Loads authored data: JSON files under the asset root (the source tree's assets/ folder, or
// $WILDSHIFT_ASSETS), addressed by path without the extension. Loaded assets are cached, so every
// load of a path returns the same object until it is destroyed. Tests can add in-memory files.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"

namespace engine {

class Assets {
 public:
  static void setRoot(const std::filesystem::path& root);
  static std::filesystem::path root();

  // The parsed file at path, or nothing (with an error line) when missing or malformed.
  static std::optional<nlohmann::json> readJson(std::string_view path);
  // Every asset path under folder ("" for all), sorted, in-memory files included.
  static std::vector<std::string> list(std::string_view folder = "");

  // The asset of type T at path; nothing when missing or of another type.
  template <class T>
  static T* load(std::string_view path);
  // Every asset of type T under folder, in path order.
  template <class T>
  static std::vector<T*> loadAll(std::string_view folder = "");

  // Takes ownership of an asset made in memory (not saved to disk).
  template <class T>
  static T& adopt(std::unique_ptr<T> asset) {
    T& ref = *asset;
    std::lock_guard lock(mutex());
    cache().push_back(std::move(asset));
    return ref;
  }
  // Removes it from memory; references to it read as absent. A later load reads the file again.
  static void destroy(Asset& asset);

  static void addInMemory(const std::string& path, nlohmann::json content);
  static void removeInMemory(const std::string& path);
  static void clearInMemory();

 private:
  static std::mutex& mutex();
  static std::vector<std::unique_ptr<Asset>>& cache();
  static Asset* cached(std::string_view path);
  static std::string typeOf(const nlohmann::json& content);
  // readJson for a scan by type: a file whose text never names the type cannot be of it, so it is
  // passed over unparsed (a search of every asset would otherwise parse every layout).
  static std::optional<nlohmann::json> readJsonNaming(std::string_view path, std::string_view type);

  template <class T>
  static T* make(const std::string& path, const nlohmann::json& content);
};

template <class T>
T* Assets::make(const std::string& path, const nlohmann::json& content) {
  if (typeOf(content) != T::assetType) return nullptr;
  auto asset = std::make_unique<T>();
  try {
    from_json(content, *asset);
  } catch (const std::exception& e) {
    Log::error("Asset " + path + " could not be read: " + e.what());
    return nullptr;
  }
  asset->assetPath_ = path;
  T* raw = asset.get();
  std::lock_guard lock(mutex());
  cache().push_back(std::move(asset));
  return raw;
}

template <class T>
T* Assets::load(std::string_view path) {
  {
    std::lock_guard lock(mutex());
    if (Asset* a = cached(path)) return dynamic_cast<T*>(a);
  }
  const auto content = readJson(path);
  if (!content) return nullptr;
  return make<T>(std::string(path), *content);
}

template <class T>
std::vector<T*> Assets::loadAll(std::string_view folder) {
  std::vector<T*> out;
  for (const std::string& path : list(folder)) {
    Asset* hit = nullptr;
    {
      std::lock_guard lock(mutex());
      hit = cached(path);
    }
    if (hit) {
      if (auto* t = dynamic_cast<T*>(hit)) out.push_back(t);
      continue;
    }
    const auto content = readJsonNaming(path, T::assetType);
    if (!content || typeOf(*content) != T::assetType) continue;
    if (T* t = make<T>(path, *content)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
