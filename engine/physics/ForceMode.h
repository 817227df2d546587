// How Rigidbody::addForce reads its vector: a force or an acceleration acts over one physics step;
// an impulse or a velocity change acts at once (the latter ignoring mass).
#pragma once

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
