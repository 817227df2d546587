// What one camera draws this frame, worked out without touching GL: the live renderers culled
// against the camera's view and the fog's end, opaque sub-meshes batched by mesh and material (one
// instanced draw each, grouped by texture so textures switch rarely), blended ones sorted back to
// front, shadow blobs under flagged renderers and projector
// decals laid on the ground below them, and the live particles as soft spots turned to face the
// camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class GameObject;
class ParticleSystem;
class Renderer;
class RenderWorld;
struct Particle;

class DrawList {
 public:
  struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
  };
  struct Draw {
    std::shared_ptr<const Mesh> mesh;
    uint32_t subMesh = 0;
    const Material* material = nullptr;
    std::shared_ptr<const Texture> texture;
    bool mirrored = false;  // the model matrix flips handedness: front faces wind the other way
    size_t firstInstance = 0;
    size_t instanceCount = 0;
  };
  struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };

  DrawList();

  // The camera-independent part of a frame: world matrices and boxes of the live renderers, the
  // shadow blobs and the decals.
  void gather(const RenderWorld& world);
  // Fades what stands between the camera and the subject it keeps in sight (see Camera) towards
  // see-through over elapsed seconds, and brings back what no longer does. Call it after gather
  // and before build; for a camera without a subject everything comes back.
  void seeThrough(const Camera& camera, float elapsed);
  // Culls and sorts for one camera; the results stay valid until the next build.
  void build(const Camera& camera, const std::vector<ParticleSystem*>& particles = {});

  const std::vector<Draw>& opaque() const { return opaque_; }
  // Blobs and decals: blended, drawn after the opaque pass with the depth nudged towards the eye.
  const std::vector<Draw>& groundMarks() const { return groundMarks_; }
  const std::vector<Draw>& blended() const { return blended_; }
  const std::vector<Instance>& instances() const { return instances_; }
  // Six vertices (two triangles) a particle, farthest first, to blend with the soft spot.
  const std::vector<ParticleVertex>& particleVertices() const { return particleVertices_; }
  const std::shared_ptr<const Texture>& particleTexture() const { return spotTexture_; }
  int culled() const { return culled_; }
  int visible() const { return visible_; }
  int shadowBlobs() const { return static_cast<int>(blobs_.size()); }

  // The highest top of an opaque, non-shadow-casting renderer whose box covers the point's x and z
  // and lies no higher than the point and no more than maxDrop below it.
  bool groundBelow(const glm::vec3& point, float maxDrop, float& groundY) const;

 private:
  struct Item {
    Renderer* renderer;
    glm::mat4 world;
    Bounds bounds;
    bool mirrored;
    int layer;
    bool ground;
  };
  struct Mark {
    glm::mat4 model;
    Bounds bounds;
    glm::vec4 tint;
    const Material* material;
    std::shared_ptr<const Texture> texture;
  };
  struct Entry {
    const Item* item;
    const std::shared_ptr<const Mesh>* mesh;
    uint32_t subMesh;
    const Material* material;
    std::shared_ptr<const Texture> texture;
    float distance;
    float fade;
  };

  // The world box around the live renderers of the subject's hierarchy, or false if it has none.
  bool subjectBounds(const GameObject& subject, Bounds& box) const;
  void gatherBlobs();
  void gatherDecals(const RenderWorld& world);
  void emit(std::vector<Draw>& out, const std::vector<Entry>& entries);
  void buildParticles(const Camera& camera, const std::vector<ParticleSystem*>& systems,
                      float reach);

  std::shared_ptr<const Mesh> groundQuad_;
  std::shared_ptr<const Texture> blobTexture_;
  std::shared_ptr<const Texture> spotTexture_;
  Material blobMaterial_;

  std::vector<Item> items_;
  std::vector<Mark> blobs_;
  std::vector<Mark> decals_;
  std::vector<Entry> opaqueEntries_;
  std::vector<Entry> blendedEntries_;
  std::vector<Draw> opaque_;
  std::vector<Draw> groundMarks_;
  std::vector<Draw> blended_;
  std::vector<Instance> instances_;
  std::vector<const Particle*> sortedParticles_;
  std::vector<ParticleVertex> particleVertices_;
  int culled_ = 0;
  int visible_ = 0;
};

}  // namespace engine
