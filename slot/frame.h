#pragma once
// The slot game as the start-up, the frame loop and the event dispatch see
// it: each operation is declared in its own room's header, gathered here.
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/fun_mode.h"
#include "slot/hud.h"
#include "slot/keyboard.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/paytable.h"
#include "slot/prize_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/showcase.h"
#include "slot/spin.h"
#include "slot/spin_end.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"

namespace zv {

// Every list and global of the slot game back to its process-start value.
void ResetSlotGame();

}  // namespace zv
