// Registers the factories of the level flow's components that layouts name: "TutorialManager"
// (on a tutorial segment's first child, with the creature the segment needs). Safe to call more
// than once.
#pragma once

namespace scenes {

void RegisterFlowComponents();

}  // namespace scenes
