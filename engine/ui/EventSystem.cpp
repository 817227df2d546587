/*
 * Turns pointer events into handler calls on scene objects. On update it claims the UI, lays the
 * canvases out and passes the events to process, which raycasts for the object under the pointer
 * and runs press, move or release on a copy of that pointer's data; each of these also updates
 * hover. State between events lives in pointers_ and hovered_. Handlers may disable or destroy
 * things midway, so objects are remembered as Ref and looked up again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/ISelectHandler.h"

namespace engine::ui {
namespace {

// Only living, enabled components count, so an object whose handler is disabled lets the event go
// on to its parent.
template <class Handler>
bool handles(const GameObject& object) {
  for (const auto& c : object.components())
    if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The object itself, or its nearest parent, that has an enabled Handler.
template <class Handler>
GameObject* handlerOf(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (handles<Handler>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls fn on every enabled Handler of the object. Handlers may change the object's components,
// so they are collected first.
template <class Handler, class Fn>
bool execute(GameObject* object, Fn fn) {
  // Callers pass null freely, for instance when nothing was selected or pressed.
  if (!object || !object->alive() || !object->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
      targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    // An earlier handler in this loop may have destroyed or disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    c->engine().guarded("UI event", [&] { fn(*dynamic_cast<Handler*>(c)); });
  }
  return !targets.empty();
}

// Ordered from the object up to its root; hover relies on this order.
std::vector<Ref<GameObject>> chainOf(GameObject* object) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(t->gameObject());
  return chain;
}

bool contains(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
  return std::any_of(chain.begin(), chain.end(), [&](auto& r) { return r.get() == object; });
}

}  // namespace

EventSystem* EventSystem::current(Engine& engine) {
  return engine.system<UiSystem>().eventSystem();
}

bool EventSystem::inCharge() const {
  return engine().system<UiSystem>().eventSystem() == this;
}

void EventSystem::onEnable() {
  if (!engine().system<UiSystem>().claimEventSystem(*this))
    Log::warning("UI: a second event system (\"" + gameObject().name() + "\") stays idle");
}

void EventSystem::onDisable() {
  engine().system<UiSystem>().releaseEventSystem(*this);
  // No up, exit or end-drag calls are sent here for the forgotten pointers, and the selection
  // stays.
  pointers_.clear();
  hovered_.clear();
}

void EventSystem::setSelected(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before the callbacks run, so a handler that asks sees the new selection, and a nested
  // call with the same object returns at once.
  selected_ = Ref<GameObject>(object);
  execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.onDeselect(); });
  execute<ISelectHandler>(object, [](ISelectHandler& h) { h.onSelect(); });
}

void EventSystem::layoutCanvases() {
  for (Canvas* c : engine().system<UiSystem>().canvases()) c->layout();
}

Graphic* EventSystem::graphicOf(const GameObject& object) const {
  const uint64_t version = engine().hierarchyVersion();
  if (version != graphicsVersion_) {
    graphics_.clear();
    graphicsVersion_ = version;
  }
  auto [entry, fresh] = graphics_.try_emplace(&object);
  Graphic* graphic = entry->second.graphic.get();
  // The found flag tells an object known to have no graphic, which needs no new lookup, from one
  // whose graphic has gone, which does.
  if (fresh || (entry->second.found && !graphic)) {
    graphic = object.getComponent<Graphic>();
    entry->second = {Ref<Graphic>(graphic), graphic != nullptr};
  }
  return graphic;
}

Graphic* EventSystem::hitIn(Transform& t, const glm::mat4& parentToWorld, glm::vec2 world) const {
  if (!t.gameObject().activeInHierarchy()) return nullptr;
  const glm::mat4 toWorld = parentToWorld * t.localMatrix();
  const auto& children = t.children();
  // Children come before their parent and the last sibling first, so the first hit is the top-most
  // one.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Graphic* g = hitIn(**it, toWorld, world)) return g;
  Graphic* g = graphicOf(t.gameObject());
  if (g && g->enabled() && g->raycastTarget() && g->hitTest(world, toWorld)) return g;
  return nullptr;
}

Graphic* EventSystem::raycast(glm::vec2 screenPixel) const {
  const std::vector<Canvas*>& canvases = engine().system<UiSystem>().canvases();
  // Walked backwards, which relies on canvases() being in ascending drawing order.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Transform& root = (*it)->transform();
    // A canvas may sit under other objects, so the walk starts from its parent's matrix; hitIn
    // applies the canvas's own.
    const glm::mat4 parent = root.parent() ? root.parent()->localToWorldMatrix() : glm::mat4(1);
    if (Graphic* g = hitIn((*it)->transform(), parent, (*it)->screenToCanvas(screenPixel)))
      return g;
  }
  return nullptr;
}

bool EventSystem::isPointerOverUi(int pointerId) const {
  const auto position = engine().system<Input>().pointerPosition(pointerId);
  return position && raycast(*position);
}

void EventSystem::update() {
  // Claiming every frame lets an idle system take over once the one in charge is released.
  if (!engine().system<UiSystem>().claimEventSystem(*this)) return;
  layoutCanvases();
  const std::vector<PointerEvent> events = engine().system<Input>().pointerEvents();
  for (const PointerEvent& e : events) {
    // A handler of an earlier event may have disabled this system; the remaining events are then
    // dropped.
    if (!isActiveAndEnabled()) return;
    process(e);
  }
}

void EventSystem::process(const PointerEvent& e) {
  Graphic* hit = raycast(e.position);
  GameObject* object = hit ? &hit->gameObject() : nullptr;
  // Handlers may disable this system, which forgets its pointers: work on a copy.
  auto known = pointers_.find(e.id);
  // An up without a known pointer has no press to end, as after onDisable cleared them.
  if (e.type == PointerEvent::Type::up && known == pointers_.end()) return;
  PointerEventData data = known != pointers_.end() ? known->second : PointerEventData{};
  data.pointerId = e.id;
  switch (e.type) {
    case PointerEvent::Type::down:
      // Starts afresh, so nothing of an earlier click or drag carries over.
      data = PointerEventData{};
      data.pointerId = e.id;
      data.position = data.pressPosition = e.position;
      press(data, object);
      break;
    case PointerEvent::Type::move:
      // Taken before position is overwritten: from (10, 10) to (14, 13) the delta is (4, 3).
      data.delta = e.position - data.position;
      data.position = e.position;
      move(data, object);
      break;
    case PointerEvent::Type::up:
      data.delta = e.position - data.position;
      data.position = e.position;
      release(data, object);
      break;
  }
  // Storing the copy now would bring back a pointer that onDisable has just cleared.
  if (!isActiveAndEnabled() || !inCharge()) return;
  // The mouse goes on hovering after its button is up, so its entry stays; other pointers end
  // here.
  if (e.type == PointerEvent::Type::up && e.id != Input::mousePointerId) {
    pointers_.erase(e.id);
    hovered_.erase(e.id);
  } else {
    pointers_[e.id] = data;
  }
}

void EventSystem::hover(PointerEventData& data, GameObject* hit) {
  std::vector<Ref<GameObject>>& old = hovered_[data.pointerId];
  const std::vector<Ref<GameObject>> now = chainOf(hit);
  data.pointerEnter = Ref<GameObject>(hit);
  // The stored chain is replaced before any handler runs, and the loops use local copies, so a
  // handler that clears hovered_ does not disturb them.
  const std::vector<Ref<GameObject>> left = old;
  old = now;
  // Moving from one child of a panel to another exits the first and enters the second; the panel
  // is in both chains and gets neither call.
  for (const Ref<GameObject>& o : left)
    if (GameObject* g = o.get(); g && !contains(now, g))
      execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.onPointerExit(data); });
  // Runs from the root down, so a parent is entered before its child.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (GameObject* g = it->get(); g && !contains(left, g))
      execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.onPointerEnter(data); });
}

void EventSystem::press(PointerEventData& data, GameObject* hit) {
  hover(data, hit);
  data.eligibleForClick = true;
  data.rawPointerPress = Ref<GameObject>(hit);

  // Null when nothing up the chain takes selection, which clears the current one.
  GameObject* selectable = handlerOf<ISelectHandler>(hit);
  if (selectable != selected_.get()) setSelected(selectable);

  GameObject* pressed = handlerOf<IPointerDownHandler>(hit);
  if (pressed) {
    execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.onPointerDown(data); });
  } else {
    // Without a down handler, the object that takes clicks counts as pressed, so release can still
    // match it.
    pressed = handlerOf<IPointerClickHandler>(hit);
  }
  data.pointerPress = Ref<GameObject>(pressed);

  GameObject* drag = handlerOf<IDragHandler>(hit);
  data.pointerDrag = Ref<GameObject>(drag);
  execute<IInitializePotentialDragHandler>(
      drag, [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(data); });
}

void EventSystem::move(PointerEventData& data, GameObject* hit) {
  hover(data, hit);
  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    const float moved = glm::length(data.position - data.pressPosition);
    // Measured straight from the press point: with a threshold of 10, an offset of (6, 7), about
    // 9.2 long, begins nothing, while (6, 8), exactly 10, does.
    if (data.useDragThreshold && moved < dragThreshold_) return;
    data.dragging = true;
    execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.onBeginDrag(data); });
    GameObject* pressed = data.pointerPress.get();
    // A drag taken by another object ends the press: the pressed one gets its up now and no click
    // later. An object that is both keeps its press and can still be clicked.
    if (pressed && pressed != drag) {
      execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.reset();
    }
  }
  execute<IDragHandler>(drag, [&](IDragHandler& h) { h.onDrag(data); });
}

void EventSystem::release(PointerEventData& data, GameObject* hit) {
  GameObject* pressed = data.pointerPress.get();
  execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data); });
  GameObject* clicked = handlerOf<IPointerClickHandler>(hit);
  // The click handler under the release point must be on the pressed object itself, so releasing
  // elsewhere clicks nothing.
  if (pressed && pressed == clicked && data.eligibleForClick)
    execute<IPointerClickHandler>(clicked,
                                  [&](IPointerClickHandler& h) { h.onPointerClick(data); });
  // An end is sent only when the drag really began, not for a press that stayed within the
  // threshold.
  if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
    execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.onEndDrag(data); });
  data.pointerPress.reset();
  data.pointerDrag.reset();
  data.dragging = false;
  data.eligibleForClick = false;
  // A lifted pointer other than the mouse is over nothing, so its whole chain gets exits.
  hover(data, data.pointerId == Input::mousePointerId ? hit : nullptr);
}

}  // namespace engine::ui
