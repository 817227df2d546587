// The cue for a wrong creature: where the track slows or blocks the player's creature and was
// built for another, a puff at its feet and its button marked for a moment; the race itself goes
// on exactly as before.
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SequenceManager.h"
#include "tests/game/race/RaceFixture.h"

namespace {

class WrongCreatureCueTest : public RaceFixture {
 protected:
  WrongCreatureCueTest() {
    // The level: a leopard's run, a shark's basin and a squirrel's bridge, placed in that order.
    KALDOR::Levels level;
    for (Animals animal : {Animals::Leopard, Animals::Shark, Animals::Squirrel})
      level._Tracks.push_back({animal, false});
    sequence._Levels = {level};
    flow->_SequenceManager = &sequence;
    flow->levelManager = 0;
    engine::GameObject& row = engine.createObject("Levels");
    for (int i = 0; i < 3; ++i)
      segments.push_back(&engine.createObject("Segment " + std::to_string(i), &row.transform()));
    flow->levels = row;
    // The buttons carry their icon and their mark, as the HUD builds them.
    for (const engine::Ref<engine::ui::Button>& button : ui->animalButtons) {
      engine.createObject("Icon", &button->transform());
      engine::GameObject& mark = engine.createObject("WrongMark", &button->transform());
      mark.addComponent<engine::ui::Image>().setColor({1, 0, 0, 0.65f});
      mark.setActive(false);
    }
    auto& puff =
        engine.createObject("Puff", &player->transform()).addComponent<engine::ParticleSystem>();
    puff.playOnAwake = false;
    puff.loop = false;
    puff.duration = 0.5f;
    puff.bursts = {{0, 10}};
    player->wrongCreaturePuff = puff;
    engine.runFrame();
  }

  // A piece of track of a placed segment, or of none (segment -1).
  engine::GameObject& Part(int segment, const std::string& tag) {
    engine::GameObject& part =
        engine.createObject(tag, segment >= 0 ? &segments[segment]->transform() : nullptr);
    part.setTag(tag);
    part.transform().setPosition({0, 50, 0});
    part.addComponent<engine::BoxCollider>().setIsTrigger(true);
    return part;
  }

  engine::GameObject& Mark(Animals animal) {
    return ui->animalButtons[static_cast<int>(animal)]->transform().find("WrongMark")->gameObject();
  }

  // The puff and the marks back at rest, and the cue free to show again.
  void Settle() {
    RunSeconds(1.1);
    player->wrongCreaturePuff->stop(true);
  }

  KALDOR::SequenceManager sequence;
  std::vector<engine::GameObject*> segments;
};

TEST_F(WrongCreatureCueTest, ACueWhereTheTrackSlowsOrBlocksACreatureItWasNotBuiltFor) {
  struct Case {
    const char* what;
    Animals creature;
    int segment;
    const char* tag;
    bool cue;
  };
  const Case cases[] = {
      {"a leopard leaves the shark's water trigger: slowed", Animals::Leopard, 1, "Water", true},
      {"the shark swims there at full speed", Animals::Shark, 1, "Water", false},
      {"slowed on the segment built for it", Animals::Leopard, 0, "Water", false},
      {"slowed off the placed level", Animals::Leopard, -1, "Water", false},
      {"a bird on the squirrel's bridge: blocked", Animals::Bird, 2, "Trunk", true},
      {"the squirrel crosses it", Animals::Squirrel, 2, "Trunk", false},
      {"a leopard against a branch: blocked", Animals::Leopard, 1, "Branch", true},
      {"an elephant breaks it", Animals::Elephant, 1, "Branch", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Become(*player, c.creature);
    Settle();
    engine::GameObject& part = Part(c.segment, c.tag);
    const std::string tag = c.tag;
    if (tag == "Branch") {
      player->onCollisionEnter(Hit(part));
    } else if (tag == "Trunk") {
      player->onTriggerEnter(*part.getComponent<engine::Collider>());
    } else {
      player->onTriggerExit(*part.getComponent<engine::Collider>());
      EXPECT_FLOAT_EQ(player->speed, c.creature == Animals::Shark ? kFast : kSlow)
          << "the rules apply as ever";
    }
    EXPECT_EQ(player->wrongCreaturePuff->isPlaying(), c.cue);
    EXPECT_EQ(Mark(c.creature).activeSelf(), c.cue);
    player->currentSurface = SurfaceType::ground;
  }
}

TEST_F(WrongCreatureCueTest, TheMarkFadesAndTheCueWaitsASecondBeforeShowingAgain) {
  engine::GameObject& water = Part(1, "Water");
  auto& trigger = *water.getComponent<engine::Collider>();
  player->onTriggerExit(trigger);
  ASSERT_TRUE(Mark(Animals::Leopard).activeSelf());
  player->wrongCreaturePuff->stop(true);

  RunSeconds(0.5);
  const float half = Mark(Animals::Leopard).getComponent<engine::ui::Image>()->color().a;
  EXPECT_GT(half, 0.1f);
  EXPECT_LT(half, 0.5f);
  player->onTriggerExit(trigger);
  EXPECT_FALSE(player->wrongCreaturePuff->isPlaying()) << "within a second of the last cue";
  RunSeconds(0.45);
  EXPECT_FALSE(Mark(Animals::Leopard).activeSelf()) << "faded out";

  RunSeconds(0.1);
  player->onTriggerExit(trigger);
  EXPECT_TRUE(player->wrongCreaturePuff->isPlaying());
  EXPECT_TRUE(Mark(Animals::Leopard).activeSelf());
}

}  // namespace
