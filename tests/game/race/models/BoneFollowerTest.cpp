#include "game/race/models/BoneFollower.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"

namespace {

using engine::GameObject;

// A bone two levels down a rig and a follower on its own parent, as a hunter's body mesh hangs
// beside its rig.
struct Scene {
  engine::Engine engine;
  GameObject& rig = engine.createObject("Rig");
  GameObject& spine = engine.createObject("Spine", &rig.transform());
  GameObject& bone = engine.createObject("Chest", &spine.transform());
  GameObject& other = engine.createObject("Other bone", &rig.transform());
  GameObject& holder = engine.createObject("Holder");
  GameObject& follower = engine.createObject("Body", &holder.transform());
  BoneFollower& follow = follower.addComponent<BoneFollower>();

  Scene() {
    rig.transform().setPosition({1, 0, 2});
    spine.transform().setLocalPosition({0, 1, 0});
    bone.transform().setLocalPosition({0, 0.3f, 0});
    other.transform().setLocalPosition({0.5f, 0.2f, 0});
    holder.transform().setPosition({-3, 0, 0});
    holder.transform().setEulerAngles({0, 30, 0});
    follow.bone = bone;
  }
};

void ExpectOn(const GameObject& follower, const GameObject& bone) {
  const engine::Transform& f = follower.transform();
  const engine::Transform& b = bone.transform();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(f.position(), b.position(), 1e-5f)))
      << f.position().x << " " << f.position().y << " " << f.position().z;
  EXPECT_GT(std::abs(glm::dot(f.rotation(), b.rotation())), 1 - 1e-6f);
}

// Whatever moves, near the bone or the follower, the follower is on its bone after the frame.
TEST(BoneFollowerTest, FollowsWhateverMovedSinceTheLastFrame) {
  struct Case {
    std::string what;
    std::function<void(Scene&)> move;
  };
  const Case cases[] = {
      {"the bone",
       [](Scene& s) {
         s.bone.transform().setLocalEulerAngles({0, 0, 40});
       }},
      {"a parent of the bone",
       [](Scene& s) {
         s.spine.transform().setLocalEulerAngles({20, 0, 0});
       }},
      {"the rig's root",
       [](Scene& s) {
         s.rig.transform().setPosition({4, 1, -2});
       }},
      {"the follower's parent",
       [](Scene& s) {
         s.holder.transform().setPosition({7, 0, 7});
       }},
      {"the follower itself",
       [](Scene& s) {
         s.follower.transform().setLocalPosition({9, 9, 9});
       }},
      {"another bone to follow", [](Scene& s) { s.follow.bone = s.other; }},
      {"nothing", [](Scene&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.engine.runFrame();
    ExpectOn(s.follower, s.bone);
    c.move(s);
    s.engine.runFrame();
    ExpectOn(s.follower, *s.follow.bone);
  }
}

// A bone at rest leaves the follower untouched: what watches for moves sees none.
TEST(BoneFollowerTest, ABoneAtRestLeavesTheFollowerUntouched) {
  Scene s;
  s.engine.runFrame();
  const uint64_t placed = s.follower.transform().stamp();
  s.engine.runFrames(5);
  EXPECT_EQ(s.follower.transform().stamp(), placed);
}

}  // namespace
