// The tweening calls game code uses: each starts a tween on a scene object and returns it for
// configuration, e.g. tween::moveLocalY(model, 1, 0.65f).setDelay(0.3f).
// Unless configured otherwise a tween is linear, does not loop and runs in game time.
#pragma once

#include "engine/tween/Tween.h"

namespace engine::tween {

Tween& move(GameObject& target, const glm::vec3& to, float time);
Tween& moveLocal(GameObject& target, const glm::vec3& to, float time);
Tween& moveX(GameObject& target, float to, float time);
Tween& moveY(GameObject& target, float to, float time);
Tween& moveZ(GameObject& target, float to, float time);
Tween& moveLocalX(GameObject& target, float to, float time);
Tween& moveLocalY(GameObject& target, float to, float time);
Tween& moveLocalZ(GameObject& target, float to, float time);

// To Euler angles (degrees), each axis the short way round.
Tween& rotate(GameObject& target, const glm::vec3& toDegrees, float time);
Tween& rotateLocal(GameObject& target, const glm::vec3& toDegrees, float time);
Tween& rotateX(GameObject& target, float toDegrees, float time);
Tween& rotateY(GameObject& target, float toDegrees, float time);
Tween& rotateZ(GameObject& target, float toDegrees, float time);
Tween& rotateLocalX(GameObject& target, float toDegrees, float time);
Tween& rotateLocalY(GameObject& target, float toDegrees, float time);
Tween& rotateLocalZ(GameObject& target, float toDegrees, float time);
// Adds degrees about an axis (local axes of the object, or world axes).
Tween& rotateAround(GameObject& target, const glm::vec3& axis, float degrees, float time);
Tween& rotateAroundWorld(GameObject& target, const glm::vec3& axis, float degrees, float time);

Tween& scale(GameObject& target, const glm::vec3& to, float time);
Tween& scaleX(GameObject& target, float to, float time);
Tween& scaleY(GameObject& target, float to, float time);
Tween& scaleZ(GameObject& target, float to, float time);
// Swings the local scale by amount and back to where it was.
Tween& punchScale(GameObject& target, const glm::vec3& amount, float time);
Tween& shakeScale(GameObject& target, const glm::vec3& amount, float time);

Tween& value(GameObject& target, float from, float to, float time);
Tween& value(GameObject& target, const glm::vec3& from, const glm::vec3& to, float time);
Tween& value(GameObject& target, const Color& from, const Color& to, float time);

void cancel(GameObject& target, TweenId id);
void cancelAll(GameObject& target);
bool isTweening(const GameObject& target);

}  // namespace engine::tween
