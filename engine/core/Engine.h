// One running game: the scene objects, the frame loop, time, the random source, scenes by build
// index, routines, tweens and the per-engine systems. Game code reaches it from any component
// (Component::engine) or, where no object is at hand, through Engine::current().
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class TweenManager;

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  // Without a clock the engine runs on a manual clock (exactly 1/60 s per frame).
  explicit Engine(std::unique_ptr<Clock> clock = nullptr, uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently created engine still alive.
  static Engine& current();
  static Engine* currentOrNull();

  // ---- scene objects
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of this frame, or after delay seconds of game time.
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component);
  // Destroys now: hooks run and references read as absent at once.
  void destroyImmediate(GameObject& object);
  void dontDestroyOnLoad(GameObject& object) { object.dontDestroyOnLoad(); }

  // The first component of type T on an active object, in creation order.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // The first active object with this name.
  GameObject* find(std::string_view name) const;
  size_t objectCount() const { return objects_.size() - emptyObjectSlots_ - graveyard_.size(); }

  // Components added while a build is open get their creation hooks when the outermost build
  // closes, so builders can fill in fields first, as scene data is filled before awake.
  void beginBuild() { ++buildDepth_; }
  void endBuild();
  bool building() const { return buildDepth_ > 0; }

  // ---- scenes
  void registerScene(int buildIndex, SceneBuilder builder);
  // Takes effect at the end of the frame.
  void loadScene(int buildIndex);
  // Loads at once; for start-up and tests.
  void loadSceneNow(int buildIndex);
  int activeScene() const { return activeScene_; }
  int sceneLoads() const { return sceneLoads_; }

  // ---- time
  const Time& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void setTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
  Random& random() { return random_; }
  Clock& clock() { return *clock_; }

  // ---- the frame
  void runFrame();
  void runFrames(int count);
  // Step 1 of the frame: pumps platform events (input, window). Step 9: draws.
  void setPlatformHook(std::function<void()> pump) { pumpEvents_ = std::move(pump); }
  void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  // Whether frames are drawn at all: headless, work that is only ever seen can be skipped.
  bool draws() const { return static_cast<bool>(draw_); }
  // Queues a call from any thread; it runs on the main thread at the top of the next frame.
  void post(std::function<void()> fn);

  // ---- app events
  // Delivered to every live component at the end of the frame.
  void notifyAppPause(bool paused);
  void addAppPauseListener(std::function<void(bool)> listener);
  void quit();
  bool quitting() const { return quitting_; }
  bool quitRequested() const { return quitting_; }
  void addQuitListener(std::function<void()> listener);

  // ---- services
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return *tweens_; }

  template <class T>
  T& system() {
    const size_t id = systemTypeId<T>();
    if (id < systemById_.size() && systemById_[id]) return static_cast<T&>(*systemById_[id]);
    systems_.push_back(std::make_unique<T>(*this));
    EngineSystem* made = systems_.back().get();
    if (systemById_.size() <= id) systemById_.resize(id + 1, nullptr);
    systemById_[id] = made;
    // Most systems have only some of the frame steps: each step calls just the kinds that
    // override it, in creation order, as a walk over all of them skipping the empty ones would.
    if constexpr (!std::is_same_v<decltype(&T::fixedStep), void (EngineSystem::*)(float)>)
      fixedStepSystems_.push_back(made);
    if constexpr (!std::is_same_v<decltype(&T::animate), void (EngineSystem::*)(const Time&)>)
      animateSystems_.push_back(made);
    if constexpr (!std::is_same_v<decltype(&T::lateFrame), void (EngineSystem::*)()>)
      lateFrameSystems_.push_back(made);
    return static_cast<T&>(*made);
  }
  template <class T>
  T* findSystem() const {
    const size_t id = systemTypeId<T>();
    return id < systemById_.size() ? static_cast<T*>(systemById_[id]) : nullptr;
  }

  // Runs fn, logging (not propagating) any error; the frame goes on.
  template <class F>
  void guarded(const char* where, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::error(std::string(where) + ": " + e.what());
    } catch (...) {
      Log::error(std::string(where) + ": unknown error");
    }
  }

  const std::vector<Component*>& allComponents() const { return components_; }
  // Goes up whenever objects are shown, hidden, moved under another parent, made or destroyed, or
  // gain components: layouts that depend only on the hierarchy can tell when to redo their work.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Moves the version for a change at or under `changed`; its root keeps it as its tree's version.
  void touchHierarchy(GameObject& changed) {
    changed.transform().root()->gameObject().treeVersion_ = ++hierarchyVersion_;
  }

 private:
  friend class GameObject;
  friend class Component;

  void registerComponent(Component& c);
  void awakeComponent(Component& c);
  void refreshLive(Component& c);
  void deactivateComponent(Component& c);
  void queueDestroy(GameObject& object);
  void destroyNow(GameObject& object) {
    destroyNow(object, object.transform().root()->gameObject());
  }
  // root: the root of object's tree when its destruction began, handed down to the children that
  // go with it rather than looked for again from each.
  void destroyNow(GameObject& object, GameObject& root);
  void destroyComponentNow(Component& component);
  void flushDestroyed();
  void compact();
  // Finished routines and tweens, then the memory of destroyed objects; the frame's last step.
  void releaseDestroyed();
  void doLoadScene(int buildIndex, bool betweenFrames);
  void deliverAppEvents();
  void runStarts();
  template <class Hook>
  void forEachLive(const char* where, Hook hook);
  // Calls one per-frame hook on the live, started components that may have it.
  template <class Hook>
  void forEachWithHook(size_t list, uint8_t idleBit, const char* where, Hook hook);
  static uint8_t hookBit(size_t list);
  void listPendingHooks();
  void pruneHookLists();

  std::unique_ptr<Clock> clock_;
  Random random_;
  Time time_;
  double lastClock_ = 0;
  double fixedAccumulator_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Component*> components_;
  // fixedUpdate, update and lateUpdate: the live components not yet found without the hook, in
  // creation order. Components that went live join before the next pass.
  std::array<std::vector<Component*>, 3> hookLists_;
  std::vector<Ref<Component>> hookListPending_;
  bool hookListsDirty_ = false;
  uint64_t hierarchyVersion_ = 0;
  std::vector<Component*> pendingAwake_;
  std::vector<Ref<Component>> pendingStarts_;  // went live but not started yet
  std::vector<Transform*> dyingChildren_;      // destroyNow's children still to go, innermost last
  std::vector<Transform*> turningChildren_;    // the same for an active flag passed down
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  size_t emptyObjectSlots_ = 0;  // destroyed objects' places in objects_, not yet closed up
  size_t emptyComponentSlots_ = 0;
  int buildDepth_ = 0;

  std::map<int, SceneBuilder> scenes_;
  int activeScene_ = -1;
  int requestedScene_ = -1;
  int sceneLoads_ = 0;

  RoutineScheduler routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Systems are asked for many times a frame: each kind has a number, the place in this list.
  static size_t nextSystemTypeId() {
    static std::atomic<size_t> next{0};
    return next++;
  }
  template <class T>
  static size_t systemTypeId() {
    static const size_t id = nextSystemTypeId();
    return id;
  }
  std::vector<EngineSystem*> systemById_;
  // The systems with a step of their own, for each of the three steps of the frame.
  std::vector<EngineSystem*> fixedStepSystems_;
  std::vector<EngineSystem*> animateSystems_;
  std::vector<EngineSystem*> lateFrameSystems_;

  std::function<void()> pumpEvents_;
  std::function<void()> draw_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;

  std::vector<bool> pendingPauses_;
  std::vector<std::function<void(bool)>> pauseListeners_;
  std::vector<std::function<void()>> quitListeners_;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (!c || !c->alive()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c || !c->alive()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
