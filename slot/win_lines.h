#pragma once
// The winning lines shown on the reels: borders, sparks, win sounds, and the
// pricing of each line the first time it is shown.
#include <cstdint>

namespace zv {

// Score a shown line adds towards the big win, by its symbol.
int32_t WinScoreOfSymbol(int32_t symbol);
// Sounds 23..32 for 1..10 on a new channel at the effects volume.
void PlayWinSound(int32_t number);
// The presentation step, every frame after the reel overlays.
void PresentWinLines();
// Draws the symbol animations (part of the presentation step).
void DrawSymbolAnimations();

// The winning lines of the last spin (the ten lines at start-up): the loop
// asks whether any remain and whether the presentation stands at the last.
bool PaylinesEmpty();
bool PaylinePresentationAtLast();

}  // namespace zv
