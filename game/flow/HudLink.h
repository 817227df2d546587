// The one way from the race (and level set-up) to the screens. The race reports what happened and
// asks for what it needs shown; it never reaches the HUD's fields or reads a button's state. What a
// level offers is level data: the HUD's table of each level index's creatures, read here by the
// race and the HUD alike. Every call does nothing when the scene has no HUD (racer tests).
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/race/Animals.h"

namespace hud {

// Level set-up.

// Shows the HUD button of this creature (the level offers it).
void ActivateAnimalButton(Animals animal);
// Hides the tap-to-play control; the level flow shows it again after a delay.
void HideTapToPlay();
// Shows the bonus course's title.
void AnimateBonusLevelTitle();
// Places the chase camera for a bonus course: its offset from the player and the rig's local
// rotation (Euler degrees).
void FrameChaseCamera(const glm::vec3& offset, const glm::vec3& localEuler);

// What the level offers.

// Whether the level being played offers this creature: one of its segments is built for it, or a
// revive made its button part of the level. A bonus course offers none.
bool LevelOffers(Animals animal);
// A revive: the creature's button belongs to this level from now on.
void MakeAvailable(Animals animal);

// The animal buttons.

// Marks the creature's button as the current one (the other buttons come back to rest).
void HighlightButton(Animals animal);
// Stops the pulse of the creature's button.
void StopButtonPulse(Animals animal);
// Marks the creature's button for a moment (a red wash fading out, the icon shaking): the racer
// is that creature where it is the wrong one.
void MarkWrongCreature(Animals animal);
// Pulses the creature's button (ping-pong, in real time) and puts the hint hand under it at the
// given anchored position.
void PointHintAt(Animals animal, engine::GameObject* hand, glm::vec2 handAt, float pulseTime);

// The continue offer after the player's death.

// Hides the try-again control.
void HideTryAgain();
// Opens the game-over panel as the continue offer: the lost race's end, "Continue?", the pulsing
// video control and the continue group.
void OfferContinue();
// The countdown's dial (1 … 0) and its seconds (5 … 0); at 0 the try-again control is shown.
void ShowContinueDial(float fill);
void ShowContinueSeconds(float seconds);
// Closes the offer after a revive and brings back the race HUD.
void CloseContinueOffer();

// The end of a race.

// The player's race is over at the finish line (won: first or second).
void ReportRaceEnd(bool won);
// The player crossed a bonus course's finish line.
void ReportBonusEnd();

// Coins.

// A copy of the flying-coin template leaves the given anchored position of the race HUD for the
// coin counter, speeding up and shrinking, and vanishes there in well under a second; the counter
// punches as it arrives.
void FlyCoinToCounter(const engine::Template& coin, glm::vec2 from, engine::GameObject* counter);

}  // namespace hud
