/*
 * Runs the frame and keeps the life cycle of objects and components in order. A component is
 * registered, woken, made live by refreshLive and then started early in a frame; per-frame hooks
 * are called from lists sorted by creation. Destruction takes two steps: the kill runs the hooks
 * and leaves a null slot, and compact frees the memory later, so raw pointers held by a running
 * pass stay valid. Hooks may create or destroy objects in mid-loop, hence the loops by index, the
 * queues swapped out before use and the Refs.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock, uint64_t seed)
    : clock_(clock ? std::move(clock) : std::make_unique<ManualClock>()),
      random_(seed),
      routines_(*this),
      tweens_(std::make_unique<TweenManager>(*this)),
      previous_(g_current) {
  g_current = this;
  lastClock_ = 0;
}

Engine::~Engine() {
  // The size is read afresh on each turn, as a destroy hook may append objects. Starting from
  // roots is enough, since destroyNow takes the children along.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    if (object && object->alive() && !object->transform().parent()) destroyNow(*object);
  }
  routines_.collect();
  tweens_->clear();
  systems_.clear();
  g_current = previous_;
}

Engine& Engine::current() {
  return *g_current;
}
Engine* Engine::currentOrNull() {
  return g_current;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) object.transform().setParent(parent, false);
  return object;
}

void Engine::registerComponent(Component& c) {
  touchHierarchy(c.gameObject());
  c.slot_ = components_.size();
  components_.push_back(&c);
  if (building()) {
    pendingAwake_.push_back(&c);
  } else if (c.gameObject().activeInHierarchy()) {
    awakeComponent(c);
  }
}

void Engine::endBuild() {
  // An unmatched call does nothing. At depth 2 the inner call leaves 1 and returns; the call that
  // reaches 0 wakes what was collected.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // Held by reference while they wake (an awake may destroy one still waiting); the list keeps its
  // room for the next build.
  std::vector<Ref<Component>> refs(pendingAwake_.begin(), pendingAwake_.end());
  pendingAwake_.clear();
  for (auto& ref : refs)
    if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) awakeComponent(*c);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_) return;
  // Set before the hook, so a call that comes back here from inside awake returns. The Ref is
  // needed because awake may destroy its own component.
  c.awoken_ = true;
  Ref<Component> ref(c);
  guarded("awake", [&] { c.awake(); });
  if (ref) refreshLive(c);
}

void Engine::refreshLive(Component& c) {
  const bool shouldLive = c.alive() && c.awoken_ && c.enabled_ && !c.destroyQueued_ &&
                          c.gameObject().activeInHierarchy() && !c.gameObject().destroyQueued_;
  if (shouldLive == c.live_) return;
  c.live_ = shouldLive;
  if (shouldLive) {
    // A component switched off and on again before its first start is queued twice; runStarts
    // skips the second entry by started_.
    if (!c.started_) pendingStarts_.emplace_back(c);
    hookListPending_.emplace_back(c);
    guarded("onEnable", [&] { c.onEnable(); });
  } else {
    // A pass over the lists may be running, so the entry stays in place, skipped by its live_
    // test, until compact prunes it.
    hookListsDirty_ = true;
    guarded("onDisable", [&] { c.onDisable(); });
  }
}

void Engine::deactivateComponent(Component& c) {
  refreshLive(c);
  routines_.stopAll(&c);
}

void Engine::destroy(GameObject& object, float delay) {
  if (delay > 0) {
    Ref<GameObject> ref(object);
    // The null owner ties the timer to no component, and the Ref turns it into a no-op if the
    // object is gone sooner.
    routines_.invoke(nullptr, delay, [this, ref] {
      if (ref) queueDestroy(*ref.get());
    });
    return;
  }
  queueDestroy(object);
}

void Engine::queueDestroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::destroy(Component& component) {
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void Engine::destroyImmediate(GameObject& object) {
  destroyNow(object);
}

void Engine::destroyComponentNow(Component& c) {
  if (!c.alive()) return;
  // With the flag set, refreshLive delivers onDisable if the component was live. Both hooks run
  // before the life token is killed, so references to the component still resolve inside them.
  c.destroyQueued_ = true;
  refreshLive(c);
  if (c.awoken_) guarded("onDestroy", [&] { c.onDestroy(); });
  routines_.forgetOwner(&c);
  c.killComponent();
  // Nulled rather than erased, so passes by index go on undisturbed and the other components'
  // slot_ values still hold.
  components_[c.slot_] = nullptr;
  ++emptyComponentSlots_;
  hookListsDirty_ = true;
}

void Engine::destroyNow(GameObject& object, GameObject& root) {
  if (!object.alive()) return;
  root.treeVersion_ = ++hierarchyVersion_;
  object.destroyQueued_ = true;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.alive()) destroyComponentNow(c);
  }
  // The children as they were when this object's turn came, on a stack shared by the nested
  // calls (each takes its part off again) rather than a list of their own each.
  const std::vector<Transform*>& children = object.transform().children();
  // For a root with children A and B, these sit at 0 and 1; A's own child goes to 2 and is cut off
  // again before B's turn. Access is by index because nested calls can reallocate the vector.
  const size_t first = dyingChildren_.size();
  dyingChildren_.insert(dyingChildren_.end(), children.begin(), children.end());
  const size_t last = dyingChildren_.size();
  for (size_t i = first; i < last; ++i) destroyNow(dyingChildren_[i]->gameObject(), root);
  dyingChildren_.resize(first);
  // A hook run above may have destroyed this object already; going on would bury it twice.
  if (!object.alive()) return;
  object.transform().detachFromParent();
  object.killObject();
  // The memory waits in the graveyards because a caller up the stack may still be inside this
  // object or its components. Moving the owner out of objects_ leaves the null that other loops
  // skip.
  for (auto& c : object.components_) componentGraveyard_.push_back(std::move(c));
  object.components_.clear();
  graveyard_.push_back(std::move(objects_[object.slot_]));
}

void Engine::flushDestroyed() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) destroyNow(*o);
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      destroyComponentNow(*c);
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      // Nothing is found if the component's own hook destroyed the whole object, whose list has
      // been emptied into the graveyard by then.
      if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
      }
    }
  }
}

uint8_t Engine::hookBit(size_t list) {
  constexpr uint8_t bits[] = {Component::idleFixedUpdate, Component::idleUpdate,
                              Component::idleLateUpdate};
  return bits[list];
}

void Engine::listPendingHooks() {
  std::vector<Ref<Component>> pending;
  pending.swap(hookListPending_);
  // Components go live in awake order, not creation order: sorted first, they join each list in
  // one merge instead of one insertion apiece (a scene load brings thousands).
  const auto bySlot = [](Component* a, Component* b) { return a->slot_ < b->slot_; };
  std::vector<Component*> fresh;
  fresh.reserve(pending.size());
  for (const Ref<Component>& ref : pending)
    if (Component* c = ref.get(); c && c->live_) fresh.push_back(c);
  std::sort(fresh.begin(), fresh.end(), bySlot);
  for (size_t i = 0; i < hookLists_.size(); ++i) {
    const uint8_t bit = hookBit(i);
    std::vector<Component*>& list = hookLists_[i];
    const size_t listed = list.size();
    for (Component* c : fresh) {
      // The listed_ bit keeps out duplicates: a component that is pending twice, or went off and
      // on before the pruning, is already in the list.
      if ((c->listed_ & bit) || (c->idleHooks_ & bit)) continue;
      list.push_back(c);
      c->listed_ |= bit;
    }
    // Old slots 2, 9 and new slots 4, 12 need the merge, as 9 is not below 4, and give 2, 4, 9,
    // 12. New slots 10, 12 would already be in order.
    if (listed > 0 && list.size() > listed && !bySlot(list[listed - 1], list[listed]))
      std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(listed),
                         list.end(), bySlot);
  }
}

void Engine::pruneHookLists() {
  for (size_t i = 0; i < hookLists_.size(); ++i)
    std::erase_if(hookLists_[i], [bit = hookBit(i)](Component* c) {
      const bool keep = c->alive() && c->live_ && !(c->idleHooks_ & bit);
      if (!keep) c->listed_ &= static_cast<uint8_t>(~bit);
      return !keep;
    });
  hookListsDirty_ = false;
}

void Engine::releaseDestroyed() {
  routines_.collect();
  tweens_->collect();
  compact();
}

void Engine::compact() {
  // Must come before the graveyards are cleared: the hook lists hold raw pointers to components
  // that are about to be freed.
  if (hookListsDirty_) pruneHookLists();
  // The lists keep their empty slots until there are enough of them to be worth a pass.
  emptyObjectSlots_ += graveyard_.size();
  // Of 1000 slots, 124 empty ones (992) are left alone and 125 (1000) trigger the pass. Erasing
  // keeps the order, so the renumbered slots still sort by creation.
  if (emptyObjectSlots_ > 0 && emptyObjectSlots_ * 8 >= objects_.size()) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    emptyObjectSlots_ = 0;
  }
  if (emptyComponentSlots_ > 0 && emptyComponentSlots_ * 8 >= components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    emptyComponentSlots_ = 0;
  }
  componentGraveyard_.clear();
  graveyard_.clear();
}

GameObject* Engine::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && o->alive() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

void Engine::registerScene(int buildIndex, SceneBuilder builder) {
  scenes_[buildIndex] = std::move(builder);
}

void Engine::loadScene(int buildIndex) {
  requestedScene_ = buildIndex;
}

void Engine::loadSceneNow(int buildIndex) {
  requestedScene_ = -1;
  doLoadScene(buildIndex, false);
}

void Engine::doLoadScene(int buildIndex, bool betweenFrames) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Log::error("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  // Collected first, as Refs, because the destroy hooks may append to objects_ or destroy another
  // root on this list.
  std::vector<Ref<GameObject>> roots;
  for (auto& o : objects_)
    if (o && o->alive() && !o->transform().parent() && !o->keep_) roots.emplace_back(*o);
  for (auto& r : roots)
    if (GameObject* o = r.get()) destroyNow(*o);
  for (auto& s : systems_) s->sceneUnloaded();
  // Between frames no hook is running and nothing holds on to the old scene any more, so its
  // memory goes back before the new scene is built, which then reuses it. (Called from a hook, the
  // caller may still be inside an old object: the memory waits for the end of the frame.)
  if (betweenFrames) releaseDestroyed();
  activeScene_ = buildIndex;
  ++sceneLoads_;
  // Copied so that the running function survives if the builder registers its own index again. If
  // it throws, the error is logged and endBuild still wakes what was made.
  SceneBuilder builder = it->second;
  beginBuild();
  guarded("scene build", [&] { builder(*this); });
  endBuild();
}

void Engine::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::notifyAppPause(bool paused) {
  pendingPauses_.push_back(paused);
}

void Engine::addAppPauseListener(std::function<void(bool)> listener) {
  pauseListeners_.push_back(std::move(listener));
}

void Engine::addQuitListener(std::function<void()> listener) {
  quitListeners_.push_back(std::move(listener));
}

void Engine::quit() {
  // The flag is set before the listeners run, so one that calls quit again returns at once. Frames
  // go on until the caller of runFrame stops them.
  if (quitting_) return;
  quitting_ = true;
  for (auto& l : quitListeners_) guarded("quit listener", l);
  forEachLive("onAppQuit", [](Component& c) { c.onAppQuit(); });
}

template <class Hook>
void Engine::forEachLive(const char* where, Hook hook) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->live_ || !c->started_) continue;
    guarded(where, [&] { hook(*c); });
  }
}

template <class Hook>
void Engine::forEachWithHook(size_t list, uint8_t idleBit, const char* where, Hook hook) {
  if (!hookListPending_.empty()) listPendingHooks();
  std::vector<Component*>& components = hookLists_[list];
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (!c->live_ || !c->started_ || (c->idleHooks_ & idleBit)) continue;
    guarded(where, [&] { hook(*c); });
    // The base hook sets the bit, so a component without an override is called once, skipped from
    // then on and pruned later.
    if (c->idleHooks_ & idleBit) hookListsDirty_ = true;
  }
}

void Engine::runStarts() {
  // Components that went live since the last frame, in creation order; starts may add more.
  while (!pendingStarts_.empty()) {
    // Each sorted by its place in the component list, read once: a scene load brings thousands.
    std::vector<std::pair<size_t, Ref<Component>>> batch;
    batch.reserve(pendingStarts_.size());
    for (Ref<Component>& ref : pendingStarts_) {
      Component* c = ref.get();
      if (c) batch.emplace_back(c->slot_, std::move(ref));
    }
    pendingStarts_.clear();
    std::sort(batch.begin(), batch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [slot, ref] : batch) {
      Component* c = ref.get();
      // A component that went off before its start is dropped here; refreshLive queues it again
      // when it next goes live.
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      guarded("start", [&] { c->start(); });
    }
  }
}

void Engine::deliverAppEvents() {
  std::vector<bool> pauses;
  pauses.swap(pendingPauses_);
  for (bool paused : pauses) {
    for (auto& l : pauseListeners_) guarded("pause listener", [&] { l(paused); });
    forEachLive("onAppPause", [paused](Component& c) { c.onAppPause(paused); });
  }
}

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runFrame() {
  Engine* outer = g_current;
  g_current = this;

  if (pumpEvents_) guarded("platform events", pumpEvents_);
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(postedMutex_);
    // Swapped under the lock but run outside it, so a posted call may itself post; that one waits
    // for the next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) guarded("posted call", fn);

  const double now = clock_->tick();
  const double real = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  // After a long hitch game time advances by the capped amount, times the scale, while unscaled
  // time takes the full span.
  const float frame = static_cast<float>(std::min<double>(real, Time::maximumDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(real);
  time_.unscaledTime += real;
  time_.deltaTime = frame * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  runStarts();

  if (time_.timeScale > 0) {
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02, a delta of 0.05 would run two steps and carry 0.01 over. The small
    // slack counts a step that rounding left just short.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7) {
      fixedAccumulator_ -= Time::fixedDeltaTime;
      time_.inFixedStep = true;
      // The fixed-step hooks and systems read the step length as deltaTime; the frame's own value
      // is put back before update.
      time_.deltaTime = Time::fixedDeltaTime;
      forEachWithHook(0, Component::idleFixedUpdate, "fixedUpdate",
                      [](Component& c) { c.fixedUpdate(); });
      for (size_t i = 0; i < fixedStepSystems_.size(); ++i)
        fixedStepSystems_[i]->fixedStep(Time::fixedDeltaTime);
      time_.inFixedStep = false;
      time_.deltaTime = frameDelta;
    }
  }

  forEachWithHook(1, Component::idleUpdate, "update", [](Component& c) { c.update(); });

  routines_.resumeDue();
  routines_.runDueInvokes();

  tweens_->advance(time_);
  for (size_t i = 0; i < animateSystems_.size(); ++i) animateSystems_[i]->animate(time_);

  forEachWithHook(2, Component::idleLateUpdate, "lateUpdate", [](Component& c) { c.lateUpdate(); });
  for (size_t i = 0; i < lateFrameSystems_.size(); ++i) lateFrameSystems_[i]->lateFrame();

  // Destroyed objects go before the draw. The second flush below takes what end-of-frame routines,
  // app events or a scene load queued.
  flushDestroyed();
  if (draw_) guarded("draw", draw_);

  routines_.resumeEndOfFrame();
  deliverAppEvents();
  if (requestedScene_ >= 0) {
    const int scene = requestedScene_;
    // Reset before loading, so a loadScene call made by the builder or its hooks stands for the
    // next frame.
    requestedScene_ = -1;
    doLoadScene(scene, true);
  }
  flushDestroyed();
  releaseDestroyed();

  g_current = outer;
}

}  // namespace engine
