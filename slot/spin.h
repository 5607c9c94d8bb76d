#pragma once
// Spin start: the start press, the charge and the reels' new motion.
#include <cstdint>

namespace zv {

extern int32_t MusicChannel;            // channel of the current background track
extern int32_t MusicToggle;             // next paid-play track: 0 sound 1, 1 sound 2
extern int32_t WinSoundCounter;         // 0..10, the win-sound sequence
extern int32_t PointsNoticeSuppressed;  // hides the HUD's too-few-points text
extern int32_t WildPicks;               // fun-mode picks before the spin, 0..3
// 1 from a spin's start until its spin end has settled it (respins included);
// the game state can't tell once a quit has set it to 9.
extern int32_t SpinUnsettled;

void PressStartButton();
void ChargeSpin();
// Sets every reel's motion; the caller sets the game state to 0 afterwards.
void StartReelSpin();

// Motion of one reel from its rest position by `symbols` cells over a curve
// with the given time constant, starting at clock value `now`.
void SetReelMotion(int reel, int32_t symbols, double timeConstant, int32_t now);

void ResetSpinGlobals();

}  // namespace zv
