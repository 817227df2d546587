// Base of the components that draw a mesh with materials: one material per sub-mesh (the last one
// serves any sub-mesh beyond the list). Materials are shared by pointer; material() and
// materials() give this renderer its own copies the first time they are asked for, so changes
// through them touch no other renderer. A renderer draws while it is enabled and its object is
// active.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
 public:
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

  // In the engine's pool: nearly every renderer of a scene gets its list as the scene loads.
  using MaterialList =
      std::vector<std::shared_ptr<Material>, pool::Allocator<std::shared_ptr<Material>>>;
  const MaterialList& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, or nullptr.
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own first material: on first use a copy of the shared one (a plain lit one if
  // there is none) replaces it here.
  std::shared_ptr<Material> material();
  // Puts material first as this renderer's own; material() then returns it as it is.
  void setMaterial(std::shared_ptr<Material> material);
  // Own copies of every material, made as material() does.
  std::vector<std::shared_ptr<Material>> materials();

  // Draws a soft round shadow on the ground below (racers, creatures).
  bool castShadow() const { return castShadow_; }
  void setCastShadow(bool cast) { castShadow_ = cast; }

  // How much of the renderer shows, 0..1: below 1 it is drawn in the blended pass with this
  // opacity, at 0 not at all. A camera that keeps a subject in sight sets it for what is in the
  // way.
  float fade() const { return fade_; }
  void setFade(float fade) { fade_ = std::clamp(fade, 0.0f, 1.0f); }

  // The world box around the mesh; an empty box at the object's position without a mesh.
  Bounds bounds() const;

  void onEnable() final;
  void onDisable() final;

 private:
  friend class RenderWorld;
  std::shared_ptr<Material> ownCopy(size_t slot);
  bool owns(size_t slot) const { return slot < owned_.size() && owned_[slot]; }
  void setOwned(size_t slot, bool owned);

  std::shared_ptr<const Mesh> mesh_;
  MaterialList materials_;
  // Which materials are this renderer's own copies; slots past its end are shared. Most renderers
  // never make a copy, and so never allocate it.
  std::vector<bool> owned_;
  bool castShadow_ = false;
  float fade_ = 1;
  size_t listed_ = unlisted;  // place in the render world's list
  static constexpr size_t unlisted = ~size_t{0};
};

}  // namespace engine
