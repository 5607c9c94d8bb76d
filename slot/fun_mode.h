#pragma once
// Fun mode (three wilds placed by hand before each spin, played for fun
// points) and Extra Wild (a second stake that lets scatters stand in for
// wilds on the lines).
#include <cstdint>

namespace zv {

inline constexpr int32_t kWildGraphic = 13;
// The hit box of a cell is larger than the cell, so neighbouring boxes
// overlap; the lower cell number wins.
inline constexpr int32_t kPickBoxWidth = 250;
inline constexpr int32_t kPickBoxHeight = 200;

// Refused (nothing changes) while a win is outstanding or counting, a
// prize draw runs, the reels move or free games run: a win always goes into
// the account whose stake paid for its spin.
void ToggleFunMode();
void ToggleExtraWild();
// Every frame: a left click in state 4 of fun mode picks a cell; the third
// pick starts the spin.
void PickFunModeWilds();
// One pick under the mouse; 1 when the picking is complete.
int32_t UpdateCellHover();
// The picking is complete: three cells picked, or (in state 4) no cell left
// that can take a wild, as sticky wilds of free games may leave fewer.
bool WildPicksComplete();

}  // namespace zv
