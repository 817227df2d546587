/*
 * Assembles one creature model out of primitives. The constructor makes the hidden root and the
 * skin; MakeBody() must run before FinishBody(), Legs() and CommonPoses(), which use the pointers
 * it sets. Mesh() gathers shapes into a single mesh that FinishBody() puts on the body pivot,
 * while Part() and Limb() create separate objects that can be moved or hidden on their own.
 */
#include "game/race/models/CreatureBuild.h"

#include "engine/core/Engine.h"
#include "game/race/models/CreatureSkins.h"
#include "game/race/models/ModelControllers.h"

namespace models {

// style is kept by reference, so it has to outlive the build.
CreatureBuild::CreatureBuild(Animals animal, engine::GameObject& holder, const ModelStyle& style,
                             engine::Ref<engine::Animator> racer)
    : animal(animal),
      root(holder.engine().createObject(std::string(AnimalName(animal)), &holder.transform())),
      style_(style),
      racer_(std::move(racer)),
      mesh_(std::string(AnimalName(animal)) + " body") {
  root.transform().setLocalPosition({0, RestHeight(animal), 0});
  root.setActive(false);
  skin = models::Paint(std::string(AnimalName(animal)) + " skin", glm::vec4(1));
  skin->setMainTexture(CreatureSkin(animal, 0));
}

engine::GameObject& CreatureBuild::MakeBody() {
  // Cancels the root's rest height: the spider's root sits at 0.241 and its body at -0.241 below
  // that, which puts the pivot back at the holder's level.
  body = &Joint(root, "Body", {0, -RestHeight(animal), 0});
  engine::GameObject& owner = animal == Animals::Spider ? *body : root;
  animator = &owner.addComponent<engine::Animator>();
  animator->setController(&CreatureController());
  pose = &owner.addComponent<CreaturePose>();
  // Bind() records the body's present local pose as its rest pose, so the pivot must already be in
  // place.
  pose->Bind(*animator, racer_, *body);
  return *body;
}

std::shared_ptr<engine::Material> CreatureBuild::Paint(std::string_view name,
                                                       const glm::vec4& color) {
  const std::string_view animalName = AnimalName(animal);
  std::string full;
  full.reserve(animalName.size() + 1 + name.size());
  full.append(animalName).append(" ").append(name);
  // The qualifier reaches the kit's function; a plain Paint would find this class's own member
  // instead.
  return models::Paint(std::move(full), color);
}

engine::GameObject& CreatureBuild::Part(engine::GameObject& parent, std::string name, Type type,
                                        const glm::vec3& size, const glm::vec3& position,
                                        std::shared_ptr<engine::Material> material,
                                        const glm::vec3& euler) {
  return models::Part(parent, std::move(name), type, size, position, std::move(material), euler);
}

// The part is centred half of size.y below the joint: with size.y at 0.6 it sits at -0.3, so
// turning the returned joint swings it about its upper end.
engine::GameObject& CreatureBuild::Limb(engine::GameObject& parent, std::string name, Type type,
                                        const glm::vec3& size, const glm::vec3& pivot,
                                        std::shared_ptr<engine::Material> material,
                                        const glm::vec3& euler) {
  engine::GameObject& joint = Joint(parent, name, pivot, euler);
  // name is given up here, so the joint has to be named first.
  models::Part(joint, std::move(name) + " part", type, size, {0, -size.y * 0.5f, 0},
               std::move(material));
  return joint;
}

void CreatureBuild::Mesh(Type type, const glm::vec3& size, const glm::vec3& position,
                         const glm::vec3& euler, int slot, const glm::vec3& scale) {
  mesh_.add(type, size, position, euler, slot, scale);
}

// Suits a body whose Mesh() calls all used slot 0, as it supplies one material.
engine::SkinnedMeshRenderer& CreatureBuild::FinishBody() {
  return FinishBody({skin});
}

// Builds from the shapes gathered so far, so the Mesh() calls come before it.
engine::SkinnedMeshRenderer& CreatureBuild::FinishBody(
    std::vector<std::shared_ptr<engine::Material>> slots) {
  return Skin(*body, mesh_.build(), std::move(slots));
}

void CreatureBuild::Collar(engine::GameObject& parent, const glm::vec3& position,
                           const glm::vec3& size, const glm::vec3& euler) {
  Part(parent, "Collar", Type::cylinder, size, position, Paint("collar", style_.collar), euler);
}

void CreatureBuild::Hat(engine::GameObject& parent, const glm::vec3& position, float size) {
  // Sized up from the head's measure so the hat reads as worn gear even where the racer is small
  // on screen; the red band sets it off from gold and yellow coats.
  constexpr float kHatScale = 1.5f;
  // A size of 0.2 gives s = 0.3, and with it a brim 0.42 wide and a crown 0.3 high.
  const float s = size * kHatScale;
  // The three parts share this pivot, so one switch shows or hides the whole hat.
  engine::GameObject& props = Joint(parent, "Props", position);
  const auto gold = Paint("hat", {0.98f, 0.78f, 0.12f, 1});
  const auto band = Paint("hat band", {0.85f, 0.12f, 0.16f, 1});
  Part(props, "Brim", Type::cylinder, {s * 1.4f, s * 0.08f, s * 1.4f}, {0, 0, 0}, gold);
  Part(props, "Band", Type::cylinder, {s * 0.86f, s * 0.22f, s * 0.86f}, {0, s * 0.12f, 0}, band);
  Part(props, "Crown", Type::cone, {s * 0.8f, s, s * 0.8f}, {0, s * 0.04f, 0}, gold);
  props.setActive(false);
}

void CreatureBuild::Eyes(engine::GameObject& head, const glm::vec3& centre, float apart,
                         float size) {
  const auto black = Paint("eye", {0.05f, 0.05f, 0.06f, 1});
  const glm::vec3 s(size);
  // Each eye is moved by half of apart, so 0.2 places them at -0.1 and 0.1 from centre.
  Part(head, "Eye left", Type::sphere, s, centre + glm::vec3(-apart * 0.5f, 0, 0), black);
  Part(head, "Eye right", Type::sphere, s, centre + glm::vec3(apart * 0.5f, 0, 0), black);
}

void CreatureBuild::Legs(float x, float frontZ, float backZ, float hip, const glm::vec3& size,
                         std::shared_ptr<engine::Material> material, float stride) {
  struct Leg {
    const char* name;
    float x, z, phase;
  };
  // Diagonal legs share a phase and the two pairs are half a cycle apart, so one pair swings
  // forward while the other swings back.
  const Leg legs[] = {{"Leg front left", -x, frontZ, 0},
                      {"Leg front right", x, frontZ, 0.5f},
                      {"Leg back left", -x, backZ, 0.5f},
                      {"Leg back right", x, backZ, 0}};
  for (const Leg& leg : legs) {
    engine::GameObject& joint =
        Limb(*body, leg.name, Type::capsule, size, {leg.x, hip, leg.z}, material);
    pose->Swing({"Move", "Run"}, joint, {1, 0, 0}, 0, stride, leg.phase);
    // Swimming widens the stroke by 1.4: the default stride of 28 degrees becomes 39.2.
    pose->Swing({"Swim"}, joint, {1, 0, 0}, 0, stride * 1.4f, leg.phase);
  }
}

// A dead body is rolled 90 degrees about z and lifted by 0.1, without bob. A swimming one lies
// lower by sink and keeps 0.3 of the bob, so 0.1 becomes 0.03. A later SetBody() for the same
// state replaces the entry made here.
void CreatureBuild::CommonPoses(float bob, float sink) {
  pose->SetBody("Move", {{0, 0, 0}, {0, 0, 0}, bob});
  pose->SetBody("Run", {{0, 0, 0}, {0, 0, 0}, bob});
  pose->SetBody("Dead", {{0, 0.1f, 0}, {0, 0, 90}, 0});
  pose->SetBody("Swim", {{0, -sink, 0}, {0, 0, 0}, bob * 0.3f});
}

}  // namespace models
