/*
 * Computes eased progress: ease() clamps t to [0, 1], then picks a curve. A family is written
 * once, as its slow-start form, and out() and inOut() derive the other two by mirroring it. Bounce
 * goes the other way, its in form being made from outBounce(). Back and elastic curves leave [0,
 * 1] on the way, so callers must accept values outside it.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness. As n equals d * d, the first reaches 1 at t = 1 / d, and the
// later ones start and end at 1 with ever shallower dips.
float outBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  // The arc is lowest at t = centre / d, where it equals floor.
  auto arc = [&](float centre, float floor) {
    const float u = t - centre / d;
    return n * u * u + floor;
  };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(1.5f, 0.75f);
  if (t < 2.5f / d) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

// The first half is the curve at double speed and half height, the second its mirror image: quad
// gives 0.125 at t = 0.25 and 0.875 at 0.75.
float inOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float quad(float t) {
  return t * t;
}
float cubic(float t) {
  return t * t * t;
}
float quart(float t) {
  return t * t * t * t;
}
float sine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float expo(float t) {
  // The power is still about 0.001 at t = 0, so the start is set to an exact 0.
  return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float circ(float t) {
  return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float back(float t) {
  // Sets the depth of the dip: the curve falls to about -0.1 near t = 0.42 before rising.
  const float s = 1.70158f;
  return t * t * ((s + 1) * t - s);
}
float elastic(float t) {
  if (t <= 0 || t >= 1) return t;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float bounce(float t) {
  return 1 - outBounce(1 - t);
}

// Runs the curve backwards and upside down: quad at t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float out(float (*in)(float), float t) {
  return 1 - in(1 - t);
}

}  // namespace

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case Ease::linear:
      return t;
    case Ease::inQuad:
      return quad(t);
    case Ease::outQuad:
      return out(quad, t);
    case Ease::inOutQuad:
      return inOut(quad, t);
    case Ease::inCubic:
      return cubic(t);
    case Ease::outCubic:
      return out(cubic, t);
    case Ease::inOutCubic:
      return inOut(cubic, t);
    case Ease::inQuart:
      return quart(t);
    case Ease::outQuart:
      return out(quart, t);
    case Ease::inOutQuart:
      return inOut(quart, t);
    case Ease::inSine:
      return sine(t);
    case Ease::outSine:
      return out(sine, t);
    case Ease::inOutSine:
      return inOut(sine, t);
    case Ease::inExpo:
      return expo(t);
    case Ease::outExpo:
      return t >= 1 ? 1 : out(expo, t);
    case Ease::inOutExpo:
      return inOut(expo, t);
    case Ease::inCirc:
      return circ(t);
    case Ease::outCirc:
      return out(circ, t);
    case Ease::inOutCirc:
      return inOut(circ, t);
    case Ease::inBack:
      return back(t);
    case Ease::outBack:
      return out(back, t);
    case Ease::inOutBack:
      return inOut(back, t);
    case Ease::inElastic:
      return elastic(t);
    case Ease::outElastic:
      return out(elastic, t);
    case Ease::inOutElastic:
      return inOut(elastic, t);
    case Ease::inBounce:
      return bounce(t);
    case Ease::outBounce:
      return outBounce(t);
    case Ease::inOutBounce:
      return inOut(bounce, t);
    case Ease::punch:
      // A quick overshoot to the full amount, then a damped swing back to rest.
      if (t >= 1) return 0;
      // Three half waves under a fading height: about 0.83 at t = 1/6, -0.5 at 1/2 and 0.17 at
      // 5/6.
      return std::sin(t * kPi * 3.0f) * (1 - t);
    case Ease::shake:
      if (t >= 1) return 0;
      // The same fade over eight half waves, so the swings are quicker.
      return std::sin(t * kPi * 8.0f) * (1 - t);
  }
  return t;
}

}  // namespace engine
