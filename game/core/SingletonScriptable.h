// Settings assets that exist once: found among the loadable assets on first use, or made in memory
// when there is none. SingletonScriptable<> holds the quitting flag shared by every such type.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

namespace KALDOR {

// The default argument lets SingletonScriptable<> name the void specialization, so its quitting
// flag is one variable for all T instead of one per type.
template <class T = void>
class SingletonScriptable;

template <>
class SingletonScriptable<void> : public engine::Asset {
 public:
  static bool Quitting() { return quitting_; }
  // Lets the flag follow the engine's quit notification.
  static void Attach(engine::Engine& engine) {
    engine.addQuitListener([] { quitting_ = true; });
  }

 private:
  static inline bool quitting_ = false;
};

template <class T>
class SingletonScriptable : public SingletonScriptable<> {
 public:
  // Finds or makes the asset under the lock and caches it, so the search runs again only when the
  // cached reference is empty. During quitting the result is empty, so callers must check it.
  static engine::Ref<T> Instance() {
    if (Quitting()) {
      engine::Log::warning(prefix() +
                           " Instance will not be returned because the application is quitting.");
      return nullptr;
    }
    // Covers both the check and the creation, so two threads arriving first cannot each adopt an
    // asset. The mutex is not recursive: T's constructor must not call Instance() for the same T.
    std::lock_guard lock(Lock);
    if (_instance) return _instance;
    auto found = engine::Assets::loadAll<T>("");
    if (found.size() == 1) {
      _instance = found.front();
    } else if (found.size() > 1) {
      engine::Log::warning(
          prefix() + " There should never be more than one SingletonScriptable of type " +
          typeName() + " in the scene, but " + std::to_string(found.size()) +
          " were found. The first instance found will be used, and all others will be destroyed.");
      // Starts at 1 because the first asset is kept: of three found, the second and third are
      // destroyed.
      for (size_t i = 1; i < found.size(); ++i) engine::Assets::destroy(*found[i]);
      _instance = found.front();
    } else {
      engine::Log::info(prefix() +
                        " An instance is needed in the scene and no existing instances were found, "
                        "so a new instance will be created.");
      _instance = &engine::Assets::adopt(std::make_unique<T>());
    }
    return _instance;
  }

 private:
  static std::string typeName() {
    const std::string_view full = T::assetType;
    // "A.B.C" gives "C"; a name without a dot is used whole.
    const auto dot = full.rfind('.');
    return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
  }
  static std::string prefix() { return "[SingletonScriptable<" + typeName() + ">]"; }

  static inline engine::Ref<T> _instance;
  static inline std::mutex Lock;
};

}  // namespace KALDOR
