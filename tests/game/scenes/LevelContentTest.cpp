// The level content built from the authored layouts: segment structure the racers rely on,
// components by type name, shared materials, deferred scenery and courses, and the level flow
// controller's assembly on the real sequences.
#include "game/scenes/LevelContent.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/race/hazards/ElephantObstacles.h"
#include "game/race/hazards/Gold.h"
#include "game/race/hazards/Hunter.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "game/race/hazards/SwordHunter.h"
#include "game/scenes/ComponentRegistry.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/RacerFactory.h"
#include "tests/support/TempFolder.h"

namespace {

// The index counts direct children only, so the tests that use this pin the order in which parts
// are added to an object, not just their presence.
engine::GameObject& Child(engine::GameObject& object, int index) {
  return object.transform().child(index).gameObject();
}

// Every object of the tree, depth first.
void Walk(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
  // Nothing here asks whether an object is active, so parts under hidden objects are visited as
  // well. The giant segment test relies on that to count the hunters inside an inactive obstacle.
  visit(object);
  for (engine::Transform* child : object.transform().children()) Walk(child->gameObject(), visit);
}

// Gives each test its own engine with the whole level content built in it, since GoogleTest makes
// a new fixture object per test. Tests take fresh copies of a creature's track through Segment and
// look through them with Child and Walk.
class LevelContentTest : public ::testing::Test {
 protected:
  // The creature's enum value is its index in the track list. Each call makes another copy in the
  // same engine, so changes to one copy's objects leave the template and other copies alone,
  // though materials are shared.
  engine::GameObject& Segment(Animals animal) {
    return content.tracks[static_cast<int>(animal)].animalTrack.instantiate(engine);
  }

  engine::Engine engine;
  // Must stay declared after the engine: its initialiser uses the engine, and members are
  // destroyed in reverse order, so the content goes first.
  LevelContent content = BuildLevelContent(engine);
};

TEST_F(LevelContentTest, EveryCreatureHasATemplateWithItsLength) {
  // An assertion rather than an expectation, because the loop below indexes up to the creature
  // count and would read past a shorter list.
  ASSERT_EQ(content.tracks.size(), static_cast<size_t>(kAnimalCount));
  const ContentSet& authored = LevelLayouts::Content();
  for (int i = 0; i < kAnimalCount; ++i) {
    EXPECT_TRUE(content.tracks[i].animalTrack) << i;
    // These lengths are what the flow controller's level is measured by: the finish line's
    // distance is checked below as the sum of them.
    EXPECT_FLOAT_EQ(content.tracks[i].zPos, authored.segments[i]->zPos) << i;
  }
}

TEST_F(LevelContentTest, SegmentsStartWithTheirInactiveTutorialTrigger) {
  for (int i = 0; i < kAnimalCount; ++i) {
    engine::GameObject& segment = Segment(static_cast<Animals>(i));
    // The trigger is found by position alone, so a part added ahead of it in any creature's
    // segment would break this.
    engine::GameObject& tutorial = Child(segment, 0);
    EXPECT_FALSE(tutorial.activeSelf()) << segment.name();
    EXPECT_TRUE(tutorial.getComponent<engine::Collider>()->isTrigger()) << segment.name();
  }
}

TEST_F(LevelContentTest, ATrunkTriggerHasItsRespawnFirstAndItsPiecesFromChildFourOn) {
  engine::GameObject& segment = Segment(Animals::Squirrel);
  int bridges = 0;
  Walk(segment, [&](engine::GameObject& object) {
    if (object.tag() != "Trunk") return;
    // Counted before the assertions below, which leave only this lambda when they fail. The walk
    // then goes on to the next trigger and the total stays right.
    ++bridges;
    EXPECT_TRUE(object.getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(Child(object, 0).name(), "Respawn point");
    // Pieces start at index 4, so five children means at least one piece. With fewer, the loop
    // would check nothing and still pass.
    ASSERT_GE(object.transform().childCount(), 5);
    for (int i = 4; i < object.transform().childCount(); ++i) {
      auto* piece = Child(object, i).getComponent<engine::Rigidbody>();
      ASSERT_NE(piece, nullptr) << i;
      // Kinematic bodies are not moved by gravity or contacts, so the bridge holds together until
      // something changes that.
      EXPECT_TRUE(piece->isKinematic());
    }
    // The walkway is not inside the trigger but its sibling, the first child of their common
    // parent. It is the solid part, while the trigger only reports contact.
    engine::GameObject& walkway = object.transform().parent()->child(0).gameObject();
    auto* walk = walkway.getComponent<engine::BoxCollider>();
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->isTrigger());
  });
  EXPECT_EQ(bridges, 3) << "one bridge per lane";
}

TEST_F(LevelContentTest, GiantSegmentsPickFromFourInactiveObstaclesWithTheCampLast) {
  for (Animals animal : {Animals::Elephant, Animals::Bull}) {
    engine::GameObject& segment = Segment(animal);
    auto* obstacles = segment.getComponent<ElephantObstacles>();
    ASSERT_NE(obstacles, nullptr);
    // Asserted before the hunter variant is picked by index further down.
    ASSERT_EQ(obstacles->obstacles.size(), 4u);
    for (const auto& variant : obstacles->obstacles) {
      ASSERT_TRUE(variant);
      EXPECT_FALSE(variant->activeSelf());
    }
    EXPECT_FALSE(obstacles->isHunter);
    int hunters = 0;
    // The variant is looked at while still inactive, so its hunters must already be in the tree
    // before it is chosen.
    Walk(*obstacles->obstacles[ElephantObstacles::kHunterVariant], [&](engine::GameObject& o) {
      if (o.getComponent<Hunter>()) ++hunters;
    });
    EXPECT_EQ(hunters, 3);
  }
}

TEST_F(LevelContentTest, BranchesBreakIntoPiecesWithMeshCollidersOff) {
  engine::GameObject& segment = Segment(Animals::Elephant);
  int branches = 0;
  Walk(segment, [&](engine::GameObject& object) {
    if (object.tag() != "Branch") return;
    ++branches;
    EXPECT_FALSE(object.getComponent<engine::BoxCollider>()->isTrigger());
    for (engine::Transform* piece : object.transform().children()) {
      auto* mesh = piece->gameObject().getComponent<engine::MeshCollider>();
      ASSERT_NE(mesh, nullptr);
      EXPECT_FALSE(mesh->enabled());
      auto* body = piece->gameObject().getComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr);
      // Unlike the trunk pieces, these are ordinary dynamic bodies held still by frozen
      // constraints. Releasing them therefore means lifting the constraints, and their colliders
      // have to be switched on separately.
      EXPECT_FALSE(body->isKinematic());
      EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeAll);
    }
  });
  // Without this, a segment with no branches at all would pass, as the checks above run only for
  // objects that carry the tag.
  EXPECT_GT(branches, 0);
}

TEST_F(LevelContentTest, HuntersAndCoinsAreBoundToTheirParts) {
  engine::GameObject& elephant = Segment(Animals::Elephant);
  engine::GameObject& turtle = Segment(Animals::Turtle);
  int javelins = 0, swords = 0, coins = 0;
  // One visitor serves both segments, so the totals at the end are sums over the elephant's and
  // the turtle's tracks together.
  auto check = [&](engine::GameObject& object) {
    if (auto* hunter = object.getComponent<Hunter>()) {
      ++javelins;
      EXPECT_EQ(object.tag(), "Hunter");
      EXPECT_TRUE(hunter->_Animator && hunter->initPos && hunter->sm && hunter->javelinTemplate);
      EXPECT_EQ(hunter->deadMaterial->name(), "HunterDead");
      // The parameter is looked up by name, and an index of zero or more means the controller has
      // it.
      EXPECT_TRUE(hunter->_Animator->runtimeAnimatorController()->parameterIndex("Hunting") >= 0);
    }
    if (auto* sword = object.getComponent<SwordHunter>()) {
      ++swords;
      EXPECT_TRUE(sword->_Animator && sword->sm);
      engine::Transform* t = &object.transform();
      // Follows child indices nine levels down, from the hunter's child 1 to that one's child 2
      // and so on, to the object tagged as the axe. Reordering parts anywhere along this path
      // breaks it.
      for (int index : {1, 2, 0, 0, 2, 0, 0, 0, 0}) t = &t->child(index);
      EXPECT_EQ(t->gameObject().tag(), "Axe");
      EXPECT_NE(t->gameObject().getComponent<engine::BoxCollider>(), nullptr);
    }
    if (auto* gold = object.getComponent<Gold>()) {
      ++coins;
      EXPECT_TRUE(gold->ms);
      EXPECT_EQ(gold->audioName.size(), 3u);
      // The same x at which the bonus visit test expects the player to be put.
      EXPECT_FLOAT_EQ(object.transform().position().x, -2.5f) << "the player's lane";
    }
  };
  Walk(elephant, check);
  Walk(turtle, check);
  EXPECT_EQ(javelins, 3);
  EXPECT_EQ(swords, 6);
  EXPECT_GT(coins, 0);
}

// A coin's face is only ever seen: it turns while frames are drawn and holds still headless.
TEST_F(LevelContentTest, ACoinsFaceTurnsOnlyWhileFramesAreDrawn) {
  auto faceTurns = [&] {
    engine::MeshRenderer* face = nullptr;
    Walk(Segment(Animals::Elephant), [&](engine::GameObject& object) {
      // Keeps the first coin's face and ignores the rest.
      if (auto* gold = object.getComponent<Gold>(); gold && !face) face = gold->ms.get();
    });
    // Having no coin reads as not turning. That would satisfy the first expectation below, but the
    // second one then fails, so a missing coin cannot go unnoticed.
    if (!face) return false;
    const glm::quat before = face->transform().localRotation();
    engine.runFrames(10);
    return face->transform().localRotation() != before;
  };
  EXPECT_FALSE(faceTurns());
  // The hook does nothing; having one set is enough to count as drawing. The second call looks at
  // a coin in a new segment of the same engine.
  engine.setDrawHook([] {});
  EXPECT_TRUE(faceTurns());
}

TEST_F(LevelContentTest, TracksShareTheRecolouredMaterials) {
  engine::GameObject& a = Segment(Animals::Leopard);
  engine::GameObject& b = Segment(Animals::Monkey);
  std::vector<std::shared_ptr<engine::Material>> used;
  for (engine::GameObject* segment : {&a, &b})
    Walk(*segment, [&](engine::GameObject& object) {
      if (auto* r = object.getComponent<engine::MeshRenderer>())
        if (r->sharedMaterial()->name() == "Track") used.push_back(r->sharedMaterial());
    });
  ASSERT_GE(used.size(), 2u);
  // Compares pointers, so a copy with equal colours would fail. Because the material is one
  // object, a level can recolour every segment by changing it once.
  for (const auto& material : used) EXPECT_EQ(material, content.track);
}

TEST_F(LevelContentTest, ARegisteredFactoryBuildsTheTutorialComponent) {
  struct Tutorial : engine::Component {
    std::string creature;
  };
  // The fixture has already built the content by now, so this works only if the factory is looked
  // up when a segment is instantiated, not when its template is made.
  ComponentRegistry::add("TutorialManager", [](engine::GameObject& object, const Json& data) {
    object.addComponent<Tutorial>().creature = data.at("_AnimalTutorial").get<std::string>();
  });
  engine::GameObject& segment = Segment(Animals::Penguin);
  auto* tutorial = Child(segment, 0).getComponent<Tutorial>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->creature, "Penguin");
  // The registry is reached through static calls and outlives this test, so the entry is
  // overwritten to keep later tests from using this factory.
  ComponentRegistry::add("TutorialManager", nullptr);
}

TEST_F(LevelContentTest, SceneryAndBonusCoursesAreBuiltWhenShown) {
  ASSERT_EQ(content.environments.size(), 12u);
  for (const auto& environment : content.environments) {
    ASSERT_TRUE(environment.sideEnvironment);
    EXPECT_FALSE(environment.sideEnvironment->activeSelf());
    // Empty until shown: the children appear during the activation below, with no frame run in
    // between.
    EXPECT_EQ(environment.sideEnvironment->transform().childCount(), 0);
  }
  engine::GameObject& scenery = *content.environments[3].sideEnvironment;
  scenery.setActive(true);
  EXPECT_GT(scenery.transform().childCount(), 1);

  ASSERT_EQ(content.bonusLevels->transform().childCount(), 3);
  engine::GameObject& course = Child(*content.bonusLevels, 1);
  EXPECT_FALSE(course.activeSelf());
  course.setActive(true);
  bool finish = false;
  Walk(course, [&](engine::GameObject& o) { finish = finish || o.tag() == "BonusFinishLine"; });
  EXPECT_TRUE(finish);
}

// A course is read only when its holder is first shown; one that cannot be read leaves its holder
// empty, said once, and the other holders keep their places.
TEST(LevelContentWithoutCourses, AMissingBonusCourseLeavesItsHolderEmpty) {
  // Points the asset root at a copy that lacks one course, and puts the old root back on leaving
  // the test. The old root is read first, by the member initialiser, before the constructor body
  // replaces it. Declared ahead of the engine and content, this object is destroyed after them.
  struct OwnAssetRoot {
    const std::filesystem::path authored = engine::Assets::root();
    TempFolder folder;
    OwnAssetRoot() {
      std::filesystem::copy(authored, folder.path(), std::filesystem::copy_options::recursive);
      std::filesystem::remove(folder.path() / "bonus/Bonus1.json");
      engine::Assets::setRoot(folder.path());
    }
    ~OwnAssetRoot() { engine::Assets::setRoot(authored); }
  } root;
  engine::Engine engine;
  // Starts before the content is built, so an error logged during building would be counted too.
  engine::LogCapture log;
  const LevelContent content = BuildLevelContent(engine);
  ASSERT_EQ(content.bonusLevels->transform().childCount(), 3);
  engine::GameObject& missing = Child(*content.bonusLevels, 1);
  engine::GameObject& present = Child(*content.bonusLevels, 0);
  missing.setActive(true);
  present.setActive(true);
  EXPECT_EQ(missing.transform().childCount(), 0);
  EXPECT_GT(present.transform().childCount(), 0);
  // Hiding and showing the holder again gives a second chance to load. The error count of one
  // below shows that the failure is not reported twice.
  missing.setActive(false);
  missing.setActive(true);
  EXPECT_EQ(log.count(engine::LogLevel::error, "Content not loaded: bonus/Bonus1: cannot open"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::error, "bonus/Bonus0"), 0);
}

TEST_F(LevelContentTest, TheFinishLineCarriesTheCounter) {
  ASSERT_TRUE(content.finishLine);
  EXPECT_NE(content.finishLine->getComponent<LevelFinishManager>(), nullptr);
  engine.runFrame();
  // It must be the very component on the content's finish line, not a second instance made
  // elsewhere.
  EXPECT_EQ(LevelFinishManager::Instance().get(),
            content.finishLine->getComponent<LevelFinishManager>());
  EXPECT_TRUE(content.trunkTemplate);
}

// The level flow controller, kept inactive so that only its assembly runs.
class AssemblyOnRealContent : public LevelContentTest {
 protected:
  // Members are initialised before this body runs, so the holder and controller declared below
  // already exist. The camera is added by hand because the tests read the sky colour from it.
  AssemblyOnRealContent() {
    holder.setActive(false);
    content.ApplyTo(flow);
    flow._Camera = engine.createObject("Main Camera").addComponent<engine::Camera>();
  }
  ~AssemblyOnRealContent() override {
    // Preferences are static and would carry over into later tests. Only these two keys are
    // cleared here; a test that stores another must delete it itself.
    for (auto key : {StoredKeys::SequenceNumber, StoredKeys::BonusLevel})
      engine::Prefs::deleteKey(key);
  }

  engine::GameObject& holder = engine.createObject("Level flow");
  // A reference to a component on the holder, so the holder has to be declared first.
  GameManager& flow = holder.addComponent<GameManager>();
};

TEST_F(AssemblyOnRealContent, SetLevelLaysTheStoredLevelAndDressesIt) {
  // The number is stored as text and ends up in the asset path checked below.
  engine::Prefs::setString(StoredKeys::SequenceNumber, "3");
  // This is the zero-based index into the sequence, so the level laid is the one at 42; the
  // counter is one higher.
  flow.levelManager = 42;
  flow.levelCounter = 43;
  flow.SetLevel();
  ASSERT_NE(flow._SequenceManager, nullptr);
  EXPECT_EQ(flow._SequenceManager->assetPath(), "Sequence/Sequence 3");
  const KALDOR::Levels& level = flow._SequenceManager->_Levels[42];
  ASSERT_EQ(flow.levels->transform().childCount(), static_cast<int>(level._Tracks.size()));
  float length = 0, height = 0;
  for (const auto& segment : level._Tracks) {
    length += content.tracks[static_cast<int>(segment._Animals)].zPos;
    // Each monkey segment raises the track by this much, so two of them would put the finish line
    // at a height of 17.116. Other creatures add length only.
    if (segment._Animals == Animals::Monkey) height += 8.558f;
  }
  EXPECT_NEAR(flow.finishLine->transform().position().z, length, 1e-3f);
  EXPECT_NEAR(flow.finishLine->transform().position().y, height, 1e-3f);
  const auto& environment = flow._Environments[static_cast<int>(level._EnvironmentType)];
  EXPECT_TRUE(environment.sideEnvironment->activeSelf());
  EXPECT_GT(environment.sideEnvironment->transform().childCount(), 0);
  // The content's own material is recoloured, not a copy, which is how all the segments laid take
  // the environment's colour.
  EXPECT_EQ(content.track->color(), environment.trackColor);
  EXPECT_EQ(content.sideTracks->color(), environment.sideTrackColors);
  EXPECT_EQ(flow._Camera->backgroundColor(), environment.skyColor);
}

TEST_F(AssemblyOnRealContent, AnIndexBeyondTheSequenceWrapsWithoutTouchingProgress) {
  engine::Prefs::setInt(StoredKeys::LevelManager, 90);
  flow.levelManager = 90;
  engine::LogCapture log;
  flow.SetLevel();
  // Index 90 is past the end and lands on 16, which is 74 lower. The wrap is logged as an error,
  // once.
  EXPECT_EQ(log.count(engine::LogLevel::error, "playing level index 16"), 1);
  EXPECT_EQ(flow.levels->transform().childCount(),
            static_cast<int>(flow._SequenceManager->_Levels[16]._Tracks.size()));
  // The wrapped index is used for this one assembly only: both the stored value and the
  // controller's field keep 90.
  EXPECT_EQ(engine::Prefs::getInt(StoredKeys::LevelManager), 90);
  EXPECT_EQ(flow.levelManager, 90);
  // The fixture's destructor does not clear this key.
  engine::Prefs::deleteKey(StoredKeys::LevelManager);
}

TEST_F(AssemblyOnRealContent, BonusVisitShowsItsCourseAndSwapsThePlayersModel) {
  const Racers racers = RacerFactory::Build(engine);
  struct Case {
    int stored;
    int shown;  // the model shown in place of the leopard, or 0 when it stays
  };
  // Stored course 0 swaps the leopard for model 2 and course 2 swaps it for model 3, while course
  // 1 keeps the leopard, which is model 0.
  for (const Case c : {Case{0, 2}, Case{1, 0}, Case{2, 3}}) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::setInt(StoredKeys::BonusLevel, c.stored);
    Player& player = *racers.player;
    // Back to the leopard alone each round, since the case before may have left another model
    // showing. The courses are hidden again for the same reason.
    for (int i = 0; i < kAnimalCount; ++i) player._Creatures[i].animalObject->setActive(i == 0);
    for (int i = 0; i < 3; ++i) Child(*content.bonusLevels, i).setActive(false);
    flow.SetBonusLevel();
    EXPECT_TRUE(flow.isBonusLevel);
    EXPECT_FALSE(flow.levels->activeSelf());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Child(*content.bonusLevels, i).activeSelf(), i == c.stored);
    // Exactly one model may be active: for stored course 0 that is model 2, and the leopard must
    // be off.
    for (int i = 0; i < kAnimalCount; ++i)
      EXPECT_EQ(player._Creatures[i].animalObject->activeSelf(), i == c.shown) << i;
    EXPECT_FLOAT_EQ(player.transform().position().x, -2.5f);
    // Rotation alone is frozen, so the body can still move along every axis.
    EXPECT_EQ(player.rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(player.playerTag->activeSelf());
    EXPECT_FLOAT_EQ(player.speed, 10);
    EXPECT_FALSE(racers.enemy1->gameObject().activeSelf());
    EXPECT_FALSE(racers.enemy2->gameObject().activeSelf());
  }
}

}  // namespace
