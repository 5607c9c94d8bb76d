#pragma once
// Reel motion, the stop with its scatter landing, the respin, and the
// overlays of feature and respin animations.
#include <cstdint>

namespace zv {

// Position of a moving reel at `elapsedMs` on its logistic curve.
int32_t MotionCurvePosition(int reel, int32_t elapsedMs);
// One frame of motion (game state 0 only; the caller checks).
void MoveReels();
// Stops every turning reel on its drawn target at once, as its stop in the
// motion would (scatters counted, SpinFinished set), without the sounds.
void StopReelsAtOnce();
// Gives the flagged reels right of the second scatter one more turn.
void StartRespin();
// The feature and respin animations (game states 0 to 4), before
// StepReelOverlays: their sounds, and the feature animations' second.
void DrawReelOverlays();
void StepReelOverlays();

}  // namespace zv
