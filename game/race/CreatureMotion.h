// Poses and moves the player's racer and the opponents share: model heights, tween times and the
// trunk's colours. Kept in one place so the two kinds of racer cannot drift apart.
#pragma once

#include <glm/glm.hpp>

namespace creature_motion {

// The snake: its slither, its coil round a pole and its heights on and above the track.
inline constexpr float kSlitherAngle = 10;  // degrees either side
inline constexpr float kSlitherTime = 0.35f;
inline constexpr float kCoilDegreesPerFrame = 10;
inline constexpr float kCoilScale = 3;
inline constexpr float kSnakeHeightDelay = 0.3f;
inline constexpr float kHighGround = 5;  // above this the racer is on a raised stretch
inline constexpr float kSnakeHighHeight = 8.715f;
inline constexpr float kSnakeLowHeight = 0.125f;

// The spider's rest height, and its climb up a web.
inline constexpr float kSpiderGroundHeight = 0.241f;
inline constexpr float kSpiderClimbHeight = 0.75f;
inline constexpr float kSpiderClimbAngle = -90;

// The gorilla swinging through trees and walking.
inline constexpr float kGorillaSwingHeight = 1;
inline constexpr float kGorillaWalkHeight = -0.25f;
inline constexpr float kGorillaMoveTime = 0.65f;
inline constexpr float kGorillaTreeMarker = 4.4f;

// The turtle's spin.
inline constexpr float kSpinTurnTime = 0.25f;
inline constexpr float kSpinStartSpeed = 2;
inline constexpr float kSpinSpeed = 10;
inline constexpr float kSpinSpeedDelay = 0.5f;

// The ducklings' paddling.
inline constexpr int kDucklings = 6;
inline constexpr float kPaddleSide = 0.7f;
inline constexpr float kPaddleTime = 0.75f;
inline constexpr float kPaddleStagger = 0.25f;
inline constexpr float kPaddleStopTime = 0.5f;

// A tree trunk: see-through while a racer climbs inside, opaque again after.
inline constexpr glm::vec4 kTrunkSeeThrough{0.5849056f, 0.323878f, 0, 0.3f};
inline constexpr glm::vec4 kTrunkOpaque{0.5849056f, 0.323878f, 0, 1};

}  // namespace creature_motion
