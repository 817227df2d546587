/*
 * Manages a renderer's material slots, its world box and its place in the render world. owned_
 * runs beside materials_ and marks the slots that hold private copies; ownCopy() makes those
 * copies, and putting a shared material in a slot clears the mark, so the next material() call
 * copies afresh.
 */
#include "engine/render/Renderer.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  // The list uses the pool's allocator and cannot take over the vector's buffer, so the pointers
  // are moved one by one.
  materials_.assign(std::make_move_iterator(materials.begin()),
                    std::make_move_iterator(materials.end()));
  owned_.clear();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    return;
  }
  materials_[0] = std::move(material);
  setOwned(0, false);
}

void Renderer::setOwned(size_t slot, bool owned) {
  // Slots past the end already count as shared, so clearing one needs no allocation.
  if (!owned && slot >= owned_.size()) return;
  if (slot >= owned_.size()) owned_.resize(materials_.size(), false);
  owned_[slot] = owned;
}

std::shared_ptr<Material> Renderer::ownCopy(size_t slot) {
  if (owns(slot) && materials_[slot]) return materials_[slot];
  // This refers to the slot itself, so the copy must be finished before the slot is overwritten.
  const std::shared_ptr<Material>& shared = materials_[slot];
  auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
  copy->setName(copy->name() + " (Instance)");
  materials_[slot] = copy;
  setOwned(slot, true);
  return copy;
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) materials_.push_back(nullptr);
  return ownCopy(0);
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
  setSharedMaterial(std::move(material));
  // A null material is not marked as owned; material() then puts a default one in its place.
  setOwned(0, materials_[0] != nullptr);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(ownCopy(i));
  return out;
}

Bounds Renderer::bounds() const {
  const glm::mat4& world = transform().localToWorldMatrix();
  if (!mesh_) {
    const glm::vec3 p(world[3]);
    return {p, p};
  }
  return mesh_->bounds().transformed(world);
}

void Renderer::onEnable() {
  engine().system<RenderWorld>().add(*this);
}

void Renderer::onDisable() {
  if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
