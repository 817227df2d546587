/*
 * Exercises the ways the game reaches a shared instance: a component singleton, a lazily searched
 * component and a settings asset, plus a few container helpers. The component cases create objects
 * in an engine and run frames, because loads and destruction take effect there. The settings cases
 * need no engine unless they test quitting; their instance is shared by the whole process, so the
 * fixture removes it after each case.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "game/core/Extensions.h"
#include "game/core/LazyInstance.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonScriptable.h"

using namespace engine;

namespace {

class Manager : public Singleton<Manager> {
 public:
  int awakes = 0;

 protected:
  // Counts how often the hook runs on this copy, which shows that the surviving instance is woken
  // once even when a rival appears.
  void OnAwake() override { ++awakes; }
};

class Kept : public Singleton<Kept> {};

// Leaves its static reference unset on creation; Instance passes it to LazyInstance, which has to
// find the component in the scene.
class Finder : public Component {
 public:
  static Ref<Finder> Instance() { return LazyInstance(instance); }
  static inline Ref<Finder> instance;
};

struct Tuning : KALDOR::SingletonScriptable<Tuning> {
  // Has to equal the "$type" value in the asset text, as in the two assets added below.
  static constexpr const char* assetType = "Test.Tuning";
  int level = 7;
};

// The JSON library finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Tuning. An asset without "level" gets 7, the same value as the member's default.
void from_json(const nlohmann::json& j, Tuning& t) {
  t.level = j.value("level", 7);
}

}  // namespace

TEST(Singleton, TheSecondCopyLosesItsWholeObject) {
  Engine engine;
  auto& first = engine.createObject("first").addComponent<Manager>();
  auto& secondObject = engine.createObject("second");
  secondObject.addComponent<Manager>();
  // The reference is taken before the frame that destroys the object, because secondObject itself
  // must not be touched afterwards.
  Ref<GameObject> second(secondObject);
  engine.runFrame();
  EXPECT_FALSE(second);
  EXPECT_EQ(Manager::Instance().get(), &first);
  EXPECT_EQ(first.awakes, 1);
}

TEST(Singleton, KeptInstanceSurvivesLoadsAndOthersAreReplaced) {
  Engine engine;
  engine.registerScene(1, [](Engine& e) {
    // The flag is set after addComponent has returned and still takes effect for the next load.
    e.createObject("kept").addComponent<Kept>()._dontDestroyOnLoad = true;
    e.createObject("manager").addComponent<Manager>();
  });
  engine.loadSceneNow(1);
  Kept* kept = Kept::Instance().get();
  Manager* manager = Manager::Instance().get();
  ASSERT_TRUE(kept && manager);

  // This only asks for the load; the frames below carry it out and let the scene's second Kept
  // copy be destroyed.
  engine.loadScene(1);
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(Kept::Instance().get(), kept);
  ASSERT_TRUE(Manager::Instance());
  EXPECT_NE(Manager::Instance().get(), manager);
  EXPECT_EQ(engine.findObjectsOfType<Kept>().size(), 1u) << "the scene's new copy destroyed itself";
}

TEST(LazyInstance, SearchesAgainAfterItsInstanceIsDestroyed) {
  Engine engine;
  EXPECT_FALSE(Finder::Instance());
  auto& a = engine.createObject("a");
  a.addComponent<Finder>();
  EXPECT_EQ(Finder::Instance().get(), a.getComponent<Finder>());
  // The static reference still names the first Finder here. Once the frame has destroyed it, the
  // reference reads as empty and the next call searches again, finding the one on b.
  engine.destroy(a);
  auto& b = engine.createObject("b");
  b.addComponent<Finder>();
  engine.runFrame();
  EXPECT_EQ(Finder::Instance().get(), b.getComponent<Finder>());
}

class SingletonScriptableTest : public ::testing::Test {
 protected:
  // The in-memory assets go first, then the shared instance, so that neither carries over into
  // another case run in the same process.
  void TearDown() override {
    Assets::clearInMemory();
    if (auto t = Tuning::Instance()) Assets::destroy(*t);
  }
};

TEST_F(SingletonScriptableTest, TwoAssetsKeepTheFirstAndDestroyTheOther) {
  Assets::addInMemory("TestTuning/A", {{"$type", "Test.Tuning"}, {"level", 1}});
  Assets::addInMemory("TestTuning/B", {{"$type", "Test.Tuning"}, {"level", 2}});
  LogCapture log;
  auto first = Tuning::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(
      log.count(LogLevel::warning,
                "[SingletonScriptable<Tuning>] There should never be more than one "
                "SingletonScriptable of type Tuning in the scene, but 2 were found. The first "
                "instance found will be used, and all others will be destroyed."),
      1);
  // A second call returns the same object and adds no log entry, so the search and the clean-up
  // are not repeated.
  EXPECT_EQ(Tuning::Instance().get(), first.get());
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(SingletonScriptableTest, NoAssetMakesOneInMemoryOnce) {
  LogCapture log;
  std::vector<Tuning*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes its own slot of a vector already at full size, so the slots need no lock.
  // They are read after the joins.
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = Tuning::Instance().get(); });
  for (auto& t : threads) t.join();
  for (Tuning* t : seen) EXPECT_EQ(t, seen.front());
  EXPECT_EQ(seen.front()->level, 7);
  EXPECT_EQ(log.count(LogLevel::info,
                      "[SingletonScriptable<Tuning>] An instance is needed in the scene and no "
                      "existing instances were found, so a new instance will be created."),
            1);
}

TEST(ArrayHelpers, FindAddAndShuffle) {
  EXPECT_EQ(Extensions::findIndex(std::vector<int>{4, 5, 5}, 5), 1);
  EXPECT_EQ(Extensions::findIndex(std::vector<int>{4, 5}, 9), -1);
  const std::vector<int> empty;
  EXPECT_EQ(KALDOR::Extentions::Add(empty, 3), std::vector<int>{3});
  const std::vector<int> two{1, 2};
  EXPECT_EQ(KALDOR::Extentions::Add(two, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(two.size(), 2u);

  for (size_t n : {0u, 1u, 5u}) {
    Random random(3);
    std::vector<int> values(n);
    for (size_t i = 0; i < n; ++i) values[i] = static_cast<int>(i);
    RandomExtensions::Shuffle(random, values);
    // A shuffle of n values takes n - 1 draws, so 5 values take 4. The condition also keeps n - 1
    // from wrapping round for an unsigned 0.
    EXPECT_EQ(random.draws(), n > 1 ? n - 1 : 0) << n;
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(values[i], static_cast<int>(i));
  }
}

// The quitting flag is never reset; CTest runs every case in a process of its own.
TEST(SingletonScriptableQuitting, EveryCallAfterQuitIsAbsentAndWarns) {
  Engine engine;
  // Attaching through the default template argument is enough: the quit then stops
  // Tuning::Instance as well.
  KALDOR::SingletonScriptable<>::Attach(engine);
  engine.quit();
  LogCapture log;
  EXPECT_FALSE(Tuning::Instance());
  EXPECT_FALSE(Tuning::Instance());
  EXPECT_EQ(log.count(LogLevel::warning,
                      "[SingletonScriptable<Tuning>] Instance will not be returned because the "
                      "application is quitting."),
            2);
}
