// Level assembly: the sequence asset and its fallback, the level index rules, the row of segments
// with the monkey raise, the finish line and the hunter variant, the environment, and the bonus
// course set-up.
#include "game/flow/LevelAssembly.h"

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/prefs/Prefs.h"
#include "game/content/LevelDataJson.h"
#include "game/core/StoredKeys.h"
#include "game/race/hazards/ElephantObstacles.h"

namespace {

using KALDOR::Levels;
using KALDOR::Tracks;

// A table of plain segment templates: a root whose first child is an inactive tutorial trigger;
// the giants' segments carry the obstacle picker.
std::vector<TrackManager> Table(float length) {
  // One entry per animal, placed at the animal's enum value, because the tests and the assembly
  // look a segment up by that index. Every entry gets the same length, so a test that needs
  // another one overwrites zPos.
  std::vector<TrackManager> table(kAnimalCount);
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    table[i].name = std::string(AnimalName(animal));
    table[i].zPos = length;
    table[i].animalTrack =
        engine::Template(table[i].name, [animal](engine::Engine& e) -> engine::GameObject& {
          // The animal is captured by value: the template runs this function when a copy is made,
          // long after the loop variable is gone.
          engine::GameObject& root = e.createObject(std::string(AnimalName(animal)) + " segment");
          // Created before the floor so that it is child 0, the place where the tests look for the
          // tutorial trigger.
          engine::GameObject& tutorial = e.createObject("Tutorial trigger", &root.transform());
          tutorial.transform().setLocalPosition({-2.5f, 1.5f, -1.5f});
          tutorial.setActive(false);
          e.createObject("Floor", &root.transform());
          // The hunter variant is a flag on this component, so the two giants are the segments on
          // which it can be seen.
          if (animal == Animals::Elephant || animal == Animals::Bull)
            root.addComponent<ElephantObstacles>();
          return root;
        });
  }
  return table;
}

Levels Level(std::initializer_list<Tracks> tracks) {
  Levels level;
  level._Tracks = tracks;
  return level;
}

class LevelAssemblyTest : public ::testing::Test {
 protected:
  // Places a level with the fixture's table and start position. PlaceSegments moves initialPos on
  // as it goes, so a second call in one test would continue where the first row ended.
  std::vector<engine::GameObject*> Place(const Levels& level, int levelCounter = 10) {
    return assembly::PlaceSegments(engine, level,
                                   {table, initialPos, levelCounter, &levels.transform(), &finish});
  }

  // Declared first because the two references below are initialised from objects this engine
  // creates.
  engine::Engine engine;
  std::vector<TrackManager> table = Table(20);
  glm::vec3 initialPos{0};
  engine::GameObject& levels = engine.createObject("Levels");
  engine::GameObject& finish = engine.createObject("Finish line");
};

TEST_F(LevelAssemblyTest, MonkeyRaisesTheRestOfTheRowAndTheFinishLine) {
  // A monkey length unlike the others shows that each segment moves the row on by its own length:
  // 0, then 0 + 20 = 20, then 20 + 30 = 50, and the finish at 50 + 20 = 70.
  table[static_cast<int>(Animals::Monkey)].zPos = 30;
  const auto placed = Place(
      Level({{Animals::Leopard, false}, {Animals::Monkey, false}, {Animals::Leopard, false}}));
  ASSERT_EQ(placed.size(), 3u);
  // The monkey's own segment is already raised, not just the ones after it; the leopard in front
  // stays at height 0.
  const glm::vec3 expected[] = {{0, 0, 0}, {0, 8.558f, 20}, {0, 8.558f, 50}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(placed[i]->transform().position().y, expected[i].y, 1e-4f) << i;
    EXPECT_NEAR(placed[i]->transform().position().z, expected[i].z, 1e-4f) << i;
    EXPECT_EQ(placed[i]->transform().parent(), &levels.transform());
  }
  const glm::vec3 end = finish.transform().position();
  EXPECT_NEAR(end.x, 0, 1e-4f);
  EXPECT_NEAR(end.y, 8.558f, 1e-4f);
  EXPECT_NEAR(end.z, 70, 1e-4f);
  // The start position is handed back advanced to the end of the row.
  EXPECT_NEAR(initialPos.z, 70, 1e-4f);
}

TEST_F(LevelAssemblyTest, EachFurtherMonkeyRaisesAgain) {
  Place(Level({{Animals::Monkey, false}, {Animals::Monkey, false}}));
  EXPECT_NEAR(finish.transform().position().y, 2 * assembly::kMonkeyRaise, 1e-4f);
}

// The row starts at 5 and the one segment is 20 long, so the finish stands at 25; the start offset
// counts.
TEST_F(LevelAssemblyTest, SingleSegmentPutsTheFinishOneLengthAhead) {
  initialPos = {0, 0, 5};
  Place(Level({{Animals::Shark, false}}));
  EXPECT_NEAR(finish.transform().position().z, 25, 1e-4f);
}

// The second value of a track decides whether the trigger, inactive in the template, is switched
// on in that copy. The shark's copy shows that it stays off otherwise.
TEST_F(LevelAssemblyTest, TutorialSegmentsShowTheirFirstChild) {
  const auto placed = Place(Level({{Animals::Leopard, true}, {Animals::Shark, false}}));
  EXPECT_TRUE(placed[0]->transform().child(0).gameObject().activeSelf());
  EXPECT_FALSE(placed[1]->transform().child(0).gameObject().activeSelf());
}

// The bull follows a leopard and could become a hunter, while the other two cannot, yet each costs
// one draw. The random sequence therefore advances by the number of segments, whatever they are.
TEST_F(LevelAssemblyTest, EverySegmentDrawsOnce) {
  const uint64_t before = engine.random().draws();
  Place(Level({{Animals::Leopard, false}, {Animals::Bull, false}, {Animals::Shark, false}}));
  EXPECT_EQ(engine.random().draws() - before, 3u);
}

// Counts the hunter variants among many assemblies of the same level.
int Hunters(std::initializer_list<Tracks> tracks, int levelCounter, int runs, uint64_t seed,
            bool* tutorialsHidden = nullptr) {
  // A separate engine with a fixed seed makes the count repeatable from one test run to the next.
  engine::Engine engine(nullptr, seed);
  const auto table = Table(20);
  int hunters = 0;
  bool hidden = true;
  for (int run = 0; run < runs; ++run) {
    // Reset for each run, since placing a row moves it forward.
    glm::vec3 start(0);
    engine::GameObject& levels = engine.createObject("Levels");
    const auto placed = assembly::PlaceSegments(
        engine, Level(tracks), {table, start, levelCounter, &levels.transform(), nullptr});
    for (engine::GameObject* copy : placed) {
      const auto* obstacles = copy->getComponent<ElephantObstacles>();
      if (!obstacles || !obstacles->isHunter) continue;
      ++hunters;
      const glm::vec3 tutorial = copy->transform().child(0).localPosition();
      // Only z changes when a trigger is moved away; x and y keep their template values. The
      // result stays true when no hunter turns up, so callers also have to check the count.
      hidden = hidden && tutorial == glm::vec3(-2.5f, 1.5f, assembly::kUnreachableZ);
    }
    // Removing the parent takes its segments along, which keeps the scene from growing over
    // thousands of runs.
    engine.destroyImmediate(levels);
  }
  if (tutorialsHidden) *tutorialsHidden = hidden;
  return hunters;
}

// One in ten of 2000 runs is 200. The spread of such a count is about 13, so the limits of 150 and
// 250 leave wide room while still catching a chance of one in five or one in twenty. Level counter
// 4 is the lowest that allows hunters, and 40 shows that the chance is the same later on.
TEST(HunterVariant, AboutOneInTenGiantsAfterALeopardFromLevelFourOn) {
  bool hidden = false;
  const int bulls =
      Hunters({{Animals::Leopard, false}, {Animals::Bull, true}}, 4, 2000, 7, &hidden);
  EXPECT_GT(bulls, 150);
  EXPECT_LT(bulls, 250);
  EXPECT_TRUE(hidden) << "a hunter variant's tutorial trigger is moved out of reach";
  const int elephants =
      Hunters({{Animals::Leopard, false}, {Animals::Elephant, false}}, 40, 2000, 8);
  EXPECT_GT(elephants, 150);
  EXPECT_LT(elephants, 250);
}

TEST(HunterVariant, NeverFirstNeverEarlyNeverAfterAnotherCreature) {
  struct Case {
    const char* what;
    std::initializer_list<Tracks> tracks;
    int levelCounter;
  };
  // Each row breaks one condition and keeps the others: a leopard directly in front, a level
  // counter of at least 4, and a giant as the segment itself. At the usual chance, 500 runs would
  // give about 50 hunters, so a count of 0 means the variant is ruled out.
  const Case cases[] = {
      {"first segment", {{Animals::Bull, false}, {Animals::Shark, false}}, 20},
      {"level counter 3", {{Animals::Leopard, false}, {Animals::Bull, false}}, 3},
      {"after a shark", {{Animals::Shark, false}, {Animals::Bull, false}}, 20},
      {"a leopard after a leopard", {{Animals::Leopard, false}, {Animals::Leopard, false}}, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(Hunters(c.tracks, c.levelCounter, 500, 3), 0) << c.what;
}

// Indexes past the end repeat levels 6 to 79, a cycle of 74. Thus 80 gives 6, 153 gives 6 + 73 =
// 79, and 154 starts again at 6. The remainder has to be brought above zero for negative input: -1
// lies 7 below 6, and 74 - 7 = 67 leads to 6 + 67 = 73.
TEST(LevelIndex, PlaysStoredIndexOrWrapsIntoTheRepeatingLevels) {
  KALDOR::SequenceManager sequence;
  sequence._Levels.resize(80);
  struct Case {
    int stored;
    int played;
    bool logged;
  };
  const Case cases[] = {{0, 0, false}, {5, 5, false},   {79, 79, false}, {80, 6, true},
                        {81, 7, true}, {153, 79, true}, {154, 6, true},  {-1, 73, true}};
  for (const Case& c : cases) {
    // A new capture for each case, so that an error logged by one index is not counted for the
    // next.
    engine::LogCapture log;
    EXPECT_EQ(assembly::PlayableLevelIndex(sequence, c.stored), c.played) << c.stored;
    EXPECT_EQ(log.count(engine::LogLevel::error, "outside") > 0, c.logged) << c.stored;
  }
  // With no levels there is nothing to wrap into, and -1 tells the caller so.
  EXPECT_EQ(assembly::PlayableLevelIndex(KALDOR::SequenceManager{}, 3), -1);
}

TEST(SequenceAsset, LoadsByNumberAndFallsBackToTheFirst) {
  // A marker value that is read back at the end, to show that neither loading nor falling back
  // writes to the stored progress.
  engine::Prefs::current().setInt(std::string(StoredKeys::LevelManager), 42);
  auto* second = assembly::LoadSequence("2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->assetPath(), "Sequence/Sequence 2");
  EXPECT_EQ(second->_Levels.size(), 80u);
  EXPECT_EQ(assembly::LoadSequence("2"), second) << "assets are cached";

  // An asset that exists under the right path but has another type: finding the path is not
  // enough, and the loader must fall back here as well.
  engine::Assets::addInMemory("Sequence/Sequence 9", {{"$type", "KALDOR.GameSettings"}});
  for (const char* number : {"7", "9", ""}) {
    engine::LogCapture log;
    auto* fallback = assembly::LoadSequence(number);
    ASSERT_NE(fallback, nullptr) << number;
    EXPECT_EQ(fallback->assetPath(), "Sequence/Sequence 1") << number;
    EXPECT_EQ(log.count(engine::LogLevel::error, "playing Sequence/Sequence 1"), 1) << number;
  }
  // The in-memory asset and the stored value are reached through static calls and would outlast
  // this test, so both are removed again.
  engine::Assets::removeInMemory("Sequence/Sequence 9");
  EXPECT_EQ(engine::Prefs::getInt(StoredKeys::LevelManager), 42) << "no stored progress touched";
  engine::Prefs::deleteKey(StoredKeys::LevelManager);
}

// The colours are written into the materials passed in, not into copies, so whatever shares these
// materials changes with them. The scenery starts inactive to prove that dressing is what shows
// it.
TEST(Environment, ShowsTheSceneryAndRecoloursTheSharedMaterials) {
  engine::Engine engine;
  engine::GameObject& scenery = engine.createObject("Scenery");
  scenery.setActive(false);
  KALDOR::Environments environment;
  environment.sideEnvironment = scenery;
  environment.trackColor = {0.1f, 0.2f, 0.3f, 1};
  environment.sideTrackColors = {0.4f, 0.5f, 0.6f, 1};
  environment.skyColor = {0.7f, 0.8f, 0.9f, 1};
  engine::Material track("Track"), side("SideTrack");
  auto& camera = engine.createObject("Main Camera").addComponent<engine::Camera>();
  assembly::DressEnvironment(environment, &track, &side, &camera);
  EXPECT_TRUE(scenery.activeSelf());
  EXPECT_EQ(track.getColor("_Color"), environment.trackColor);
  EXPECT_EQ(side.getColor("_Color"), environment.sideTrackColors);
  EXPECT_EQ(camera.backgroundColor(), environment.skyColor);
}

// Valid numbers are 0 to 2. The log is captured after the valid call, and the two bad numbers give
// one error each.
TEST(BonusCourse, StoredNumbersOutsideTheThreeCoursesPlayTheFirst) {
  EXPECT_EQ(assembly::BonusCourse(2), 2);
  engine::LogCapture log;
  EXPECT_EQ(assembly::BonusCourse(3), 0);
  EXPECT_EQ(assembly::BonusCourse(-1), 0);
  EXPECT_EQ(log.count(engine::LogLevel::error, "bonus course"), 2);
}

}  // namespace
