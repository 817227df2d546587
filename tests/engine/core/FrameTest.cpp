#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal, tagged with its own name.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

// Spawns a Recorder on a fresh object during its own first update.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>& journal) : journal_(journal) {}
  void update() override {
    if (spawned_) return;
    spawned_ = true;
    engine().createObject("child").addComponent<Recorder>(journal_, "spawned");
  }

 private:
  std::vector<std::string>& journal_;
  bool spawned_ = false;
};

std::vector<std::string> withPrefix(const std::vector<std::string>& all, const std::string& p) {
  std::vector<std::string> out;
  for (const auto& s : all)
    if (s.rfind(p, 0) == 0) out.push_back(s.substr(p.size()));
  return out;
}

}  // namespace

TEST(Frame, HooksRunInFrameOrderAndFixedStepsFollowGameTime) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.createObject("a").addComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
  journal.clear();

  // 1/60 s frames against 0.02 s steps: frame 1 has none, frames 2 and 3 one each.
  engine.runFrames(3);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a:start", "a:update", "a:late", "a:fixed", "a:update",
                                      "a:late", "a:fixed", "a:update", "a:late"}));
}

// What runs after the update hooks, in its place in the frame: routines see what this frame's
// updates did, delayed calls and tweens what the routines did, and late updates all of it.
TEST(Frame, RoutinesDelayedCallsAndTweensRunBetweenUpdateAndLateUpdate) {
  struct Stepper : Component {
    explicit Stepper(std::vector<std::string>& journal) : journal(journal) {}
    void update() override { journal.push_back("update"); }
    void lateUpdate() override { journal.push_back("late"); }
    Routine everyFrame() {
      for (;;) {
        co_await NextFrame{};
        journal.push_back("routine");
      }
    }
    Routine everyFrameEnd() {
      for (;;) {
        co_await EndOfFrame{};
        journal.push_back("end of frame");
      }
    }
    std::vector<std::string>& journal;
  };
  std::vector<std::string> journal;
  Engine engine;
  auto& stepper = engine.createObject("stepper").addComponent<Stepper>(journal);
  stepper.startRoutine(stepper.everyFrame());
  stepper.startRoutine(stepper.everyFrameEnd());
  tween::value(stepper.gameObject(), 0.0f, 1.0f, 10).setOnUpdate([&](float) {
    journal.push_back("tween");
  });
  engine.runFrame();
  stepper.invoke(0, [&] { journal.push_back("delayed call"); });
  journal.clear();
  engine.runFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "routine", "delayed call", "tween", "late",
                                               "end of frame"}));
}

TEST(Frame, TimeScaleZeroRunsNoFixedStepsButStillUpdates) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.createObject("a").addComponent<Recorder>(journal, "a");
  engine.runFrame();
  engine.setTimeScale(0);
  journal.clear();
  const double gameTime = engine.time().time;
  engine.runFrames(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:fixed"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:update"), 30);
  EXPECT_EQ(engine.time().time, gameTime);
  EXPECT_EQ(engine.time().deltaTime, 0.0f);
  EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 60.0, 1e-9);
}

TEST(Frame, FrameTimeIsCappedAtAThirdOfASecond) {
  auto clock = std::make_unique<ManualClock>(2.0);
  Engine engine(std::move(clock));
  engine.runFrame();
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 2.0f);
}

TEST(Frame, ObjectCreatedMidFrameStartsBeforeItsFirstUpdate) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.createObject("spawner").addComponent<Spawner>(journal);
  engine.runFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"spawned:awake", "spawned:enable"}));
  engine.runFrame();
  const auto hooks = withPrefix(journal, "spawned:");
  ASSERT_GE(hooks.size(), 4u);
  EXPECT_EQ(hooks[2], "start");
  EXPECT_EQ(std::find(hooks.begin(), hooks.end(), "update") - hooks.begin(),
            std::find(hooks.begin(), hooks.end(), "start") - hooks.begin() + 2)
      << "fixed step then update follow start";
}

TEST(Frame, BuildDefersCreationHooksUntilItCloses) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.beginBuild();
  auto& parent = engine.createObject("parent");
  parent.addComponent<Recorder>(journal, "p");
  auto& child = engine.createObject("child", &parent.transform());
  child.addComponent<Recorder>(journal, "c");
  child.setActive(false);
  EXPECT_TRUE(journal.empty());
  engine.endBuild();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:awake", "p:enable"}));
  child.setActive(true);
  EXPECT_EQ(journal.back(), "c:enable");
}

// An object built inactive and shown while another build is open wakes when that build closes.
TEST(Frame, ShownDuringALaterBuildWakesWhenItCloses) {
  std::vector<std::string> journal;
  Engine engine;
  auto& hidden = engine.createObject("hidden");
  hidden.setActive(false);
  hidden.addComponent<Recorder>(journal, "h");
  engine.beginBuild();
  hidden.setActive(true);
  EXPECT_TRUE(journal.empty());
  engine.endBuild();
  EXPECT_EQ(journal, (std::vector<std::string>{"h:awake", "h:enable"}));
}

TEST(Frame, DeactivationDisablesTheSubtreeAndDestroyEndsAtFrameEnd) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  auto& parent = engine.createObject("parent");
  auto& child = engine.createObject("child", &parent.transform());
  child.addComponent<Recorder>(journal, "c");
  engine.runFrame();
  journal.clear();

  parent.setActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  engine.runFrame();
  EXPECT_EQ(journal.size(), 1u) << "no hooks while inactive";
  parent.setActive(true);
  EXPECT_EQ(journal.back(), "c:enable");

  Ref<GameObject> childRef(child);
  engine.destroy(parent);
  EXPECT_TRUE(childRef) << "destroy takes effect at the end of the frame";
  engine.runFrame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal.back(), "c:destroy");
  EXPECT_EQ(engine.objectCount(), 0u);
}

// Shows another object from its own onEnable, while the flag that enabled it is still being passed
// down its parent's children.
class Switcher : public Component {
 public:
  void onEnable() override {
    if (GameObject* object = show.get()) object->setActive(true);
  }
  Ref<GameObject> show;
};

TEST(Frame, ActivationReachesEveryDescendantDepthFirstThroughAHookThatShowsAnotherTree) {
  std::vector<std::string> journal;
  Engine engine;
  auto make = [&](const char* name, GameObject* parent) -> GameObject& {
    GameObject& object = engine.createObject(name, parent ? &parent->transform() : nullptr);
    object.addComponent<Recorder>(journal, name);
    return object;
  };
  GameObject& root = make("root", nullptr);
  GameObject& a = make("a", &root);
  make("a1", &a);
  make("b", &root);
  GameObject& c = make("c", &root);
  make("c1", &c);
  make("c2", &c);
  GameObject& other = make("other", nullptr);
  GameObject& o1 = make("o1", &other);
  make("o11", &o1);
  make("o2", &other);
  make("o3", &other);
  a.addComponent<Switcher>().show = other;
  engine.runFrame();
  root.setActive(false);
  other.setActive(false);
  journal.clear();

  root.setActive(true);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"root:enable", "a:enable", "other:enable", "o1:enable",
                                      "o11:enable", "o2:enable", "o3:enable", "a1:enable",
                                      "b:enable", "c:enable", "c1:enable", "c2:enable"}));
}

TEST(Frame, DestroyAfterDelayUsesGameTime) {
  Engine engine;
  Ref<GameObject> target(engine.createObject("target"));
  engine.destroy(*target, 0.5f);
  engine.runFrames(29);
  EXPECT_TRUE(target);
  engine.setTimeScale(0);
  engine.runFrames(100);
  EXPECT_TRUE(target) << "game time stands still";
  engine.setTimeScale(1);
  engine.runFrames(2);
  EXPECT_FALSE(target);
}

TEST(Frame, SceneLoadRebuildsAndKeepsMarkedObjects) {
  Engine engine;
  int builds = 0;
  engine.registerScene(1, [&](Engine& e) {
    ++builds;
    e.createObject("level");
  });
  engine.loadSceneNow(1);
  Ref<GameObject> kept(engine.createObject("kept"));
  kept->dontDestroyOnLoad();
  Ref<GameObject> level(engine.find("level"));
  ASSERT_TRUE(level);

  engine.loadScene(1);
  EXPECT_TRUE(level) << "a load happens at the end of the frame";
  engine.runFrame();
  EXPECT_FALSE(level);
  EXPECT_TRUE(kept);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.find("level"), nullptr);
}

// Notes, as it is destroyed, how many children its parent still has; may destroy another object
// at once from its own destruction.
class Departure : public Component {
 public:
  Departure(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void onDestroy() override {
    const Transform* parent = transform().parent();
    journal_.push_back(name_ + ":" + (parent ? std::to_string(parent->childCount()) : "root"));
    if (GameObject* other = alsoDestroy.get()) engine().destroyImmediate(*other);
  }
  Ref<GameObject> alsoDestroy;

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

TEST(Frame, SceneTeardownGoesDepthFirstAndEachChildSeesTheSiblingsBeforeItGone) {
  std::vector<std::string> journal;
  Engine engine;
  engine.registerScene(1, [&](Engine& e) {
    auto make = [&](const char* name, GameObject* parent) -> Departure& {
      return e.createObject(name, parent ? &parent->transform() : nullptr)
          .addComponent<Departure>(journal, name);
    };
    GameObject& a = make("a", nullptr).gameObject();
    GameObject& b = make("b", &a).gameObject();
    GameObject& c = make("c", &a).gameObject();
    make("c2", &a);
    Departure& d = make("d", &b);
    make("d2", &b);
    // Destroyed at once from d's hook, while a's and b's children are still being gone through.
    d.alsoDestroy = make("x", &c).gameObject();
    make("x2", &c);
    make("x3", &c);
    make("x4", &c);
    make("f", &make("e", nullptr).gameObject());
  });
  engine.loadSceneNow(1);
  engine.runFrame();
  journal.clear();

  engine.loadSceneNow(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:root", "b:3", "d:2", "x:4", "d2:1", "c:2", "x2:3",
                                               "x3:2", "x4:1", "c2:1", "e:root", "f:1"}));
  EXPECT_EQ(engine.objectCount(), 12u) << "the new scene's objects only";

  // Destroyed at once on its own, with no scene teardown sweeping up after it: every descendant
  // goes, the ones after the object destroyed from a hook too.
  journal.clear();
  engine.destroyImmediate(*engine.find("a"));
  EXPECT_EQ(journal, (std::vector<std::string>{"a:root", "b:3", "d:2", "x:4", "d2:1", "c:2", "x2:3",
                                               "x3:2", "x4:1", "c2:1"}));
  EXPECT_EQ(engine.objectCount(), 2u) << "e and f stay";
}

TEST(Frame, AnAbsentReferenceInAHookIsLoggedAndTheFrameGoesOn) {
  struct Faulty : Component {
    Ref<GameObject> missing;
    int updates = 0;
    void update() override {
      ++updates;
      missing->setName("x");
    }
  };
  Engine engine;
  LogCapture log;
  auto& faulty = engine.createObject("faulty").addComponent<Faulty>();
  engine.runFrames(2);
  EXPECT_EQ(faulty.updates, 2);
  EXPECT_EQ(log.count(LogLevel::error, "absent reference"), 2);
}

TEST(Template, BuildsAFreshCopyEachTimeWithHooksAfterTheWholeCopy) {
  std::vector<std::string> journal;
  Engine engine;
  const Template coin("Coin", [&journal](Engine& e) -> GameObject& {
    auto& root = e.createObject("Coin");
    root.addComponent<Recorder>(journal, "coin");
    auto& shine = e.createObject("Shine", &root.transform());
    shine.transform().setLocalPosition({0, 1, 0});
    return root;
  });
  auto& parent = engine.createObject("parent");
  parent.transform().setPosition({0, 0, 10});
  GameObject& a = coin.instantiate(engine, {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent.transform());
  GameObject& b = coin.instantiate(engine, &parent.transform());
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a.transform().child(0).position(), glm::vec3(1, 3, 3));
  EXPECT_EQ(b.transform().position(), glm::vec3(0, 0, 10));
  EXPECT_EQ(parent.transform().childCount(), 2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"coin:awake", "coin:enable", "coin:awake", "coin:enable"}));
}

// The per-frame hooks reach exactly the live components, in creation order, however often they
// come and go; components without them are left out without disturbing the rest.
TEST(Frame, ComponentsThatComeBackUpdateAgainInCreationOrder) {
  std::vector<std::string> journal;
  Engine engine;
  std::vector<Recorder*> recorders;
  for (const char* name : {"a", "b", "c"}) {
    GameObject& object = engine.createObject(name);
    object.addComponent<Component>();
    recorders.push_back(&object.addComponent<Recorder>(journal, name));
  }
  const auto updates = [&] {
    std::vector<std::string> out;
    for (const auto& line : journal)
      if (line.ends_with(":update")) out.push_back(line.substr(0, 1));
    return out;
  };
  engine.runFrame();
  recorders[0]->gameObject().setActive(false);
  recorders[1]->setEnabled(false);
  journal.clear();
  engine.runFrame();
  EXPECT_EQ(updates(), std::vector<std::string>{"c"});
  recorders[1]->setEnabled(true);
  recorders[0]->gameObject().setActive(true);
  journal.clear();
  engine.runFrame();
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c"}));
  recorders[1]->setEnabled(false);
  recorders[1]->setEnabled(true);
  journal.clear();
  engine.runFrame();
  EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c"})) << "listed once";
}

namespace {

std::vector<std::string> g_systemSteps;

// Systems with some of the frame's steps each. The one made third only inherits its steps; the
// second makes the last during its first fixed step.
struct FixedAndLate : EngineSystem {
  explicit FixedAndLate(Engine&) {}
  void fixedStep(float) override { g_systemSteps.push_back("fixedAndLate:fixed"); }
  void lateFrame() override { g_systemSteps.push_back("fixedAndLate:late"); }
};
struct Maker : EngineSystem {
  explicit Maker(Engine& engine) : engine_(engine) {}
  void fixedStep(float) override;
  Engine& engine_;
};
struct Quiet : EngineSystem {
  explicit Quiet(Engine&) {}
};
struct Inherits : FixedAndLate {
  using FixedAndLate::FixedAndLate;
};
struct Animates : EngineSystem {
  explicit Animates(Engine&) {}
  void fixedStep(float) override { g_systemSteps.push_back("animates:fixed"); }
  void animate(const Time&) override { g_systemSteps.push_back("animates:animate"); }
};
void Maker::fixedStep(float) {
  g_systemSteps.push_back("maker:fixed");
  engine_.system<Animates>();
}

}  // namespace

// Each step reaches the systems that have it, in the order they were made, inherited steps
// included; a system made during a step has its share in that very pass.
TEST(Frame, SystemStepsReachTheSystemsThatHaveThemInTheOrderMade) {
  g_systemSteps.clear();
  Engine engine;
  engine.system<FixedAndLate>();
  engine.system<Maker>();
  engine.system<Quiet>();
  engine.system<Inherits>();
  engine.runFrames(2);  // the second frame has the first fixed step
  const std::vector<std::string> frame1{"fixedAndLate:late", "fixedAndLate:late"};
  const std::vector<std::string> frame2{
      "fixedAndLate:fixed", "maker:fixed",       "fixedAndLate:fixed", "animates:fixed",
      "animates:animate",   "fixedAndLate:late", "fixedAndLate:late"};
  std::vector<std::string> expected = frame1;
  expected.insert(expected.end(), frame2.begin(), frame2.end());
  EXPECT_EQ(g_systemSteps, expected);
}
