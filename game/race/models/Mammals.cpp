// The four-legged and the climbing creatures: leopard, elephant, bull, camel, pig, gorilla,
// monkey and squirrel. Sizes are in metres at scale 1, the model facing +z, feet on y = 0.
#include "game/race/models/CreatureBuild.h"

namespace models {
namespace {

using Type = engine::PrimitiveType;

// A tail hanging from `at`, wagging sideways while the creature moves.
void Tail(CreatureBuild& b, const glm::vec3& at, const glm::vec3& size, float tilt,
          std::shared_ptr<engine::Material> material, float wag = 20) {
  // A positive tilt about x carries the hanging tip back, towards -z: 15 leaves the tail nearly
  // straight down, 70 holds it almost level behind, and 140 raises it above its root.
  engine::GameObject& tail =
      b.Limb(*b.body, "Tail", Type::capsule, size, at, material, {tilt, 0, 0});
  // A phase of a quarter turn starts the cycle at full wag: 20 * sin(90 degrees) = 20, then -20
  // half a loop later. States outside this list get no wag from here.
  b.pose->Swing({"Move", "Run", "Swim"}, tail, {0, 0, 1}, 0, wag, 0.25f);
}

}  // namespace

// Keeps the order that all the builders here share: MakeBody before b.body and b.animator are
// used, then the Mesh pieces, then FinishBody, and only then the separate parts and their swings,
// with CommonPoses after them.
void BuildLeopard(CreatureBuild& b) {
  b.MakeBody();
  // Swings are timed by the loop of the state's clip, so this sets how quickly the creature steps,
  // not how fast it races. The values here run from 0.8 for the elephant to 1.6 for the squirrel.
  b.animator->setSpeed(1.3f);
  // A capsule stands upright until turned; 90 degrees about x lays it along z, the way the model
  // faces.
  b.Mesh(Type::capsule, {0.48f, 1.35f, 0}, {0, 0.62f, 0}, {90, 0, 0});
  b.Mesh(Type::capsule, {0.3f, 0.45f, 0}, {0, 0.78f, 0.55f}, {50, 0, 0});
  // The last argument stretches the piece along each axis, here a head slightly flat and slightly
  // long.
  b.Mesh(Type::sphere, {0.4f, 0, 0}, {0, 0.9f, 0.75f}, {}, 0, {1, 0.9f, 1.05f});
  b.Mesh(Type::box, {0.18f, 0.14f, 0.16f}, {0, 0.84f, 0.95f});
  b.Mesh(Type::cone, {0.14f, 0.14f, 0}, {-0.13f, 1.08f, 0.72f});
  b.Mesh(Type::cone, {0.14f, 0.14f, 0}, {0.13f, 1.08f, 0.72f});
  b.FinishBody();
  b.Eyes(*b.body, {0, 0.96f, 0.92f}, 0.18f, 0.07f);
  b.Part(*b.body, "Nose", Type::sphere, glm::vec3(0.07f), {0, 0.88f, 1.03f},
         b.Paint("nose", {0.15f, 0.08f, 0.06f, 1}));
  b.Legs(0.16f, 0.42f, -0.42f, 0.52f, {0.14f, 0.56f, 0.14f}, b.skin, 32);
  Tail(b, {0, 0.72f, -0.64f}, {0.09f, 0.8f, 0}, 70, b.skin, 25);
  b.Collar(*b.body, {0, 0.8f, 0.5f}, {0.36f, 0.07f, 0.36f}, {50, 0, 0});
  b.Hat(*b.body, {0, 1.1f, 0.72f}, 0.22f);
  b.CommonPoses(0.06f, 0.45f);
}

void BuildElephant(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(0.8f);
  b.Mesh(Type::capsule, {0.95f, 1.5f, 0}, {0, 1.0f, -0.05f}, {90, 0, 0});
  b.Mesh(Type::sphere, {0.72f, 0, 0}, {0, 1.3f, 0.75f});
  b.FinishBody();
  const auto ivory = b.Paint("tusk", {0.96f, 0.94f, 0.86f, 1});
  const auto pink = b.Paint("ear", {0.62f, 0.56f, 0.6f, 1});
  // side is -1 for left and 1 for right. It multiplies the x offsets and the turn about y, which
  // mirrors one set of numbers to both sides.
  for (float side : {-1.0f, 1.0f}) {
    // The ear hangs on a joint of its own so that the swing turns it about its root; swinging the
    // disc itself would spin it about its centre.
    engine::GameObject& ear = models::Joint(*b.body, side < 0 ? "Ear left" : "Ear right",
                                            {side * 0.3f, 1.38f, 0.62f}, {0, side * -20, 0});
    b.Part(ear, "Ear", Type::cylinder, {0.75f, 0.05f, 0.75f}, {side * 0.32f, -0.08f, 0}, pink,
           {0, 0, 90});
    // Half a turn of phase flips the sign: when the left joint is at 12 degrees the right is at
    // -12. Mirrored across the head, that brings both ears forward together.
    b.pose->Swing({"Move", "Run", "Swim"}, ear, {0, 1, 0}, 0, 12, side < 0 ? 0 : 0.5f);
    // Turned 70 degrees about x, the cone's tip points forward and a little up.
    b.Part(*b.body, side < 0 ? "Tusk left" : "Tusk right", Type::cone, {0.1f, 0.4f, 0},
           {side * 0.16f, 1.05f, 1.05f}, ivory, {70, 0, 0});
  }
  // The trunk: three pieces, each hanging from the one above, curling as the elephant walks.
  engine::GameObject* link = b.body;
  // The first piece is placed in the body's space; from the second on, `at` is measured from the
  // piece above.
  glm::vec3 at(0, 1.2f, 1.08f);
  for (int i = 0; i < 3; ++i) {
    const float thick = 0.2f - 0.04f * i;
    // Each piece inherits the turns above it, so the tilts add up at rest to -20, -35 and -50
    // degrees, curling the tip forward. Storing the new piece in link is what makes the next one
    // hang from it.
    link = &b.Limb(*link, "Trunk " + std::to_string(i + 1), Type::capsule, {thick, 0.42f, 0}, at,
                   b.skin, {i == 0 ? -20.0f : -15.0f, 0, 0});
    // Phases of 0, 0.15 and 0.3 of a turn keep the pieces out of step, so the bend travels along
    // the trunk instead of swinging it as one stiff rod.
    b.pose->Swing({"Move", "Run", "Swim"}, *link, {1, 0, 0}, 0, 10, 0.15f * i);
    // The pieces are 0.42 long but set 0.36 apart; the overlap of 0.06 hides the seams when the
    // trunk bends.
    at = {0, -0.36f, 0};
  }
  b.Eyes(*b.body, {0, 1.42f, 1.05f}, 0.34f, 0.07f);
  b.Legs(0.28f, 0.45f, -0.5f, 0.72f, {0.3f, 0.74f, 0.3f}, b.skin, 18);
  Tail(b, {0, 1.1f, -0.8f}, {0.06f, 0.5f, 0}, 15, b.skin, 15);
  b.Collar(*b.body, {0, 1.18f, 0.46f}, {0.72f, 0.1f, 0.72f}, {70, 0, 0});
  b.Hat(*b.body, {0, 1.64f, 0.72f}, 0.3f);
  b.CommonPoses(0.04f, 0.6f);
}

void BuildBull(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.1f);
  b.Mesh(Type::capsule, {0.78f, 1.35f, 0}, {0, 0.86f, -0.05f}, {90, 0, 0});
  b.Mesh(Type::sphere, {0.6f, 0, 0}, {0, 1.02f, 0.32f});
  b.Mesh(Type::box, {0.44f, 0.42f, 0.48f}, {0, 0.92f, 0.78f}, {20, 0, 0});
  b.Mesh(Type::box, {0.36f, 0.22f, 0.18f}, {0, 0.8f, 1.02f});
  b.FinishBody();
  const auto horn = b.Paint("horn", {0.95f, 0.9f, 0.78f, 1});
  for (float side : {-1.0f, 1.0f}) {
    // The right horn turns -65 degrees about z and the left 65, which lays both tips outward from
    // the head.
    b.Part(*b.body, side < 0 ? "Horn left" : "Horn right", Type::cone, {0.13f, 0.48f, 0},
           {side * 0.36f, 1.2f, 0.78f}, horn, {0, 0, side * -65});
    b.Part(*b.body, side < 0 ? "Ear left" : "Ear right", Type::sphere, {0.14f, 0, 0},
           {side * 0.27f, 1.04f, 0.7f}, b.skin);
  }
  // Turned 90 degrees about x, the thin disc shows its flat face to the front.
  b.Part(*b.body, "Nose ring", Type::cylinder, {0.16f, 0.03f, 0.16f}, {0, 0.72f, 1.1f},
         b.Paint("ring", {0.95f, 0.78f, 0.2f, 1}), {90, 0, 0});
  b.Eyes(*b.body, {0, 1.02f, 1.0f}, 0.3f, 0.07f);
  b.Legs(0.22f, 0.45f, -0.45f, 0.6f, {0.2f, 0.62f, 0.2f}, b.skin, 26);
  Tail(b, {0, 1.0f, -0.72f}, {0.06f, 0.6f, 0}, 20, b.skin);
  b.Collar(*b.body, {0, 0.98f, 0.58f}, {0.58f, 0.08f, 0.58f}, {70, 0, 0});
  b.Hat(*b.body, {0, 1.2f, 0.78f}, 0.24f);
  b.CommonPoses(0.05f, 0.5f);
}

void BuildCamel(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(0.9f);
  b.Mesh(Type::capsule, {0.6f, 1.25f, 0}, {0, 1.12f, -0.05f}, {90, 0, 0});
  b.Mesh(Type::sphere, {0.5f, 0, 0}, {0, 1.46f, 0.22f}, {}, 0, {0.9f, 1, 1});
  b.Mesh(Type::sphere, {0.5f, 0, 0}, {0, 1.46f, -0.3f}, {}, 0, {0.9f, 1, 1});
  // The neck leans 35 degrees forward, and the collar below depends on it: its centre, 0.2 higher
  // and 0.14 further forward, lies on the neck's axis (0.2 * tan 35 = 0.14) and it has the same
  // tilt. Move or tilt the two together.
  b.Mesh(Type::capsule, {0.24f, 0.8f, 0}, {0, 1.42f, 0.62f}, {35, 0, 0});
  b.Mesh(Type::sphere, {0.3f, 0, 0}, {0, 1.8f, 0.9f}, {15, 0, 0}, 0, {0.9f, 0.95f, 1.7f});
  b.Mesh(Type::sphere, {0.1f, 0, 0}, {-0.1f, 1.96f, 0.8f});
  b.Mesh(Type::sphere, {0.1f, 0, 0}, {0.1f, 1.96f, 0.8f});
  b.FinishBody();
  b.Eyes(*b.body, {0, 1.88f, 1.06f}, 0.2f, 0.06f);
  b.Legs(0.2f, 0.4f, -0.45f, 0.95f, {0.13f, 0.98f, 0.13f}, b.skin, 24);
  Tail(b, {0, 1.2f, -0.7f}, {0.06f, 0.5f, 0}, 15, b.skin, 15);
  b.Collar(*b.body, {0, 1.62f, 0.76f}, {0.28f, 0.07f, 0.28f}, {35, 0, 0});
  b.Hat(*b.body, {0, 1.96f, 0.92f}, 0.2f);
  b.CommonPoses(0.05f, 0.7f);
}

void BuildPig(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.4f);
  // Stretched by 1.45, the 0.75 ball is about 1.09 long and ends near z = -0.59, just behind the
  // tail's joint at -0.58.
  b.Mesh(Type::sphere, {0.75f, 0, 0}, {0, 0.55f, -0.05f}, {}, 0, {1, 0.95f, 1.45f});
  b.Mesh(Type::sphere, {0.52f, 0, 0}, {0, 0.68f, 0.52f});
  // The opposite turns about z lean the ears outward, left and right.
  b.Mesh(Type::cone, {0.16f, 0.16f, 0}, {-0.15f, 0.92f, 0.5f}, {0, 0, 20});
  b.Mesh(Type::cone, {0.16f, 0.16f, 0}, {0.15f, 0.92f, 0.5f}, {0, 0, -20});
  b.FinishBody();
  const auto snout = b.Paint("snout", {0.93f, 0.52f, 0.6f, 1});
  b.Part(*b.body, "Snout", Type::cylinder, {0.24f, 0.12f, 0.24f}, {0, 0.62f, 0.8f}, snout,
         {90, 0, 0});
  const auto dark = b.Paint("nostril", {0.4f, 0.15f, 0.2f, 1});
  // The snout's front face is at 0.8 + 0.12 / 2 = 0.86, so nostrils centred there stand half out
  // of it; moving the snout means moving them too.
  b.Part(*b.body, "Nostril left", Type::sphere, glm::vec3(0.04f), {-0.05f, 0.63f, 0.86f}, dark);
  b.Part(*b.body, "Nostril right", Type::sphere, glm::vec3(0.04f), {0.05f, 0.63f, 0.86f}, dark);
  b.Eyes(*b.body, {0, 0.8f, 0.74f}, 0.22f, 0.06f);
  b.Legs(0.18f, 0.3f, -0.32f, 0.3f, {0.14f, 0.32f, 0.14f}, b.skin, 30);
  // The curl sits off the joint's centre, so turning the joint carries it from side to side; a
  // ball turned about its own centre would not seem to move.
  engine::GameObject& tail = models::Joint(*b.body, "Tail", {0, 0.66f, -0.58f});
  b.Part(tail, "Curl", Type::sphere, glm::vec3(0.12f), {0, 0.05f, -0.05f}, snout);
  b.pose->Swing({"Move", "Run", "Swim"}, tail, {0, 0, 1}, 0, 30);
  b.Collar(*b.body, {0, 0.66f, 0.3f}, {0.5f, 0.07f, 0.5f}, {80, 0, 0});
  b.Hat(*b.body, {0, 0.93f, 0.52f}, 0.2f);
  b.CommonPoses(0.05f, 0.4f);
}

void BuildGorilla(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(0.9f);
  // Slot 0: the red headband, slot 1: the gold belt, slot 2: the fur.
  b.Mesh(Type::sphere, {0.9f, 0, 0}, {0, 1.02f, 0}, {15, 0, 0}, 2, {1.1f, 1.15f, 0.85f});
  b.Mesh(Type::sphere, {0.46f, 0, 0}, {0, 1.58f, 0.26f}, {}, 2);
  // At this height, 0.1 above the head's centre, the head is only about 0.41 wide, so the 0.48
  // band stands clear of the fur.
  b.Mesh(Type::cylinder, {0.48f, 0.09f, 0.48f}, {0, 1.68f, 0.26f}, {}, 0);
  b.Mesh(Type::cylinder, {0.9f, 0.14f, 0.74f}, {0, 0.7f, 0}, {}, 1);
  // The list is in slot order, so the coat must stay third to reach the pieces given slot 2.
  b.FinishBody(
      {b.Paint("band", {0.7521325f, 0, 0, 1}), b.Paint("belt", {0.8f, 0.626794f, 0, 1}), b.skin});
  b.Part(*b.body, "Face", Type::sphere, {0.3f, 0, 0}, {0, 1.54f, 0.44f},
         b.Paint("face", {0.35f, 0.3f, 0.3f, 1}));
  b.Eyes(*b.body, {0, 1.62f, 0.5f}, 0.16f, 0.06f);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& arm =
        b.Limb(*b.body, side < 0 ? "Arm left" : "Arm right", Type::capsule, {0.26f, 1.05f, 0},
               {side * 0.52f, 1.36f, 0.12f}, b.skin, {0, 0, side * 8});
    // The arms go half a turn apart, and each leg below has the opposite phase to the arm on its
    // side, so the left arm moves with the right leg. The three state lists for an arm do not
    // overlap, so one motion applies in each state.
    b.pose->Swing({"Move", "Run"}, arm, {1, 0, 0}, 0, 30, side < 0 ? 0 : 0.5f);
    // A base of 180 holds the hanging arm straight up; it then swings between 145 and 215 degrees.
    b.pose->Swing({"Swing"}, arm, {1, 0, 0}, 180, 35, side < 0 ? 0 : 0.5f);
    // A negative base reaches forward: the stroke runs from -110 to -10 degrees.
    b.pose->Swing({"Swim"}, arm, {1, 0, 0}, -60, 50, side < 0 ? 0 : 0.5f);
    engine::GameObject& leg = b.Limb(*b.body, side < 0 ? "Leg left" : "Leg right", Type::capsule,
                                     {0.26f, 0.6f, 0}, {side * 0.24f, 0.6f, -0.05f}, b.skin);
    b.pose->Swing({"Move", "Run", "Swim", "Swing"}, leg, {1, 0, 0}, 0, 22, side < 0 ? 0.5f : 0);
  }
  b.Collar(*b.body, {0, 1.36f, 0.18f}, {0.5f, 0.08f, 0.5f}, {15, 0, 0});
  b.Hat(*b.body, {0, 1.8f, 0.26f}, 0.24f);
  b.CommonPoses(0.06f, 0.8f);
  // The body neither shifts nor turns in this state and hops 0.12 at each step, to go with the
  // raised arms.
  b.pose->SetBody("Swing", {{0, 0, 0}, {0, 0, 0}, 0.12f});
}

void BuildMonkey(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.2f);
  // Slot 0: the fur, slot 1: face, ears and belly.
  b.Mesh(Type::capsule, {0.5f, 0.85f, 0}, {0, 0.78f, 0}, {12, 0, 0});
  b.Mesh(Type::sphere, {0.42f, 0, 0}, {0, 1.3f, 0.06f});
  // Flattened to 0.6, the face reaches z = 0.2 + 0.09 = 0.29, just proud of the head's front at
  // 0.27; a smaller depth would sink it into the fur.
  b.Mesh(Type::sphere, {0.3f, 0, 0}, {0, 1.26f, 0.2f}, {}, 1, {1, 0.85f, 0.6f});
  b.Mesh(Type::sphere, {0.16f, 0, 0}, {-0.23f, 1.34f, 0.04f}, {}, 1);
  b.Mesh(Type::sphere, {0.16f, 0, 0}, {0.23f, 1.34f, 0.04f}, {}, 1);
  b.Mesh(Type::sphere, {0.36f, 0, 0}, {0, 0.8f, 0.12f}, {}, 1, {1, 1.2f, 0.5f});
  // The coat comes first here, unlike the gorilla's list, because the fur pieces leave the slot at
  // its default.
  b.FinishBody({b.skin, b.Paint("face", {0.93f, 0.78f, 0.62f, 1})});
  b.Eyes(*b.body, {0, 1.34f, 0.3f}, 0.13f, 0.06f);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& arm =
        b.Limb(*b.body, side < 0 ? "Arm left" : "Arm right", Type::capsule, {0.12f, 0.9f, 0},
               {side * 0.3f, 1.08f, 0.04f}, b.skin, {0, 0, side * 10});
    b.pose->Swing({"Move", "Run"}, arm, {1, 0, 0}, 0, 40, side < 0 ? 0 : 0.5f);
    // The arms reach up and slightly forward, between -190 and -130 degrees, pulling in turn.
    b.pose->Swing({"Climb"}, arm, {1, 0, 0}, -160, 30, side < 0 ? 0 : 0.5f);
    b.pose->Swing({"Swim"}, arm, {1, 0, 0}, -70, 60, side < 0 ? 0 : 0.5f);
    engine::GameObject& leg = b.Limb(*b.body, side < 0 ? "Leg left" : "Leg right", Type::capsule,
                                     {0.14f, 0.46f, 0}, {side * 0.14f, 0.44f, 0}, b.skin);
    b.pose->Swing({"Move", "Run", "Climb", "Swim"}, leg, {1, 0, 0}, 0, 30, side < 0 ? 0.5f : 0);
  }
  Tail(b, {0, 0.5f, -0.2f}, {0.07f, 0.9f, 0}, 140, b.skin, 30);
  b.Collar(*b.body, {0, 1.12f, 0.04f}, {0.32f, 0.06f, 0.32f}, {12, 0, 0});
  b.Hat(*b.body, {0, 1.5f, 0.06f}, 0.2f);
  b.CommonPoses(0.07f, 0.75f);
}

void BuildSquirrel(CreatureBuild& b) {
  b.MakeBody();
  b.animator->setSpeed(1.6f);
  b.Mesh(Type::sphere, {0.4f, 0, 0}, {0, 0.36f, 0.04f}, {25, 0, 0}, 0, {0.9f, 1.3f, 1.05f});
  b.Mesh(Type::sphere, {0.32f, 0, 0}, {0, 0.64f, 0.24f});
  b.Mesh(Type::box, {0.12f, 0.08f, 0.1f}, {0, 0.6f, 0.4f});
  b.Mesh(Type::cone, {0.1f, 0.14f, 0}, {-0.1f, 0.82f, 0.2f});
  b.Mesh(Type::cone, {0.1f, 0.14f, 0}, {0.1f, 0.82f, 0.2f});
  b.FinishBody();
  b.Eyes(*b.body, {0, 0.7f, 0.37f}, 0.14f, 0.05f);
  b.Legs(0.1f, 0.16f, -0.1f, 0.2f, {0.09f, 0.22f, 0.09f}, b.skin, 35);
  // The bushy tail: a big plume rising behind the back, its tip curling forward.
  engine::GameObject& tail = models::Joint(*b.body, "Tail", {0, 0.22f, -0.2f}, {-15, 0, 0});
  engine::GameObject& plume =
      b.Part(tail, "Plume", Type::sphere, {0.5f, 0, 0}, {0, 0.42f, -0.16f}, b.skin, {-10, 0, 0});
  // The scale is set on the plume and not on the joint, since children inherit it and the curl
  // would be stretched as well. It makes the ball over twice as tall as it is wide (1.7 against
  // 0.75).
  plume.transform().setLocalScale({0.75f, 1.7f, 0.85f});
  b.Part(tail, "Curl", Type::sphere, {0.36f, 0, 0}, {0, 0.86f, -0.02f}, b.skin);
  // The axis is x, so this tail nods back and forth by 12 degrees where the ones made by Tail wag
  // sideways.
  b.pose->Swing({"Move", "Run", "Swim"}, tail, {1, 0, 0}, 0, 12);
  b.Collar(*b.body, {0, 0.52f, 0.16f}, {0.26f, 0.05f, 0.26f}, {30, 0, 0});
  b.Hat(*b.body, {0, 0.8f, 0.24f}, 0.16f);
  b.CommonPoses(0.08f, 0.4f);
}

}  // namespace models
