#include "game/race/models/HunterModel.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/models/BoneFollower.h"
#include "game/race/models/CreaturePose.h"
#include "game/race/models/ModelControllers.h"
#include "game/race/models/ModelKit.h"

namespace models {
namespace {

using Type = engine::PrimitiveType;

// The share of a limb's spin lost each second once the hunter is knocked down: a rig thrown onto
// the track tumbles, rolls a little and lies still instead of rocking on for seconds, and a rig at
// rest costs the physics nothing.
constexpr float kLimbSpinDrag = 0.9f;

// The child indices from the hunter's node to the weapon.
constexpr int kWeaponPath[] = {1, 2, 0, 0, 2, 0, 0, 0, 0};

struct Colors {
  glm::vec4 tunic;
  glm::vec4 trousers;
};

// A limb of the ragdoll: a kinematic body with its collider off, centred at centre, jointed to the
// part above.
void MakeLimp(engine::GameObject& part, const glm::vec3& size, Type type, const glm::vec3& centre,
              engine::Rigidbody* above) {
  auto& body = part.addComponent<engine::Rigidbody>();
  body.setIsKinematic(true);
  body.setMass(1.5f);
  body.setAngularDamping(kLimbSpinDrag);
  engine::Collider* collider = nullptr;
  if (type == Type::capsule) {
    auto& capsule = part.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(size.x * 0.5f);
    capsule.setHeight(size.y);
    collider = &capsule;
  } else {
    auto& box = part.addComponent<engine::BoxCollider>();
    box.setSize(size);
    collider = &box;
  }
  collider->setCenter(centre);
  collider->setEnabled(false);
  if (above) {
    auto& joint = part.addComponent<engine::CharacterJoint>();
    joint.setConnectedBody(above);
    joint.setAxis({0, 1, 0});
    joint.setSwingAxis({1, 0, 0});
  }
}

// A drawn part of the rig at a joint, hanging below it by half its height. Its shape is listed in
// `shapes`, to be moved behind the joint's other children once the rig is complete. It has no body:
// fallen, it keeps its pose on the part above.
engine::GameObject& Carried(engine::GameObject& parent, std::string name, Type type,
                            const glm::vec3& size, const glm::vec3& at,
                            std::shared_ptr<engine::Material> material,
                            std::vector<engine::GameObject*>& shapes, bool hanging = true) {
  engine::GameObject& joint = Joint(parent, name, at);
  const glm::vec3 centre = hanging ? glm::vec3(0, -size.y * 0.5f, 0) : glm::vec3(0);
  shapes.push_back(
      &Part(joint, std::move(name) + " shape", type, size, centre, std::move(material)));
  return joint;
}

// A drawn part of the rig with a body of its own: a limb of the ragdoll.
engine::GameObject& Bone(engine::GameObject& parent, std::string name, Type type,
                         const glm::vec3& size, const glm::vec3& at,
                         std::shared_ptr<engine::Material> material, engine::Rigidbody* above,
                         std::vector<engine::GameObject*>& shapes, bool hanging = true) {
  engine::GameObject& joint =
      Carried(parent, std::move(name), type, size, at, std::move(material), shapes, hanging);
  MakeLimp(joint, size, type, hanging ? glm::vec3(0, -size.y * 0.5f, 0) : glm::vec3(0), above);
  return joint;
}

}  // namespace

void BuildHunterModel(engine::GameObject& node, HunterKind kind) {
  const bool sword = kind == HunterKind::sword;
  const Colors colors = sword ? Colors{{0.55f, 0.14f, 0.12f, 1}, {0.25f, 0.2f, 0.16f, 1}}
                              : Colors{{0.3f, 0.42f, 0.2f, 1}, {0.42f, 0.3f, 0.18f, 1}};
  const auto tunic = Paint(sword ? "Sword hunter tunic" : "Hunter tunic", colors.tunic);
  const auto trousers = Paint("Hunter trousers", colors.trousers);
  const auto skin = Paint("Hunter skin", {0.86f, 0.66f, 0.5f, 1});
  const auto wood = Paint("Hunter weapon shaft", {0.55f, 0.4f, 0.25f, 1});
  const auto steel = Paint("Hunter weapon blade", {0.78f, 0.8f, 0.84f, 1});

  std::vector<engine::GameObject*> shapes;
  engine::GameObject& body = Joint(node, "Body", {0, 0, 0});
  engine::GameObject& rig = Joint(node, "Rig", {0, 0, 0});
  auto& rigAnimator = rig.addComponent<engine::Animator>();
  rigAnimator.setController(&RigController());

  engine::GameObject& legLeft = Bone(rig, "Leg left", Type::capsule, {0.2f, 0.9f, 0},
                                     {-0.13f, 0.92f, 0}, trousers, nullptr, shapes);
  engine::GameObject& legRight = Bone(rig, "Leg right", Type::capsule, {0.2f, 0.9f, 0},
                                      {0.13f, 0.92f, 0}, trousers, nullptr, shapes);
  engine::GameObject& hips = Bone(rig, "Hips", Type::box, {0.44f, 0.22f, 0.26f}, {0, 0.98f, 0},
                                  trousers, nullptr, shapes, false);
  auto* hipsBody = hips.getComponent<engine::Rigidbody>();
  for (engine::GameObject* leg : {&legLeft, &legRight}) {
    auto& joint = leg->addComponent<engine::CharacterJoint>();
    joint.setConnectedBody(hipsBody);
  }
  engine::GameObject& spine = Joint(hips, "Spine", {0, 0.12f, 0});
  engine::GameObject& chest = Bone(spine, "Chest", Type::box, {0.46f, 0.56f, 0.28f}, {0, 0.28f, 0},
                                   tunic, hipsBody, shapes, false);
  auto* chestBody = chest.getComponent<engine::Rigidbody>();
  // The head rides on the chest and the forearm on the arm: a fallen hunter tumbles as six bodies,
  // few enough to stay cheap, many enough to flail.
  engine::GameObject& head =
      Carried(chest, "Head", Type::sphere, {0.3f, 0.3f, 0.3f}, {0, 0.45f, 0}, skin, shapes, false);
  Part(head, "Hat", Type::cone, {0.34f, 0.26f, 0}, {0, 0.14f, 0}, tunic);
  engine::GameObject& armLeft = Bone(chest, "Arm left", Type::capsule, {0.14f, 0.62f, 0},
                                     {-0.3f, 0.24f, 0}, tunic, chestBody, shapes);
  engine::GameObject& armRight = Bone(chest, "Arm right", Type::capsule, {0.14f, 0.36f, 0},
                                      {0.3f, 0.24f, 0}, tunic, chestBody, shapes);
  engine::GameObject& forearm = Carried(armRight, "Forearm right", Type::capsule, {0.12f, 0.32f, 0},
                                        {0, -0.34f, 0}, skin, shapes);
  engine::GameObject& hand = Joint(forearm, "Hand right", {0, -0.32f, 0});
  engine::GameObject& grip = Joint(hand, "Grip", {0, 0, 0.04f});
  // The weapon is held upright beside the body.
  if (sword) {
    engine::GameObject& axe = Joint(grip, "Axe", {0, 0, 0});
    axe.setTag("Axe");
    Part(axe, "Shaft", Type::cylinder, {0.06f, 0.9f, 0.06f}, {0, 0.3f, 0}, wood);
    Part(axe, "Blade", Type::box, {0.36f, 0.26f, 0.04f}, {0.14f, 0.66f, 0}, steel);
    auto& blade = axe.addComponent<engine::BoxCollider>();
    blade.setIsTrigger(true);
    blade.setSize({0.5f, 0.9f, 0.3f});
    blade.setCenter({0.1f, 0.4f, 0});
  } else {
    engine::GameObject& javelin = Joint(grip, "Javelin", {0, 0, 0});
    Part(javelin, "Shaft", Type::cylinder, {0.06f, 1.7f, 0.06f}, {0, 0.55f, 0}, wood);
    Part(javelin, "Tip", Type::cone, {0.1f, 0.2f, 0}, {0, 1.4f, 0}, steel);
  }

  for (engine::GameObject* shape : shapes)
    shape->transform().setSiblingIndex(shape->transform().parent()->childCount() - 1);

  // The body mesh stays with the chest, stood or fallen.
  MergedMesh torso(sword ? "Sword hunter body" : "Javelin hunter body");
  torso.add(Type::box, {0.5f, 0.3f, 0.32f}, {0, 0.05f, 0})
      .add(Type::box, {0.52f, 0.12f, 0.3f}, {0, -0.2f, 0});
  Skin(body, torso.build(), {tunic});
  body.addComponent<BoneFollower>().bone = chest;

  // The hunter's own controller, and the throw or swing it plays with the right arm.
  auto& animator = node.addComponent<engine::Animator>();
  animator.setController(sword ? &SwordHunterController() : &JavelinHunterController());
  auto& pose = node.addComponent<CreaturePose>();
  pose.Bind(animator, {}, spine);
  pose.PauseWhenOff(rigAnimator);
  if (sword) {
    pose.Swing({"Attack"}, armRight, {1, 0, 0}, -90, 70, 0.25f);
    pose.Swing({"Stand"}, armRight, {1, 0, 0}, -30, 6);
    pose.SetBody("Attack", {{0, 0, 0}, {15, 0, 0}, 0});
  } else {
    pose.Swing({"Throw"}, armRight, {1, 0, 0}, -140, 40);
    pose.Swing({"Stand"}, armRight, {1, 0, 0}, -20, 5);
    pose.SetBody("Throw", {{0, 0, 0}, {-8, 0, 0}, 0});
  }
  pose.Swing({"Stand", "Throw", "Attack"}, armLeft, {0, 0, 1}, -12, 4);
}

engine::GameObject* HunterWeapon(engine::GameObject& node) {
  engine::Transform* t = &node.transform();
  for (int index : kWeaponPath) {
    if (index >= t->childCount()) return nullptr;
    t = &t->child(index);
  }
  return &t->gameObject();
}

engine::GameObject* HunterHips(engine::GameObject& node) {
  if (node.transform().childCount() < 2) return nullptr;
  engine::Transform* hips = node.transform().child(1).find("Hips");
  return hips ? &hips->gameObject() : nullptr;
}

}  // namespace models
