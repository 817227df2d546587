/*
 * Builds the animator controllers in code and hands each out as one shared object. A Make function
 * fills a new controller with parameters, clips, states and then transitions; Once runs it on the
 * first request, Adopt passes the result to the engine's assets, and later requests return the
 * same address. Since its users share one controller, changing a clip or transition here changes
 * every model that plays it.
 */
#include "game/race/models/ModelControllers.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"

namespace models {
namespace {

using Type = engine::AnimatorController::ParameterType;
using Conditions = std::vector<std::pair<std::string, bool>>;

// Ownership moves to the assets here. Once keeps only the address, so the adopted controller has
// to stay alive for as long as anyone may ask for it.
engine::AnimatorController& Adopt(std::unique_ptr<engine::AnimatorController> controller) {
  return engine::Assets::adopt(std::move(controller));
}

// The table order is the priority order. Each transition asks for its own parameter to be true and
// all earlier ones to be false, so no two targets ever qualify together. With "Climbing" and
// "Running" both set, only "Climb" fits, because "Run" needs "Climbing" false.
std::unique_ptr<engine::AnimatorController> MakeCreature() {
  struct Pose {
    const char* state;
    const char* parameter;
    float length;
    bool loop;
  };
  // Highest priority first: a pose is taken only while no pose above it is asked for.
  const Pose poses[] = {{"Dead", "Dead", 0.6f, false},     {"Hide", "Hide", 0.4f, true},
                        {"Climb", "Climbing", 0.8f, true}, {"Dive", "Dive", 0.6f, false},
                        {"Swing", "Swing", 1.0f, true},    {"Swim", "Swimming", 1.2f, true},
                        {"Run", "Running", 0.55f, true}};
  auto c = std::make_unique<engine::AnimatorController>();
  c->addParameter("Idle", Type::Bool);
  for (const Pose& pose : poses) c->addParameter(pose.parameter, Type::Bool);
  c->addClip({"Move", 0.5f, true, {}});
  for (const Pose& pose : poses) c->addClip({pose.state, pose.length, pose.loop, {}});
  c->addState("Move", "Move");
  for (const Pose& pose : poses) c->addState(pose.state, pose.state);
  c->setDefaultState("Move");
  Conditions above;
  for (const Pose& pose : poses) {
    // A copy, so that the pose's own true condition stays out of the shared list. The third pass
    // gives Dead false, Hide false, Climbing true.
    Conditions conditions = above;
    conditions.emplace_back(pose.parameter, true);
    c->addTransition(engine::AnimatorController::anyState, pose.state, conditions);
    above.emplace_back(pose.parameter, false);
  }
  // By now the list holds all seven pose parameters as false, which makes "Move" the state for
  // when nothing is asked.
  c->addTransition(engine::AnimatorController::anyState, "Move", above);
  return c;
}

std::unique_ptr<engine::AnimatorController> MakeRacer() {
  auto c = std::make_unique<engine::AnimatorController>();
  c->addParameter("Idle", Type::Bool, true);
  c->addClip({"Idle", 1, true, {}});
  c->addClip({"Run", 0.5f, true, {}});
  c->addState("Idle", "Idle");
  c->addState("Run", "Run");
  c->setDefaultState("Idle");
  c->addTransition(engine::AnimatorController::anyState, "Run", {{"Idle", false}});
  c->addTransition(engine::AnimatorController::anyState, "Idle", {{"Idle", true}});
  return c;
}

std::unique_ptr<engine::AnimatorController> MakeJavelinHunter() {
  auto c = std::make_unique<engine::AnimatorController>();
  c->addParameter("Hunting", Type::Bool);
  c->addClip({"Stand", 2, true, {}});
  // The events fall halfway through the 1.6 long clip and 0.2 before its end; both times must stay
  // within the length if it is changed.
  c->addClip({"Throw", 1.6f, true, {{0.8f, "Javelin"}, {1.4f, "SetInitPosActive"}}});
  c->addState("Stand", "Stand");
  c->addState("Throw", "Throw");
  c->setDefaultState("Stand");
  c->addTransition(engine::AnimatorController::anyState, "Throw", {{"Hunting", true}});
  c->addTransition(engine::AnimatorController::anyState, "Stand", {{"Hunting", false}});
  return c;
}

std::unique_ptr<engine::AnimatorController> MakeSwordHunter() {
  auto c = std::make_unique<engine::AnimatorController>();
  c->addParameter("Attack", Type::Bool);
  c->addParameter("Hunting", Type::Bool);
  c->addClip({"Stand", 2, true, {}});
  c->addClip({"Attack", 0.7f, false, {}});
  c->addState("Stand", "Stand");
  c->addState("Attack", "Attack");
  c->setDefaultState("Stand");
  // Leaves from "Stand" only, so "Attack" staying true cannot restart a swing that is under way.
  c->addTransition("Stand", "Attack", {{"Attack", true}});
  c->addTransition("Attack", "Stand", {}, 1);
  return c;
}

std::unique_ptr<engine::AnimatorController> MakeRig() {
  auto c = std::make_unique<engine::AnimatorController>();
  // A trigger, because the transition starts from any state: a flag that stayed set would keep
  // asking for "GetUp".
  c->addParameter("IsStanding", Type::Trigger);
  c->addClip({"Stand", 2, true, {}});
  c->addClip({"GetUp", 1, false, {}});
  c->addState("Stand", "Stand");
  c->addState("GetUp", "GetUp");
  c->setDefaultState("Stand");
  c->addTransition(engine::AnimatorController::anyState, "GetUp", {{"IsStanding", true}});
  c->addTransition("GetUp", "Stand", {}, 1);
  return c;
}

// Each Make function gives its own instance of this template, with its own flag and pointer.
// Threads that arrive during the first call wait until the pointer is set. If making throws, the
// flag stays open and the next call tries again.
template <auto Make>
engine::AnimatorController& Once() {
  static std::once_flag flag;
  static engine::AnimatorController* made = nullptr;
  std::call_once(flag, [] { made = &Adopt(Make()); });
  return *made;
}

}  // namespace

engine::AnimatorController& CreatureController() {
  return Once<MakeCreature>();
}

engine::AnimatorController& RacerController() {
  return Once<MakeRacer>();
}

engine::AnimatorController& JavelinHunterController() {
  return Once<MakeJavelinHunter>();
}

engine::AnimatorController& SwordHunterController() {
  return Once<MakeSwordHunter>();
}

engine::AnimatorController& RigController() {
  return Once<MakeRig>();
}

}  // namespace models
