/*
 * Builds tweens from a kind, an end value, a space flag and an axis mask, and registers them with
 * the manager of the target's engine. Single-axis forms go through moveAxis, rotateAxis or
 * scaleAxis, and every starting call reaches TweenSetup::make, which adds the tween first and
 * fills it in afterwards. The returned reference is to the tween the manager owns, so callers can
 * go on configuring it, but it ends when the manager drops that tween.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Keeps the direct writes to Tween's fields in one place; the free functions below only choose
// arguments.
struct TweenSetup {
  // One vec4 carries positions, angles, scales and colours alike. No start value is set here; only
  // value() supplies one.
  static Tween& make(GameObject& target, TweenKind kind, float time, bool world,
                     const glm::vec4& to, glm::bvec3 mask = glm::bvec3(true)) {
    Tween& t = target.engine().tweens().add(kind, target);
    t.duration_ = time;
    t.world_ = world;
    t.to_ = to;
    t.mask_ = mask;
    return t;
  }
  static Tween& rotateBy(GameObject& target, const glm::vec3& axis, float degrees, float time,
                         bool world) {
    // The angle travels in the x component: a turn of 90 degrees is stored as (90, 0, 0, 0), with
    // its direction kept apart in axis_.
    Tween& t = make(target, TweenKind::rotateBy, time, world, glm::vec4(degrees, 0, 0, 0));
    // Only the direction counts: (0, 2, 0) becomes (0, 1, 0). The axis must not be zero, which has
    // no direction to normalize.
    t.axis_ = glm::normalize(axis);
    return t;
  }
  static Tween& value(GameObject& target, const glm::vec4& from, const glm::vec4& to, float time,
                      int size) {
    Tween& t = make(target, TweenKind::value, time, false, to);
    t.from_ = from;
    // Marks from_ as given by the caller.
    t.hasFrom_ = true;
    // How many leading components are in use: 1 for a float, 3 for a vec3, 4 for a Color.
    t.valueSize_ = size;
    return t;
  }
};

namespace tween {
namespace {

// Goes together with axisMask, since the zeros left on the other axes look like real targets: axis
// 1 with 5 gives (0, 5, 0, 0) and the mask (false, true, false).
glm::vec4 axisValue(int axis, float v) {
  glm::vec4 out(0);
  out[axis] = v;
  return out;
}

// axis must be 0, 1 or 2, as it indexes a three-component vector.
glm::bvec3 axisMask(int axis) {
  glm::bvec3 m(false);
  m[axis] = true;
  return m;
}

Tween& moveAxis(GameObject& g, int axis, float to, float time, bool world) {
  return TweenSetup::make(g, TweenKind::move, time, world, axisValue(axis, to), axisMask(axis));
}

Tween& rotateAxis(GameObject& g, int axis, float to, float time, bool world) {
  return TweenSetup::make(g, TweenKind::rotateTo, time, world, axisValue(axis, to), axisMask(axis));
}

// Scaling has no world form here, so the space flag is false.
Tween& scaleAxis(GameObject& g, int axis, float to, float time) {
  return TweenSetup::make(g, TweenKind::scale, time, false, axisValue(axis, to), axisMask(axis));
}

}  // namespace

Tween& move(GameObject& g, const glm::vec3& to, float time) {
  return TweenSetup::make(g, TweenKind::move, time, true, glm::vec4(to, 0));
}
Tween& moveLocal(GameObject& g, const glm::vec3& to, float time) {
  return TweenSetup::make(g, TweenKind::move, time, false, glm::vec4(to, 0));
}
Tween& moveX(GameObject& g, float to, float time) {
  return moveAxis(g, 0, to, time, true);
}
Tween& moveY(GameObject& g, float to, float time) {
  return moveAxis(g, 1, to, time, true);
}
Tween& moveZ(GameObject& g, float to, float time) {
  return moveAxis(g, 2, to, time, true);
}
Tween& moveLocalX(GameObject& g, float to, float time) {
  return moveAxis(g, 0, to, time, false);
}
Tween& moveLocalY(GameObject& g, float to, float time) {
  return moveAxis(g, 1, to, time, false);
}
Tween& moveLocalZ(GameObject& g, float to, float time) {
  return moveAxis(g, 2, to, time, false);
}

Tween& rotate(GameObject& g, const glm::vec3& to, float time) {
  return TweenSetup::make(g, TweenKind::rotateTo, time, true, glm::vec4(to, 0));
}
Tween& rotateLocal(GameObject& g, const glm::vec3& to, float time) {
  return TweenSetup::make(g, TweenKind::rotateTo, time, false, glm::vec4(to, 0));
}
Tween& rotateX(GameObject& g, float to, float time) {
  return rotateAxis(g, 0, to, time, true);
}
Tween& rotateY(GameObject& g, float to, float time) {
  return rotateAxis(g, 1, to, time, true);
}
Tween& rotateZ(GameObject& g, float to, float time) {
  return rotateAxis(g, 2, to, time, true);
}
Tween& rotateLocalX(GameObject& g, float to, float time) {
  return rotateAxis(g, 0, to, time, false);
}
Tween& rotateLocalY(GameObject& g, float to, float time) {
  return rotateAxis(g, 1, to, time, false);
}
Tween& rotateLocalZ(GameObject& g, float to, float time) {
  return rotateAxis(g, 2, to, time, false);
}
Tween& rotateAround(GameObject& g, const glm::vec3& axis, float degrees, float time) {
  return TweenSetup::rotateBy(g, axis, degrees, time, false);
}
Tween& rotateAroundWorld(GameObject& g, const glm::vec3& axis, float degrees, float time) {
  return TweenSetup::rotateBy(g, axis, degrees, time, true);
}

Tween& scale(GameObject& g, const glm::vec3& to, float time) {
  return TweenSetup::make(g, TweenKind::scale, time, false, glm::vec4(to, 0));
}
Tween& scaleX(GameObject& g, float to, float time) {
  return scaleAxis(g, 0, to, time);
}
Tween& scaleY(GameObject& g, float to, float time) {
  return scaleAxis(g, 1, to, time);
}
Tween& scaleZ(GameObject& g, float to, float time) {
  return scaleAxis(g, 2, to, time);
}
// Here the end value field holds the size of the swing, not a scale to arrive at.
Tween& punchScale(GameObject& g, const glm::vec3& amount, float time) {
  return TweenSetup::make(g, TweenKind::punchScale, time, false, glm::vec4(amount, 0));
}
Tween& shakeScale(GameObject& g, const glm::vec3& amount, float time) {
  return TweenSetup::make(g, TweenKind::shakeScale, time, false, glm::vec4(amount, 0));
}

Tween& value(GameObject& g, float from, float to, float time) {
  return TweenSetup::value(g, glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), time, 1);
}
Tween& value(GameObject& g, const glm::vec3& from, const glm::vec3& to, float time) {
  return TweenSetup::value(g, glm::vec4(from, 0), glm::vec4(to, 0), time, 3);
}
Tween& value(GameObject& g, const Color& from, const Color& to, float time) {
  return TweenSetup::value(g, from, to, time, 4);
}

// The object only supplies the engine: the id alone picks the tween, whichever object of that
// engine it runs on.
void cancel(GameObject& g, TweenId id) {
  g.engine().tweens().cancel(id);
}
void cancelAll(GameObject& g) {
  g.engine().tweens().cancelAll(g);
}
bool isTweening(const GameObject& g) {
  return g.engine().tweens().isTweening(g);
}

}  // namespace tween
}  // namespace engine
