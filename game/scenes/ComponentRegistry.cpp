/*
 * Keeps component factories in one process-wide map, with a mutex around each access.
 */
#include "game/scenes/ComponentRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
};

Registry& registry() {
  // Constructed on the first call, so factories can register during static initialisation.
  static Registry instance;
  return instance;
}

}  // namespace

void ComponentRegistry::add(std::string type, Factory factory) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.factories[std::move(type)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::find(std::string_view type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.factories.find(type);
  // Map nodes do not move, so the pointer outlives the lock.
  return it == r.factories.end() ? nullptr : &it->second;
}
