/*
 * Turns renderers, projectors and particles into culled, sorted draws for a camera. gather() comes
 * first: it records each object's matrix and bounds, then derives shadow blobs and decals from
 * them. seeThrough() adjusts the fades that build() reads, so it takes effect in the same picture
 * only when it runs before it. build() filters the items, splits them into opaque and blended,
 * sorts both and merges neighbours into draws that refer to ranges of one shared instance array.
 * Items and entries point at renderers, meshes and materials without owning them, so those must
 * outlive their use here.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// How far below a caster's feet its blob still shows, and how much it fades on the way.
constexpr float blobReach = 6;
constexpr float blobStrength = 0.5f;
// Blobs and decals float this far over the ground, besides the depth offset, against flicker.
constexpr float markLift = 0.02f;
// A mesh whose box, seen from the camera, is narrower than this (its half-diagonal over its
// distance; about 25 pixels across on a 960-pixel-high 60-degree view) draws its low detail.
constexpr float lowDetailBelow = 0.015f;
// What stands in the way of the camera's subject shows this much of itself, and gets there (or
// back to solid) over this long: quick enough that the subject is never lost for long, slow
// enough not to flicker when an edge grazes the line of sight.
constexpr float seeThroughOpacity = 0.15f;
constexpr float seeThroughFadeTime = 0.2f;
// Closer to the eye than this, anything would fill the picture (a racer passing the camera, a
// branch brushing it): it counts as in the way too.
constexpr float seeThroughNear = 2.5f;

// The planes face inwards: a point is inside when dot(n, p) + w is not negative for all six. They
// come from the clip conditions -w <= x, y, z <= w and are not normalised, since only the sign is
// used.
struct Frustum {
  glm::vec4 planes[6];

  explicit Frustum(const glm::mat4& m) {
    // GLM indexes columns first, so a row has to be collected across the four columns.
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    // Near plane for a clip depth from -1 to 1, as the camera's perspectiveLH_NO produces; a
    // projection with depth from 0 to 1 would need r2 alone.
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }

  bool sees(const Bounds& b) const {
    const glm::vec3 c = b.center(), e = b.extents();
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // Tests the corner farthest along the normal, so a box is dropped only when it lies wholly
      // behind one plane. One just outside an edge of the view may still pass, which costs a draw
      // but loses nothing.
      if (glm::dot(n, c) + glm::dot(glm::abs(n), e) + p.w < 0) return false;
    }
    return true;
  }
};

glm::vec3 flat(const glm::vec3& v) {
  return {v.x, 0, v.z};
}

// Whether the segment from a to b passes through the box (slab test).
bool segmentHits(const glm::vec3& a, const glm::vec3& b, const Bounds& box) {
  const glm::vec3 d = b - a;
  // Fractions of the way from a to b; starting at 0 and 1 limits the test to the segment. With x
  // running from 0 to 10 and a box from 4 to 6, this axis narrows them to 0.4 and 0.6.
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    // Along an axis the segment barely moves on, dividing would blow up; it is enough that the
    // start lies between the two faces.
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < box.min[i] || a[i] > box.max[i]) return false;
      continue;
    }
    float t0 = (box.min[i] - a[i]) / d[i], t1 = (box.max[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // The segment is inside the box only where the intervals of all three axes overlap.
    if (enter > leave) return false;
  }
  return true;
}

// Walks up the parents; the root counts as being under itself.
bool isUnder(const Transform& t, const Transform& root) {
  for (const Transform* at = &t; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

}  // namespace

// One unit quad serves every blob and decal, and their model matrices scale it. The particle spot
// is white fading to transparent, so a colour multiplied onto it comes out unchanged.
DrawList::DrawList()
    : groundQuad_(Mesh::plane(1, 1)),
      blobTexture_(Texture::radial("ShadowBlob", 64, glm::vec4(0, 0, 0, 1), glm::vec4(0))),
      spotTexture_(Texture::radial("ParticleSpot", 32, glm::vec4(1), glm::vec4(1, 1, 1, 0))),
      blobMaterial_("ShadowBlob", Material::Shader::unlit, glm::vec4(0, 0, 0, 1)) {}

void DrawList::gather(const RenderWorld& world) {
  items_.clear();
  for (Renderer* r : world.renderers()) {
    const std::shared_ptr<const Mesh>& mesh = r->mesh();
    // Leaves items_ with at least one index and one material slot each, which build() needs when
    // it picks the last material.
    if (!mesh || mesh->indices().empty() || r->sharedMaterials().empty()) continue;
    const glm::mat4& m = r->transform().localToWorldMatrix();
    const std::shared_ptr<Material>& first = r->sharedMaterials().front();
    // A negative determinant means the scale mirrors the mesh and reverses its triangle winding,
    // so the flag travels with the draw. What casts no shadow and has an opaque first material
    // counts as ground.
    items_.push_back({r, m, mesh->bounds().transformed(m), glm::determinant(glm::mat3(m)) < 0,
                      r->gameObject().layer(), !r->castShadow() && first && !first->blended()});
  }
  // Both search items_ for ground, so they have to wait until the list is complete.
  gatherBlobs();
  gatherDecals(world);
}

// Takes the top of a ground item's box as a level surface and picks the highest one from maxDrop
// below the point up to the point itself. From height 5 with a drop of 6, tops at 0, 2 and 7 give
// 2. Without a match groundY is left alone.
bool DrawList::groundBelow(const glm::vec3& point, float maxDrop, float& groundY) const {
  bool found = false;
  for (const Item& item : items_) {
    const Bounds& b = item.bounds;
    if (!item.ground || point.x < b.min.x || point.x > b.max.x || point.z < b.min.z ||
        point.z > b.max.z || b.max.y > point.y || b.max.y < point.y - maxDrop)
      continue;
    if (!found || b.max.y > groundY) groundY = b.max.y;
    found = true;
  }
  return found;
}

bool DrawList::subjectBounds(const GameObject& subject, Bounds& box) const {
  bool found = false;
  for (const Item& item : items_) {
    if (!isUnder(item.renderer->transform(), subject.transform())) continue;
    // The first match replaces whatever the caller passed in; when nothing matches, the box stays
    // untouched.
    if (!found) box = item.bounds;
    box.encapsulate(item.bounds.min);
    box.encapsulate(item.bounds.max);
    found = true;
  }
  return found;
}

void DrawList::seeThrough(const Camera& camera, float elapsed) {
  const GameObject* subject = camera.subject();
  const glm::vec3 eye = camera.transform().position();
  // Lines of sight to the subject's lower body, middle and top; the lowest stays clear of the
  // ground it stands on.
  glm::vec3 sights[3];
  glm::vec3 feet(0);
  if (subject) {
    Bounds box;
    if (!subjectBounds(*subject, box)) {
      // A subject with nothing drawn shrinks to a point at its position, and the three lines of
      // sight coincide.
      const glm::vec3 at = subject->transform().position();
      box = {at, at};
    }
    const glm::vec3 c = box.center();
    // A box from 0 to 2 puts the three targets at heights 0.5, 1 and 2.
    sights[0] = {c.x, glm::mix(box.min.y, box.max.y, 0.25f), c.z};
    sights[1] = c;
    sights[2] = {c.x, box.max.y, c.z};
    // Slightly above the bottom of the box, so a floor that ends at the subject's soles does not
    // contain it, while water reaching higher does.
    feet = {c.x, box.min.y + 0.05f * box.size().y, c.z};
  }
  // The range from solid to faded is 0.85. An elapsed of 0.05 moves 0.2125 of it, so four such
  // calls complete the 0.2 of seeThroughFadeTime.
  const float step = elapsed * (1 - seeThroughOpacity) / seeThroughFadeTime;
  for (Item& item : items_) {
    Renderer& r = *item.renderer;
    // What the subject stands or swims in (the water round a shark) is its surroundings.
    const bool inTheWay =
        subject && !isUnder(r.transform(), subject->transform()) && !item.bounds.contains(feet) &&
        (glm::distance(eye, glm::clamp(eye, item.bounds.min, item.bounds.max)) < seeThroughNear ||
         std::any_of(std::begin(sights), std::end(sights),
                     [&](const glm::vec3& at) { return segmentHits(eye, at, item.bounds); }));
    // Without a subject every target is 1, so whatever was faded returns to solid.
    const float target = inTheWay ? seeThroughOpacity : 1;
    const float fade = r.fade();
    if (fade == target) continue;
    // Stops exactly at the target, which keeps the fade from swinging around it and lets the
    // equality test above end the work.
    r.setFade(fade < target ? std::min(target, fade + step) : std::max(target, fade - step));
  }
}

void DrawList::gatherBlobs() {
  blobs_.clear();
  for (const Item& item : items_) {
    // A caster is never marked as ground, so it cannot receive its own blob.
    if (!item.renderer->castShadow()) continue;
    const Bounds& b = item.bounds;
    // The search starts a quarter of the way up the box, because groundBelow() ignores tops above
    // the point and a caster may be sunk a little into its ground.
    const glm::vec3 feet(b.center().x, b.min.y + 0.25f * b.size().y, b.center().z);
    float ground = 0;
    if (!groundBelow(feet, blobReach, ground)) continue;
    const float height = std::max(0.0f, b.min.y - ground);
    // Fades linearly with height: 0.5 on the ground, 0.25 at height 3, nothing at 6.
    const float strength = blobStrength * (1 - height / blobReach);
    if (strength <= 0) continue;
    // Spreads as the caster rises: a box 2 wide gets a blob of 2.2 on the ground and 2.8 at height
    // 2.
    const float width = std::max(b.size().x, b.size().z) * (1.1f + 0.15f * height);
    const glm::vec3 centre(feet.x, ground + markLift, feet.z);
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1), centre), glm::vec3(width, 1, width));
    blobs_.push_back({model, Bounds::fromCenterSize(centre, {width, 0.1f, width}),
                      glm::vec4(1, 1, 1, strength), &blobMaterial_, blobTexture_});
  }
}

void DrawList::gatherDecals(const RenderWorld& world) {
  decals_.clear();
  for (Projector* p : world.projectors()) {
    const Material* material = p->material().get();
    if (!material || p->orthographicSize() <= 0) continue;
    const Transform& t = p->transform();
    const glm::vec3 origin = t.position();
    float ground = 0;
    if (!groundBelow(origin, p->farClipPlane(), ground)) continue;
    // The decal's heading is the projector's up direction laid flat. When up is vertical that
    // leaves nothing, so forward is tried, and +z last.
    glm::vec3 along = flat(t.up());
    if (glm::dot(along, along) < 1e-6f) along = flat(t.forward());
    if (glm::dot(along, along) < 1e-6f) along = {0, 0, 1};
    // With x before z this is the turn about +y that carries +z onto the heading: (1, 0, 0) gives
    // 90 degrees.
    const float yaw = std::atan2(along.x, along.z);
    // The orthographic size is half the extent: a size of 1.5 with an aspect of 2 gives a depth of
    // 3 and a width of 6.
    const float depth = 2 * p->orthographicSize();
    const float width = depth * p->aspectRatio();
    const glm::vec3 centre(origin.x, ground + markLift, origin.z);
    glm::mat4 model = glm::translate(glm::mat4(1), centre);
    model = glm::rotate(model, yaw, glm::vec3(0, 1, 0));
    // Applied to the quad in reverse order of these calls: scaled first, then turned, then moved
    // into place.
    model = glm::scale(model, glm::vec3(width, 1, depth));
    std::shared_ptr<const Texture> texture = material->getTexture("_ShadowTex");
    if (!texture) texture = material->mainTexture();
    const float reach = std::max(width, depth);
    decals_.push_back({model, Bounds::fromCenterSize(centre, {reach, 0.1f, reach}), glm::vec4(1),
                       material, std::move(texture)});
  }
}

void DrawList::build(const Camera& camera, const std::vector<ParticleSystem*>& particles) {
  const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
  const Frustum frustum(viewProj);
  const glm::vec3 eye = camera.transform().position();
  const uint32_t mask = camera.cullingMask();
  // Past the end of the fog everything is the background colour: nothing there needs drawing.
  const bool fogged = camera.fogEnd() > camera.fogStart();
  const float reach =
      fogged ? std::min(camera.farClipPlane(), camera.fogEnd()) : camera.farClipPlane();
  const auto inReach = [&](const Bounds& b) {
    // Measured to the nearest point of the box, so a large object stays while any part of it is
    // within reach.
    return glm::distance(eye, glm::clamp(eye, b.min, b.max)) <= reach;
  };

  opaqueEntries_.clear();
  blendedEntries_.clear();
  culled_ = 0;
  visible_ = 0;
  for (const Item& item : items_) {
    // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined.
    // Objects left out by layer are not counted as culled.
    if (item.layer < 0 || item.layer > 31 || !(mask & (1u << item.layer))) continue;
    if (!frustum.sees(item.bounds) || !inReach(item.bounds)) {
      ++culled_;
      continue;
    }
    const float fade = item.renderer->fade();
    if (fade <= 0) {
      ++culled_;
      continue;
    }
    ++visible_;
    const auto& materials = item.renderer->sharedMaterials();
    const std::shared_ptr<const Mesh>* mesh = &item.renderer->mesh();
    const float distance = glm::distance(eye, item.bounds.center());
    // A half-diagonal of 1 at distance 100 gives 0.01 and switches to the low detail. Multiplying
    // by the distance avoids dividing when the eye is at the centre.
    if ((*mesh)->lowDetail() && glm::length(item.bounds.extents()) < lowDetailBelow * distance)
      mesh = &(*mesh)->lowDetail();
    const int subMeshes = (*mesh)->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
      // Sub-meshes beyond the material list reuse its last entry: two materials on four sub-meshes
      // give 0, 1, 1, 1.
      const Material* m = materials[std::min<size_t>(s, materials.size() - 1)].get();
      if (!m) continue;
      // An opaque object that is partly faded goes to the blended list, because what lies behind
      // it must already be drawn.
      const Entry e{&item, mesh, static_cast<uint32_t>(s), m, m->mainTexture(), distance, fade};
      (m->blended() || fade < 1 ? blendedEntries_ : opaqueEntries_).push_back(e);
    }
  }

  // Puts equal texture, material, mesh, sub-mesh and mirroring side by side, since emit() merges
  // only neighbours. An entry without a texture sorts as id 0.
  std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [](const Entry& a, const Entry& b) {
    const uint64_t ta = a.texture ? a.texture->id() : 0, tb = b.texture ? b.texture->id() : 0;
    if (ta != tb) return ta < tb;
    if (a.material != b.material) return a.material->id() < b.material->id();
    const uint64_t ma = (*a.mesh)->id(), mb = (*b.mesh)->id();
    if (ma != mb) return ma < mb;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    return a.item->mirrored < b.item->mirrored;
  });
  // Farthest first, so nearer surfaces blend over those behind. Being stable, it keeps the
  // gathered order at equal distance, as between the sub-meshes of one object.
  std::stable_sort(blendedEntries_.begin(), blendedEntries_.end(),
                   [](const Entry& a, const Entry& b) { return a.distance > b.distance; });

  instances_.clear();
  opaque_.clear();
  blended_.clear();
  groundMarks_.clear();
  emit(opaque_, opaqueEntries_);
  emit(blended_, blendedEntries_);

  const auto markDraws = [&](const std::vector<Mark>& marks, bool shareOneDraw) {
    for (const Mark& mark : marks) {
      if (!frustum.sees(mark.bounds) || !inReach(mark.bounds)) continue;
      // A draw covers a contiguous range of instances_, so it can grow only while that range ends
      // at the back: first 10 with count 3 takes instance 13. Blobs share one material and texture
      // and can merge; decals may differ in texture, so each gets its own draw.
      const bool extend = shareOneDraw && !groundMarks_.empty() &&
                          groundMarks_.back().material == mark.material &&
                          groundMarks_.back().firstInstance + groundMarks_.back().instanceCount ==
                              instances_.size();
      if (!extend)
        groundMarks_.push_back(
            {groundQuad_, 0, mark.material, mark.texture, false, instances_.size(), 0});
      instances_.push_back({mark.model, mark.tint});
      ++groundMarks_.back().instanceCount;
    }
  };
  markDraws(blobs_, true);
  markDraws(decals_, false);

  buildParticles(camera, particles, reach);
}

void DrawList::emit(std::vector<Draw>& out, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    const std::shared_ptr<const Mesh>& mesh = *e.mesh;
    // Compares with the last draw only, so the sorted order is never changed to gain a merge. The
    // texture needs no comparison because it comes from the material.
    const bool extend = !out.empty() && out.back().material == e.material &&
                        out.back().mesh == mesh && out.back().subMesh == e.subMesh &&
                        out.back().mirrored == e.item->mirrored;
    if (!extend)
      out.push_back(
          {mesh, e.subMesh, e.material, e.texture, e.item->mirrored, instances_.size(), 0});
    instances_.push_back({e.item->world, glm::vec4(1, 1, 1, e.fade)});
    ++out.back().instanceCount;
  }
}

void DrawList::buildParticles(const Camera& camera, const std::vector<ParticleSystem*>& systems,
                              float reach) {
  particleVertices_.clear();
  sortedParticles_.clear();
  const glm::quat q = camera.transform().rotation();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 ahead = q * glm::vec3(0, 0, 1);
  const uint32_t mask = camera.cullingMask();
  for (const ParticleSystem* system : systems) {
    if (!system) continue;
    const int layer = system->gameObject().layer();
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
    for (const Particle& p : system->particles()) {
      // Depth along the viewing direction, not distance, so the cut runs parallel to the near
      // plane.
      const float depth = glm::dot(p.position - eye, ahead);
      if (depth > camera.nearClipPlane() && depth < reach) sortedParticles_.push_back(&p);
    }
  }
  // Sorted across all systems together, farthest first, so overlapping particles of two systems
  // blend in the right order.
  std::sort(sortedParticles_.begin(), sortedParticles_.end(),
            [&](const Particle* a, const Particle* b) {
              return glm::dot(a->position - eye, ahead) > glm::dot(b->position - eye, ahead);
            });
  const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0);
  for (const Particle* p : sortedParticles_) {
    // Built from the camera's own right and up axes, so each quad faces the view; size is its full
    // width, hence the half.
    const glm::vec3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
    const ParticleVertex v0{p->position - r - u, {0, 0}, p->color},
        v1{p->position + r - u, {1, 0}, p->color}, v2{p->position + r + u, {1, 1}, p->color},
        v3{p->position - r + u, {0, 1}, p->color};
    // Two triangles sharing the diagonal from v0 to v2, written as six vertices so no index list
    // is needed.
    particleVertices_.insert(particleVertices_.end(), {v0, v1, v2, v0, v2, v3});
  }
}

}  // namespace engine
