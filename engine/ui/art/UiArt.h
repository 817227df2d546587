// The engine's own UI pictures, painted from shapes when the sprite atlas is built: "white",
// "circle", "ring", "glow", "coin", "star", "star_empty", "hand", "badge", "panel", "button",
// "progress_bg", "progress_fill", "lock", "play", "settings", "sound_on", "sound_off", "vibrate".
// White pictures are meant to be tinted by the image colour.
#pragma once

namespace engine::ui {

void addUiSprites();

}  // namespace engine::ui
