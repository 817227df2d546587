// The swimmers, flyers and crawlers: shark, bird, snake, spider, penguin, turtle and duck. Sizes
// are in metres at scale 1, the model facing +z, feet (or belly) on y = 0.
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "game/race/models/CreatureBuild.h"
#include "game/race/models/CreatureSkins.h"

namespace models {
namespace {

using Type = engine::PrimitiveType;

// A capsule along the race direction on the model's root, off until the race switches it on.
void BodyCapsule(CreatureBuild& b, float radius, float height, const glm::vec3& centre) {
  // The capsule sits on the root, so poses that move or tilt the body pivot leave it in place.
  auto& capsule = b.root.addComponent<engine::CapsuleCollider>();
  // Axis 2 is z, the way the model faces.
  capsule.setDirection(2);
  capsule.setRadius(radius);
  capsule.setHeight(height);
  capsule.setCenter(centre);
  capsule.setEnabled(false);
}

// A small duck: its own animator and pose, the body on its own pivot so that the paddling tween
// of its root (local x) and the pose never touch the same node.
void BuildDuckling(CreatureBuild& b, int number, const glm::vec3& position,
                   const std::shared_ptr<engine::Material>& beak) {
  engine::GameObject& duckling = Joint(b.root, "Duckling " + std::to_string(number), position);
  auto& animator = duckling.addComponent<engine::Animator>();
  // The duckling plays the mother's controller through its own animator, so b.animator must have
  // its controller before this is called.
  animator.setController(b.animator->runtimeAnimatorController());
  animator.setSpeed(1.5f);
  engine::GameObject& body = Joint(duckling, "Body", {0, 0, 0});
  auto& pose = duckling.addComponent<CreaturePose>();
  pose.Bind(animator, b.Racer(), body);
  pose.SetBody("Move", {{0, 0, 0}, {0, 0, 0}, 0.04f});
  pose.SetBody("Swim", {{0, -0.1f, 0}, {0, 0, 0}, 0.02f});
  // A roll of 90 degrees about z lays the duckling on its side.
  pose.SetBody("Dead", {{0, 0.05f, 0}, {0, 0, 90}, 0});
  // All six ducklings use this name, so the first one makes the mesh and the others get it back
  // from build, their add calls being skipped. The material below is still made anew for each.
  MergedMesh mesh("Duckling body");
  mesh.add(Type::sphere, {0.3f, 0, 0}, {0, 0.17f, 0}, {}, 0, {1, 0.85f, 1.2f});
  mesh.add(Type::sphere, {0.2f, 0, 0}, {0, 0.34f, 0.12f});
  auto material = models::Paint("Duckling skin", glm::vec4(1));
  material->setMainTexture(CreatureSkin(Animals::Duck, 0));
  Skin(body, mesh.build(), {material});
  // The turn of 90 degrees about x takes the cone's upward axis to +z, the way the duckling faces.
  Part(body, "Beak", Type::cone, {0.08f, 0.1f, 0}, {0, 0.33f, 0.24f}, beak, {90, 0, 0});
  pose.Swing({"Move", "Swim"}, body, {0, 0, 1}, 0, 8);
}

}  // namespace

// The builders from here on keep one order. MakeBody comes first, as the lines after it use the
// animator, body and pose. Mesh calls gather the body's shapes until FinishBody, and separate
// parts are then hung on the body pivot so that they follow its poses. CommonPoses comes near the
// end, before a model's own body poses.
void BuildShark(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.2f);
  // Stretched by 3 along z against 0.9 across, the sphere becomes a body over three times as long
  // as it is wide.
  b.Mesh(Type::sphere, {0.62f, 0, 0}, {0, 0.42f, 0}, {}, 0, {0.9f, 0.85f, 3.0f});
  b.Mesh(Type::cone, {0.32f, 0.55f, 0}, {0, 0.82f, -0.05f}, {-25, 0, 0});
  b.FinishBody();
  const auto fin = b.Paint("fin", {0.35f, 0.45f, 0.56f, 1});
  // Multiplying x and the y and z angles by side makes each fin the mirror image of the other.
  for (float side : {-1.0f, 1.0f})
    b.Part(*b.body, side < 0 ? "Fin left" : "Fin right", Type::box, {0.5f, 0.04f, 0.26f},
           {side * 0.38f, 0.3f, 0.25f}, fin, {0, side * 25, side * -25});
  // Both tail fins hang on this joint at the rear, so one swing about y sweeps them together.
  // Their positions count from the joint: the high fin lies at z -0.88 - 0.18 = -1.06 on the body.
  engine::GameObject& tail = Joint(*b.body, "Tail", {0, 0.42f, -0.88f});
  b.Part(tail, "Tail fin high", Type::box, {0.05f, 0.6f, 0.22f}, {0, 0.22f, -0.18f}, fin,
         {-40, 0, 0});
  b.Part(tail, "Tail fin low", Type::box, {0.05f, 0.4f, 0.18f}, {0, -0.14f, -0.12f}, fin,
         {40, 0, 0});
  b.pose->Swing({"Move", "Dive"}, tail, {0, 1, 0}, 0, 25);
  b.Part(*b.body, "Mouth", Type::box, {0.3f, 0.03f, 0.08f}, {0, 0.33f, 0.82f},
         b.Paint("mouth", {0.5f, 0.1f, 0.12f, 1}));
  b.Eyes(*b.body, {0, 0.5f, 0.74f}, 0.34f, 0.07f);
  b.Collar(*b.body, {0, 0.42f, 0.45f}, {0.52f, 0.06f, 0.52f}, {90, 0, 0});
  b.Hat(*b.body, {0, 0.72f, 0.5f}, 0.2f);
  b.CommonPoses(0.03f, 0.2f);
  // Set after CommonPoses, so nothing there can replace it. The negative turn about x raises the
  // nose.
  b.pose->SetBody("Dive", {{0, 0.35f, 0}, {-35, 0, 0}, 0});
}

void BuildBird(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(2.2f);
  b.Mesh(Type::sphere, {0.5f, 0, 0}, {0, 0.6f, 0}, {-15, 0, 0}, 0, {0.9f, 0.9f, 1.4f});
  b.Mesh(Type::sphere, {0.34f, 0, 0}, {0, 0.92f, 0.3f});
  // The tail feathers share the body's tilt of -15 degrees; change both together to keep them in
  // line.
  b.Mesh(Type::box, {0.28f, 0.04f, 0.34f}, {0, 0.62f, -0.45f}, {-15, 0, 0});
  b.FinishBody();
  const auto orange = b.Paint("beak", {0.98f, 0.6f, 0.1f, 1});
  b.Part(*b.body, "Beak", Type::cone, {0.12f, 0.24f, 0}, {0, 0.9f, 0.55f}, orange, {90, 0, 0});
  b.Eyes(*b.body, {0, 0.98f, 0.44f}, 0.18f, 0.06f);
  for (float side : {-1.0f, 1.0f}) {
    // The joint is the shoulder. The feathers are 0.6 wide and centred 0.3 further out, so their
    // inner edge lies on the joint and the wing turns about its root, not its middle.
    engine::GameObject& wing =
        Joint(*b.body, side < 0 ? "Wing left" : "Wing right", {side * 0.2f, 0.72f, 0.02f});
    b.Part(wing, "Feathers", Type::box, {0.6f, 0.05f, 0.32f}, {side * 0.3f, 0, -0.04f}, b.skin);
    // The sign of side makes the wings beat in mirror image, both up or both down.
    b.pose->Swing({"Move", "Run", "Swim"}, wing, {0, 0, 1}, 0, side * 45);
    b.Limb(*b.body, side < 0 ? "Leg left" : "Leg right", Type::cylinder, {0.04f, 0.36f, 0.04f},
           {side * 0.1f, 0.38f, 0.02f}, orange);
  }
  b.Collar(*b.body, {0, 0.78f, 0.2f}, {0.3f, 0.05f, 0.3f}, {40, 0, 0});
  b.Hat(*b.body, {0, 1.08f, 0.3f}, 0.16f);
  b.CommonPoses(0.05f, 0.3f);
}

// Only the head goes into the merged mesh. The rest is made of jointed spheres, since it has to
// bend while moving.
void BuildSnake(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.0f);
  b.Mesh(Type::sphere, {0.3f, 0, 0}, {0, 0.16f, 0.78f}, {}, 0, {1, 0.8f, 1.3f});
  b.FinishBody();
  b.Part(*b.body, "Tongue", Type::box, {0.04f, 0.01f, 0.16f}, {0, 0.12f, 1.02f},
         b.Paint("tongue", {0.9f, 0.1f, 0.15f, 1}));
  b.Eyes(*b.body, {0, 0.24f, 0.86f}, 0.16f, 0.05f);
  // The body: a chain of segments, each following the one in front with a delay, so that the
  // slither runs down the snake as a wave.
  engine::GameObject* link = &Joint(*b.body, "Segments", {0, 0.14f, 0.62f});
  for (int i = 0; i < 8; ++i) {
    // Thins from 0.26 at the first segment to 0.26 - 0.126 = 0.134 at the eighth.
    const float thick = 0.26f - 0.018f * i;
    // Each joint is a child of the one before, so a turn carries everything behind it along. The
    // first sits on the "Segments" node and the others 0.2 further back, which puts the eighth at
    // z 0.62 - 1.4 = -0.78 when straight.
    engine::GameObject& segment =
        Joint(*link, "Segment " + std::to_string(i + 1), {0, 0, i == 0 ? 0.0f : -0.2f});
    b.Part(segment, "Scales", Type::sphere, {thick, 0, 0}, {0, 0, 0}, b.skin);
    // The delay grows by 0.12 a segment, up to 0.84 for the last. With equal delays the chain
    // would curl to one side as a whole instead of waving.
    b.pose->Swing({"Move", "Run", "Swim"}, segment, {0, 1, 0}, 0, 14, -0.12f * i);
    link = &segment;
  }
  b.Collar(*b.body, {0, 0.16f, 0.62f}, {0.26f, 0.05f, 0.26f}, {90, 0, 0});
  b.Hat(*b.body, {0, 0.3f, 0.78f}, 0.14f);
  b.CommonPoses(0, 0.1f);
  // Centred on the root, 1.7 along z reaches from -0.85 to 0.85, taking in the head's centre at
  // 0.78 and the last segment's at -0.78.
  BodyCapsule(b, 0.15f, 1.7f, {0, 0.15f, 0});
}

void BuildSpider(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.6f);
  // The body pivot lies at the feet, RestHeight below the root.
  b.Mesh(Type::sphere, {0.62f, 0, 0}, {0, 0.42f, -0.28f}, {}, 0, {1, 0.85f, 1.15f});
  b.Mesh(Type::sphere, {0.38f, 0, 0}, {0, 0.36f, 0.16f});
  b.FinishBody();
  const auto red = b.Paint("eye", {0.9f, 0.1f, 0.1f, 1});
  for (int i = 0; i < 4; ++i) {
    // Gives x = -0.09, -0.03, 0.03 and 0.09, a row evenly spread about the middle.
    const float x = -0.09f + 0.06f * i;
    b.Part(*b.body, "Eye " + std::to_string(i + 1), Type::sphere, glm::vec3(0.05f),
           {x, 0.44f, 0.33f}, red);
  }
  const auto leg = b.Paint("leg", {0.12f, 0.1f, 0.14f, 1});
  // All legs start at the same z, so these yaws alone fan them out from front to back. Multiplied
  // by side, they mirror the left legs to the right.
  const float yaws[] = {-50, -15, 15, 50};
  for (int i = 0; i < 4; ++i)
    for (float side : {-1.0f, 1.0f}) {
      const std::string name =
          std::string(side < 0 ? "Leg left " : "Leg right ") + std::to_string(i + 1);
      engine::GameObject& joint =
          b.Limb(*b.body, name, Type::capsule, {0.06f, 0.6f, 0}, {side * 0.12f, 0.38f, 0.16f}, leg,
                 {0, side * yaws[i], side * 55});
      // Neighbouring legs on a side are offset by 0.5 and so move against each other, while the
      // two legs of a pair share their offset.
      b.pose->Swing({"Move", "Run", "Swim"}, joint, {1, 0, 0}, 0, 22, (i % 2) * 0.5f);
    }
  b.Collar(*b.body, {0, 0.36f, -0.02f}, {0.26f, 0.05f, 0.26f}, {90, 0, 0});
  b.Hat(*b.body, {0, 0.62f, -0.28f}, 0.16f);
  b.CommonPoses(0.03f, 0.2f);
  // Half a turn about z puts the dead spider on its back.
  b.pose->SetBody("Dead", {{0, 0.05f, 0}, {0, 0, 180}, 0});
  BodyCapsule(b, 0.3f, 1.0f, {0, 0.15f, -0.05f});
}

void BuildPenguin(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.4f);
  // On ground the penguin walks upright; without "Running" it slides on its belly.
  b.animator->setBool("Running", true);
  b.Mesh(Type::capsule, {0.58f, 1.0f, 0}, {0, 0.55f, 0});
  b.Mesh(Type::sphere, {0.42f, 0, 0}, {0, 1.06f, 0.02f});
  // The belly goes into slot 1. It is flattened to half its depth and set 0.1 forward so that it
  // shows through the front of the body.
  b.Mesh(Type::sphere, {0.46f, 0, 0}, {0, 0.52f, 0.1f}, {}, 1, {1, 1.6f, 0.5f});
  b.Mesh(Type::sphere, {0.26f, 0, 0}, {0, 1.02f, 0.14f}, {}, 1);
  // The list follows the slot numbers: the skin paints slot 0 and the belly colour slot 1.
  // Swapping them would swap the colours.
  b.FinishBody({b.skin, b.Paint("belly", {0.97f, 0.97f, 0.95f, 1})});
  const auto orange = b.Paint("beak", {0.98f, 0.62f, 0.12f, 1});
  b.Part(*b.body, "Beak", Type::cone, {0.1f, 0.2f, 0}, {0, 1.02f, 0.28f}, orange, {90, 0, 0});
  b.Eyes(*b.body, {0, 1.12f, 0.2f}, 0.16f, 0.05f);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& flipper =
        b.Limb(*b.body, side < 0 ? "Flipper left" : "Flipper right", Type::box, {0.06f, 0.5f, 0.2f},
               {side * 0.3f, 0.86f, 0}, b.skin, {0, 0, side * 15});
    b.pose->Swing({"Run"}, flipper, {0, 0, 1}, 0, side * 20);
    // Upright and belly-down states have separate swings, as the flippers are held at another
    // angle when sliding or swimming. No state may appear in both lists, or two swings would claim
    // the same flipper.
    b.pose->Swing({"Move", "Swim"}, flipper, {0, 0, 1}, side * -70, side * 10);
    // The web is centred 0.08 ahead of this joint, so the foot tips about a point near its heel.
    engine::GameObject& foot =
        Joint(*b.body, side < 0 ? "Foot left" : "Foot right", {side * 0.13f, 0.05f, 0.05f});
    b.Part(foot, "Web", Type::box, {0.16f, 0.05f, 0.24f}, {0, 0, 0.08f}, orange);
    // The offset of 0.5 on one side makes the feet step in turn.
    b.pose->Swing({"Run"}, foot, {1, 0, 0}, 0, 25, side < 0 ? 0 : 0.5f);
  }
  b.Collar(*b.body, {0, 0.9f, 0.02f}, {0.5f, 0.06f, 0.5f});
  b.Hat(*b.body, {0, 1.26f, 0.02f}, 0.2f);
  b.CommonPoses(0.04f, 0.2f);
  // Tips the upright body 80 degrees forward onto its belly. The lift of 0.28 is close to half the
  // body's 0.58 thickness, as the body would otherwise sink into the ground.
  b.pose->SetBody("Move", {{0, 0.28f, 0}, {80, 0, 0}, 0});
  b.pose->SetBody("Swim", {{0, 0.1f, 0}, {80, 0, 0}, 0});
}

void BuildTurtle(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(0.8f);
  b.Mesh(Type::sphere, {0.95f, 0, 0}, {0, 0.32f, 0}, {}, 0, {1, 0.55f, 1.2f});
  b.FinishBody();
  const auto green = b.Paint("skin", {0.45f, 0.7f, 0.35f, 1});
  b.Part(*b.body, "Plastron", Type::cylinder, {0.9f, 0.08f, 0.9f}, {0, 0.16f, 0},
         b.Paint("plastron", {0.86f, 0.78f, 0.5f, 1}));
  engine::GameObject& head = Joint(*b.body, "Head", {0, 0.32f, 0.52f});
  b.Part(head, "Skull", Type::sphere, {0.3f, 0, 0}, {0, 0.04f, 0.16f}, green);
  b.Eyes(head, {0, 0.1f, 0.28f}, 0.14f, 0.05f);
  // The head is tucked only in "Hide" and swung only in the moving states, so the two never
  // compete for the joint. Skull and eyes both hang on it and go in together.
  b.pose->Tuck({"Hide"}, head);
  b.pose->Swing({"Move", "Run", "Swim"}, head, {0, 1, 0}, 0, 8);
  const glm::vec3 feet[] = {
      {-0.36f, 0.2f, 0.34f}, {0.36f, 0.2f, 0.34f}, {-0.36f, 0.2f, -0.34f}, {0.36f, 0.2f, -0.34f}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& leg = b.Limb(*b.body, "Leg " + std::to_string(i + 1), Type::capsule,
                                     {0.16f, 0.24f, 0}, feet[i], green);
    // Legs 0 and 3 are one diagonal pair and 1 and 2 the other, half a cycle apart. This depends
    // on the order of feet: front pair, then rear pair, the negative x side first in each.
    b.pose->Swing({"Move", "Run", "Swim"}, leg, {1, 0, 0}, 0, 30, (i == 0 || i == 3) ? 0 : 0.5f);
    b.pose->Tuck({"Hide"}, leg);
  }
  b.Collar(*b.body, {0, 0.32f, 0.5f}, {0.24f, 0.05f, 0.24f}, {90, 0, 0});
  b.Hat(*b.body, {0, 0.58f, 0}, 0.2f);
  b.CommonPoses(0.02f, 0.25f);
  // Turned over about the pivot at the feet, the shell's centre goes from 0.32 to -0.32, and the
  // lift of 0.5 brings it back to 0.18 above the ground.
  b.pose->SetBody("Dead", {{0, 0.5f, 0}, {0, 0, 180}, 0});
  // The plastron's underside is at 0.16 - 0.04 = 0.12, so lowering the body by 0.12 sets it on the
  // ground while the legs are tucked.
  b.pose->SetBody("Hide", {{0, -0.12f, 0}, {0, 0, 0}, 0});
}

void BuildDuck(CreatureBuild& b) {
  b.MakeBody();
  const auto orange = b.Paint("beak", {0.98f, 0.55f, 0.1f, 1});
  // The six ducklings come first, in a line behind the mother.
  for (int i = 0; i < 6; ++i) BuildDuckling(b, i + 1, {0, 0, -0.75f - 0.42f * i}, orange);
  // MakeBody came before the ducklings, so the body is moved behind them among the root's
  // children. The 6 must match the loop count above.
  b.body->transform().setSiblingIndex(6);
  b.animator->setSpeed(1.2f);
  b.Mesh(Type::sphere, {0.55f, 0, 0}, {0, 0.38f, 0}, {}, 0, {1, 0.8f, 1.35f});
  b.Mesh(Type::sphere, {0.34f, 0, 0}, {0, 0.74f, 0.26f});
  // The turn of -60 degrees about x points the tail cone backwards and slightly up.
  b.Mesh(Type::cone, {0.2f, 0.24f, 0}, {0, 0.46f, -0.4f}, {-60, 0, 0});
  b.FinishBody();
  b.Part(*b.body, "Beak", Type::box, {0.16f, 0.06f, 0.2f}, {0, 0.7f, 0.48f}, orange);
  b.Eyes(*b.body, {0, 0.8f, 0.38f}, 0.18f, 0.06f);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& wing =
        Joint(*b.body, side < 0 ? "Wing left" : "Wing right", {side * 0.26f, 0.46f, 0});
    b.Part(wing, "Feathers", Type::box, {0.08f, 0.22f, 0.46f}, {0, 0, -0.04f}, b.skin);
    // "Swim" is left out, so this swing does not move the wings on water.
    b.pose->Swing({"Move", "Run"}, wing, {0, 0, 1}, 0, side * 25);
    b.Limb(*b.body, side < 0 ? "Foot left" : "Foot right", Type::box, {0.12f, 0.2f, 0.16f},
           {side * 0.12f, 0.18f, 0.04f}, orange);
  }
  b.Collar(*b.body, {0, 0.6f, 0.2f}, {0.28f, 0.05f, 0.28f}, {30, 0, 0});
  b.Hat(*b.body, {0, 0.92f, 0.26f}, 0.16f);
  b.CommonPoses(0.04f, 0.12f);
}

}  // namespace models
