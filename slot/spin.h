#pragma once
// Spin start: the start press, the charge and the reels' new motion.
#include <cstdint>

namespace zv {

void PressStartButton();
void ChargeSpin();
// Sets every reel's motion; the caller sets the game state to 0 afterwards.
void StartReelSpin();

// Motion of one reel from its rest position by `symbols` cells over a curve
// with the given time constant, starting at clock value `now`.
void SetReelMotion(int reel, int32_t symbols, double timeConstant, int32_t now);

}  // namespace zv
