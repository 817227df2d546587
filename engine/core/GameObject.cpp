#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  // The allocator's smallest block holds three: room for the usual few from the start.
  if (components_.empty()) components_.reserve(3);
  components_.push_back(std::move(component));
  engine_->registerComponent(c);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->touchHierarchy(*this);
  refreshActiveInHierarchy();
}

void GameObject::onParentChanged(GameObject* formerRoot) {
  engine_->touchHierarchy(*this);
  // The tree it left has changed as well.
  if (formerRoot) formerRoot->treeVersion_ = engine_->hierarchyVersion();
  refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_ || !alive()) return;
  activeInHierarchy_ = now;
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.alive()) continue;
    if (now) {
      if (!c.awoken_) {
        if (engine_->building()) {
          engine_->pendingAwake_.push_back(&c);
        } else {
          engine_->awakeComponent(c);
        }
      } else {
        engine_->refreshLive(c);
      }
    } else {
      engine_->deactivateComponent(c);
    }
  }
  // The children as they were when the flag reached them, on a stack the engine keeps for the
  // nested calls (each takes its part off again) rather than a copy each.
  std::vector<Transform*>& stack = engine_->turningChildren_;
  const std::vector<Transform*>& children = transform_.children();
  const size_t first = stack.size();
  stack.insert(stack.end(), children.begin(), children.end());
  const size_t last = stack.size();
  for (size_t i = first; i < last; ++i) stack[i]->gameObject().refreshActiveInHierarchy();
  stack.resize(first);
}

void GameObject::dontDestroyOnLoad() {
  transform_.root()->gameObject().keep_ = true;
}

uint64_t GameObject::treeVersion() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().treeVersion_;
}

bool GameObject::keptAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().keep_;
}

}  // namespace engine
