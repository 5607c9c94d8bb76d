#pragma once
// The end of a spin (respin or result: features, lines, scatter awards) and
// the end of a series of free games.
#include <cstdint>
#include <string>

namespace zv {

// Runs when SpinFinished is 1 (every frame; does nothing otherwise).
void HandleSpinEnd();
// A spin still turning when the game ends is settled as its spin end would
// settle it, without the motion: the reels take their drawn stops, and a
// respin it starts is drawn and settled too. Keeps the game state.
void SettleSpinAtOnce();
// The level's wild feature on the grid.
void ApplyWildFeature(int32_t level);
// Scatter awards with their result texts.
int32_t ShowSpinResultTexts();
// Every frame: ends the free games once the last is played and its win taken.
void CheckFreeGamesEnd();

// The level-up text shown on reaching `level` (2 to 5).
std::string LevelUpText(int32_t level);

}  // namespace zv
