#pragma once
// The winning lines shown on the reels: borders, sparks, win sounds, and the
// pricing of each line the first time it is shown.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// Score a shown line adds towards the big win, by its symbol.
int32_t WinScoreOfSymbol(int32_t symbol);
// Sounds 23..32 for 1..10 on a new channel at the effects volume.
void PlayWinSound(int32_t number);
// What the presentation shows in a frame, as its step leaves it: the symbol
// animations when it ran, and the borders of the lines it showed.
struct WinLinesPicture {
  bool Shown = false;
  std::vector<size_t> Lines;  // indices into Paylines
};

// The presentation, every frame after the reel overlays: the step prices a
// line at its first showing, plays its sound, sparks over its run and moves
// the cycle on; the draw then shows the symbol animations and the borders.
WinLinesPicture StepWinLines();
void DrawWinLines(const WinLinesPicture& picture);
// Draws the symbol animations (part of the presentation's draw).
void DrawSymbolAnimations();

// The winning lines of the last spin (the ten lines at start-up): the loop
// asks whether any remain and whether the presentation stands at the last.
bool PaylinesEmpty();
bool PaylinePresentationAtLast();

}  // namespace zv
