// The states of a hunter's ragdoll: animated, collapsed, waiting to get up, and blending from the
// collapsed pose back into the animation.
#pragma once

enum class ActiveState {
  BlendToAnimation = 0,
  WaitForStablePosition = 1,
  IsActivated = 2,
  IsAnimated = 3
};
