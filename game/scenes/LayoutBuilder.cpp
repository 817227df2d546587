/*
 * Walks a layout tree depth first and makes one object per node in a fixed order: pose, shape,
 * model, children, components and last the active flag. Build wraps the whole walk in one engine
 * build, and a template runs that same Build for each copy. A node's size goes into its mesh and
 * collider, while its scale goes on the transform. An unknown model or component name is logged
 * and the rest of the object is still built.
 */
#include "game/scenes/LayoutBuilder.h"

#include <mutex>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/models/HunterModel.h"
#include "game/scenes/ComponentRegistry.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/PrimitiveMeshes.h"

namespace {

engine::PrimitiveType MeshOf(LayoutShape shape) {
  switch (shape) {
    case LayoutShape::sphere:
      return engine::PrimitiveType::sphere;
    case LayoutShape::capsule:
      return engine::PrimitiveType::capsule;
    case LayoutShape::cylinder:
      return engine::PrimitiveType::cylinder;
    // Taken by boxes and by any shape without a case of its own; none does not get here, as
    // AddShape returns first.
    default:
      return engine::PrimitiveType::box;
  }
}

// A cylinder's extent: its diameter across x and z, its height along y.
glm::vec3 Extent(const LayoutNode& node) {
  // Round shapes ignore part of the size: a cylinder of size {2, 5, 9} gives {2, 5, 2}, and a
  // sphere of that size gives {2, 2, 2}.
  switch (node.shape) {
    case LayoutShape::sphere:
      return glm::vec3(node.size.x);
    case LayoutShape::capsule:
    case LayoutShape::cylinder:
      return {node.size.x, node.size.y, node.size.x};
    default:
      return node.size;
  }
}

// Breakable pieces carry mesh colliders (their bounds), as do cylinders, which have no collider
// of their own shape.
engine::Collider& AddCollider(engine::GameObject& object, const LayoutNode& node, bool piece) {
  // Tested before the shape, so even a spherical piece gets a mesh collider with bounds and not a
  // SphereCollider.
  if (piece || node.shape == LayoutShape::cylinder) {
    auto& mesh = object.addComponent<engine::MeshCollider>();
    const glm::vec3 extent = Extent(node);
    mesh.setMeshBounds(engine::Bounds::fromCenterSize(glm::vec3(0), extent));
    return mesh;
  }
  switch (node.shape) {
    case LayoutShape::sphere: {
      auto& sphere = object.addComponent<engine::SphereCollider>();
      // Sizes are diameters, so a size.x of 3 gives a radius of 1.5.
      sphere.setRadius(node.size.x * 0.5f);
      return sphere;
    }
    case LayoutShape::capsule: {
      auto& capsule = object.addComponent<engine::CapsuleCollider>();
      capsule.setRadius(node.size.x * 0.5f);
      capsule.setHeight(node.size.y);
      return capsule;
    }
    default: {
      auto& box = object.addComponent<engine::BoxCollider>();
      box.setSize(node.size);
      return box;
    }
  }
}

}  // namespace

engine::Template LayoutBuilder::MakeTemplate(std::string name, const LayoutNode& node) {
  // Only the address is kept and the tree is not copied, so a temporary node passed here would
  // leave the template dangling.
  const LayoutNode* source = &node;
  return engine::Template(std::move(name), [source](engine::Engine& engine) -> engine::GameObject& {
    return LayoutBuilder(engine).Build(*source);
  });
}

engine::GameObject& LayoutBuilder::Build(const LayoutNode& node, engine::Transform* parent) const {
  // Builds may nest: BuildLevelContent calls this inside a build of its own.
  engine_.beginBuild();
  engine::GameObject& object = BuildNode(node, parent, false);
  engine_.endBuild();
  return object;
}

engine::GameObject& LayoutBuilder::BuildNode(const LayoutNode& node, engine::Transform* parent,
                                             bool piece) const {
  engine::GameObject& object = engine_.createObject(node.name, parent);
  object.setTag(node.tag);
  engine::Transform& t = object.transform();
  t.setLocalPosition(node.position);
  if (node.rotation != glm::vec3(0)) t.setLocalEulerAngles(node.rotation);
  if (node.scale != glm::vec3(1)) t.setLocalScale(node.scale);
  // The shape comes before the components because a factory may need it: the coin's looks for the
  // MeshRenderer on its object.
  AddShape(object, node, piece);
  if (!node.model.empty()) AddModel(object, node.model);
  // Worked out afresh from each node's own tag, so only the direct children of a Branch are
  // pieces. Grandchildren get ordinary colliders unless their parent is a Branch too.
  const bool breakable = node.tag == "Branch";
  for (const LayoutNode& child : node.children) BuildNode(child, &t, breakable);
  // Factories look up what was built before them: the obstacles find their variants by path, and
  // the hunters take child 0 for the body mesh and child 1 for the rig. That is also why the model
  // goes in ahead of the node's own children.
  for (const LayoutComponent& component : node.components) AddComponent(object, component);
  if (!node.active) object.setActive(false);
  return object;
}

void LayoutBuilder::AddShape(engine::GameObject& object, const LayoutNode& node, bool piece) const {
  // Without a shape the node gets no renderer, body or collider, even if it names them.
  if (node.shape == LayoutShape::none) return;
  // An empty material leaves the shape undrawn, but its body and collider are still added.
  if (!node.material.empty()) {
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.setMesh(PrimitiveMeshes::Get(MeshOf(node.shape), node.size));
    renderer.setSharedMaterial(LevelLayouts::Material(engine_, node.material));
  }
  if (node.body != LayoutBody::fixed) {
    auto& body = object.addComponent<engine::Rigidbody>();
    body.setIsKinematic(node.body == LayoutBody::kinematic);
    if (node.freezeAll) body.setConstraints(engine::RigidbodyConstraints::FreezeAll);
  }
  if (node.collider != LayoutCollider::none) {
    engine::Collider& collider = AddCollider(object, node, piece);
    collider.setIsTrigger(node.collider == LayoutCollider::trigger);
    if (!node.colliderEnabled) collider.setEnabled(false);
  }
}

void LayoutBuilder::AddModel(engine::GameObject& object, const std::string& model) const {
  if (model == "JavelinHunter") {
    models::BuildHunterModel(object, models::HunterKind::javelin);
  } else if (model == "SwordHunter") {
    models::BuildHunterModel(object, models::HunterKind::sword);
  } else {
    engine::Log::warning("Layout: no model named \"" + model + "\"; " + object.name() +
                         " goes without it");
  }
}

void LayoutBuilder::AddComponent(engine::GameObject& object,
                                 const LayoutComponent& component) const {
  const ComponentRegistry::Factory* factory = ComponentRegistry::find(component.type);
  if (!factory) {
    // Said once per type: every segment of a level may name it.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    // The set is shared by all builders, hence the lock. The second part of insert's result is
    // false for a type already held, which keeps later misses silent.
    if (reported.insert(component.type).second)
      engine::Log::warning("Layout: no component \"" + component.type +
                           "\" is registered; the objects that name it go without it");
    return;
  }
  // Stops a factory's exception here, so bad data costs one component and not the whole level.
  // What the factory added before it threw stays on the object.
  try {
    (*factory)(object, component.data);
  } catch (const std::exception& e) {
    engine::Log::error("Layout: the component \"" + component.type + "\" of " + object.name() +
                       " could not be made: " + e.what());
  }
}
