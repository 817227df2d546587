// The animator controllers the models play, made once per process: one shared by every creature
// model (the racers' creature parameters, a state per pose), the racer's body controller with
// "Idle", and the hunters' and their rigs' controllers.
#pragma once

#include "engine/anim/AnimatorController.h"

namespace models {

// Parameters "Dead", "Hide", "Climbing", "Dive", "Swing", "Swimming", "Running" (and "Idle").
// States, in the order they win when several parameters are set: "Dead", "Hide", "Climb",
// "Dive", "Swing", "Swim", "Run"; "Move" when none is set.
engine::AnimatorController& CreatureController();
// "Idle" (true at first): states "Idle" and "Run".
engine::AnimatorController& RacerController();
// "Hunting": the throwing state calls "Javelin" and then "SetInitPosActive" on every throw.
engine::AnimatorController& JavelinHunterController();
// "Attack" and "Hunting": the attack state swings once and returns to standing by itself.
engine::AnimatorController& SwordHunterController();
// The trigger "IsStanding": the rig gets up once and stands.
engine::AnimatorController& RigController();

}  // namespace models
