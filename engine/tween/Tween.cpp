/*
 * Carries one tween from its delay to its end. advance() uses up the delay, calls begin() once to
 * fix the end points and duration, folds the elapsed time into loop cycles and passes the progress
 * to apply(). That computes the result from the fixed end points, not from the last frame's step,
 * and writes it to the transform or hands it to the callbacks. Setting finished_ stops further
 * advances.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// The result lies above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it is -20, and
// a half turn counts as positive.
float shortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Most tweens are linear: that curve without the call.
float eased(Ease curve, float t) {
  return curve == Ease::linear ? std::clamp(t, 0.0f, 1.0f) : ease(curve, t);
}

float measure(const glm::vec4& a, const glm::vec4& b, int size) {
  float sum = 0;
  for (int i = 0; i < size; ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

}  // namespace

glm::vec4 Tween::current() const {
  const Transform& t = target_->transform();
  switch (kind_) {
    case TweenKind::move:
      return glm::vec4(world_ ? t.position() : t.localPosition(), 0);
    case TweenKind::rotateTo:
      return glm::vec4(world_ ? t.eulerAngles() : t.localEulerAngles(), 0);
    case TweenKind::scale:
    case TweenKind::punchScale:
    case TweenKind::shakeScale:
      return glm::vec4(t.localScale(), 0);
    case TweenKind::rotateBy:
    case TweenKind::value:
      // These kinds have no start to read from the transform, so they keep the stored one.
      return from_;
  }
  return from_;
}

void Tween::begin() {
  Transform& t = target_->transform();
  // Read after the delay, so the tween starts from where the object is by then.
  if (!hasFrom_) {
    const glm::vec4 now = current();
    for (int i = 0; i < 3; ++i) {
      // An axis outside the mask gets equal ends, so it adds nothing to the distance used for
      // speed. For punch and shake to_ is an amount, not a destination, and stays as given.
      from_[i] = now[i];
      if (!mask_[i] && kind_ != TweenKind::punchScale && kind_ != TweenKind::shakeScale)
        to_[i] = now[i];
    }
  }
  // The target is rewritten relative to the start: from 350 to 10 becomes 350 to 370, so the blend
  // takes the short way.
  if (kind_ == TweenKind::rotateTo)
    for (int i = 0; i < 3; ++i) to_[i] = from_[i] + shortestDelta(from_[i], to_[i]);
  if (kind_ == TweenKind::rotateBy) startRotation_ = world_ ? t.rotation() : t.localRotation();
  if (speed_ > 0) {
    const float distance = kind_ == TweenKind::rotateBy ? std::abs(to_.x)
                           : kind_ == TweenKind::value  ? measure(from_, to_, valueSize_)
                                                        : measure(from_, to_, 3);
    // 10 units at speed 5 take 2 seconds. No distance gives a duration of 0, which advance()
    // completes at once.
    duration_ = distance / speed_;
  }
}

glm::vec3 Tween::along(float e) const {
  return glm::vec3(from_) + (glm::vec3(to_) - glm::vec3(from_)) * e;
}

// Axes outside the mask keep the value in base, which apply() reads afresh, so other code can move
// them meanwhile.
glm::vec3 Tween::masked(glm::vec3 base, float e) const {
  const glm::vec3 v = along(e);
  for (int i = 0; i < 3; ++i)
    if (mask_[i]) base[i] = v[i];
  return base;
}

void Tween::apply(GameObject& object, float progress) {
  Transform& t = object.transform();
  const bool oscillates = kind_ == TweenKind::punchScale || kind_ == TweenKind::shakeScale;
  // Punch and shake use their own curves, whatever ease_ holds.
  const float e = oscillates
                      ? ease(kind_ == TweenKind::punchScale ? Ease::punch : Ease::shake, progress)
                      : eased(ease_, progress);
  switch (kind_) {
    case TweenKind::move:
      if (world_) {
        t.setPosition(masked(t.position(), e));
      } else {
        t.setLocalPosition(masked(t.localPosition(), e));
      }
      break;
    case TweenKind::rotateTo: {
      const glm::quat q = eulerToQuat(along(e));
      if (world_) {
        t.setRotation(q);
      } else {
        t.setLocalRotation(q);
      }
      break;
    }
    case TweenKind::rotateBy: {
      // The whole turn since the start, applied to the saved rotation, so rounding does not build
      // up. Multiplying on the left turns about the world axis, on the right about the object's
      // own.
      const glm::quat turn = glm::angleAxis(glm::radians(to_.x * e), axis_);
      if (world_) {
        t.setRotation(turn * startRotation_);
      } else {
        t.setLocalRotation(startRotation_ * turn);
      }
      break;
    }
    case TweenKind::scale:
      t.setLocalScale(masked(t.localScale(), e));
      break;
    case TweenKind::value: {
      const glm::vec4 v = from_ + (to_ - from_) * e;
      if (onUpdate_) onUpdate_(v.x);
      if (onUpdateVector_) onUpdateVector_(glm::vec3(v));
      if (onUpdateColor_) onUpdateColor_(v);
      // Returns here because onUpdate_ already has the value; the call at the end would follow it
      // with the progress.
      return;
    }
    case TweenKind::punchScale:
    case TweenKind::shakeScale:
      // Both curves end at 0, which brings the scale back to from_.
      t.setLocalScale(glm::vec3(from_) + glm::vec3(to_) * e);
      break;
  }
  if (onUpdate_) onUpdate_(e);
}

void Tween::advance(float dt) {
  if (finished_) return;
  GameObject* object = target_.get();
  // A tween whose target is gone ends without its completion callback.
  if (!object) {
    finished_ = true;
    return;
  }
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return;
    // The time beyond the delay counts: 0.1 left and a step of 0.25 start the tween 0.15 in.
    dt = -delay_;
    delay_ = 0;
  }
  if (!started_) {
    started_ = true;
    begin();
    if (onStart_) onStart_();
    // The start callback may have cancelled the tween or destroyed the target.
    if (finished_ || !target_) return;
  }
  elapsed_ += dt;
  // One long frame can span several cycles: with a duration of 1, an elapsed 2.5 passes two and
  // leaves 0.5.
  while (elapsed_ >= duration_) {
    // A ping-pong cycle ends after the way back, so a count of 1 goes there and back.
    const bool endOfCycle =
        loop_ == TweenLoop::restart || (loop_ == TweenLoop::pingPong && backwards_);
    // A restart count of 2 plays twice: the first end lowers it to 1, the second stops. Requiring
    // a positive duration keeps a zero one from looping here forever.
    const bool more =
        loop_ != TweenLoop::none && duration_ > 0 && (loops_ < 0 || !(endOfCycle && loops_ <= 1));
    if (!more) {
      // Lands exactly on the end, however far the frame overshot.
      apply(*object, backwards_ ? 0.0f : 1.0f);
      // Set before the callback, which therefore sees the tween as finished.
      finished_ = true;
      if (onComplete_) onComplete_();
      return;
    }
    if (endOfCycle && loops_ > 0) --loops_;
    elapsed_ -= duration_;
    if (loop_ == TweenLoop::pingPong) backwards_ = !backwards_;
  }
  const float p = elapsed_ / duration_;
  apply(*object, backwards_ ? 1 - p : p);
}

}  // namespace engine
