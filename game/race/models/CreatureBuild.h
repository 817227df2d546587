// What building one creature model needs: its root with animator and pose, its body pivot, its
// own materials (the skin and the accents, so that dressing one racer's creature leaves the
// others as they are) and the body mesh being merged.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/race/Animals.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/CreaturePose.h"
#include "game/race/models/ModelKit.h"

namespace models {

class CreatureBuild {
 public:
  using Type = engine::PrimitiveType;

  CreatureBuild(Animals animal, engine::GameObject& holder, const ModelStyle& style,
                engine::Ref<engine::Animator> racer);

  // The body pivot: at ground level, child 0 of the root unless the model adds children first.
  engine::GameObject& MakeBody();

  // Accent material of this model.
  std::shared_ptr<engine::Material> Paint(std::string_view name, const glm::vec4& color);
  // A drawn part under parent.
  engine::GameObject& Part(engine::GameObject& parent, std::string name, Type type,
                           const glm::vec3& size, const glm::vec3& position,
                           std::shared_ptr<engine::Material> material,
                           const glm::vec3& euler = glm::vec3(0));
  // A pivot with a part hanging from it, so that the part swings about the pivot.
  engine::GameObject& Limb(engine::GameObject& parent, std::string name, Type type,
                           const glm::vec3& size, const glm::vec3& pivot,
                           std::shared_ptr<engine::Material> material,
                           const glm::vec3& euler = glm::vec3(0));
  // Adds a primitive to the skinned body mesh, in material slot `slot`.
  void Mesh(Type type, const glm::vec3& size, const glm::vec3& position,
            const glm::vec3& euler = glm::vec3(0), int slot = 0,
            const glm::vec3& scale = glm::vec3(1));
  // Draws the merged body mesh on the body pivot with the skin alone.
  engine::SkinnedMeshRenderer& FinishBody();
  // The same with one material per slot, in slot order.
  engine::SkinnedMeshRenderer& FinishBody(std::vector<std::shared_ptr<engine::Material>> slots);
  // The racer's band at the neck and the hat worn with collected skins (hidden).
  void Collar(engine::GameObject& parent, const glm::vec3& position, const glm::vec3& size,
              const glm::vec3& euler = glm::vec3(0));
  void Hat(engine::GameObject& parent, const glm::vec3& position, float size);
  // Two eyes on a head facing +z, `apart` between them.
  void Eyes(engine::GameObject& head, const glm::vec3& centre, float apart, float size);
  // Four legs swinging in a trot: each hangs from a hip at (±x, hip height, ±z).
  void Legs(float x, float frontZ, float backZ, float hip, const glm::vec3& size,
            std::shared_ptr<engine::Material> material, float stride = 28);
  // The common body poses: lying on its side when dead, sunk when swimming.
  void CommonPoses(float bob, float sink);
  // The racer's body controller: models stand still while it is "Idle".
  const engine::Ref<engine::Animator>& Racer() const { return racer_; }

  Animals animal;
  engine::GameObject& root;
  std::shared_ptr<engine::Material> skin;
  // Made by MakeBody: the pivot, and the animator with its pose (on the root; the spider's on its
  // body).
  engine::GameObject* body = nullptr;
  engine::Animator* animator = nullptr;
  CreaturePose* pose = nullptr;

 private:
  const ModelStyle& style_;
  engine::Ref<engine::Animator> racer_;
  MergedMesh mesh_;
};

// One builder per creature; each fills the model under build.root.
void BuildLeopard(CreatureBuild& b);
void BuildElephant(CreatureBuild& b);
void BuildShark(CreatureBuild& b);
void BuildBird(CreatureBuild& b);
void BuildMonkey(CreatureBuild& b);
void BuildSnake(CreatureBuild& b);
void BuildSpider(CreatureBuild& b);
void BuildBull(CreatureBuild& b);
void BuildPenguin(CreatureBuild& b);
void BuildGorilla(CreatureBuild& b);
void BuildCamel(CreatureBuild& b);
void BuildPig(CreatureBuild& b);
void BuildSquirrel(CreatureBuild& b);
void BuildTurtle(CreatureBuild& b);
void BuildDuck(CreatureBuild& b);

}  // namespace models
