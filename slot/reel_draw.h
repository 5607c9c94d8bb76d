#pragma once
// Drawing the reels and the placed-wild overlay, and reading the visible
// symbols into the grid at a spin end.
#include <cstdint>

namespace zv {

// One reel at `position` (pixels) with its top-left corner at (x, y),
// clipped to `visibleHeight`.
void DrawReel(int32_t position, int32_t x, int32_t y, int32_t visibleHeight,
              const int32_t* strip, int32_t alpha, int32_t reel);
// The five reels as the frame shows them in the current game state.
void DrawReels();
// While the reels turn, the sparkles over the scatters of the stopped ones
// (after DrawReels, before the motion step).
void SparkleLandedScatters();
// Covers the flagged cells with the wild picture, before StepWildOverlay.
void DrawWildOverlay();
// The overlay's fade-in for the frame.
void StepWildOverlay();
// Fills SymbolGrid and ScatterCount from the reels' drawn positions.
void CollectVisibleSymbols();

}  // namespace zv
