// A scene object: a name, a tag, an active flag, a transform and the components it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Component;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Marks this object's root to survive scene loads.
  void dontDestroyOnLoad();
  bool keptAcrossLoads() const;
  // The engine's hierarchy version as of the last change in the tree this object hangs in (under
  // its root): work that depends on one tree only, like a canvas's layout, can pass over changes
  // elsewhere. A tree moved under another root reads a version that root got with the move.
  uint64_t treeVersion() const;
  // True from the moment destruction is asked for (it completes at the end of the frame).
  bool destroyQueued() const { return destroyQueued_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object first, then its subtree depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its parents upwards.
  template <class T>
  T* getComponentInParent() const;

  // Its own lists come from the block pool: a scene load makes and frees them by the thousand.
  using ComponentList =
      std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

  void attach(std::unique_ptr<Component> component);
  // formerRoot is the root of the tree the object left, nullptr when it was a root itself.
  void onParentChanged(GameObject* formerRoot);
  void refreshActiveInHierarchy();
  void killObject() { killLifeToken(); }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keep_ = false;
  bool destroyQueued_ = false;
  size_t slot_ = 0;           // index in the engine's object list
  uint64_t treeVersion_ = 0;  // read on roots only
  Transform transform_;
  ComponentList components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children())
    child->gameObject().collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
