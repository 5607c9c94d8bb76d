/*
 * Puts the slot game back to its starting state by calling each part's own reset, so a new part
 * with state needs its reset called here too.
 */
#include "slot/frame.h"
#include "slot/effects.h"
#include "slot/hud.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/prize_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/showcase.h"
#include "slot/spin.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"

namespace zv {

void ResetSlotGame() {
  ResetEffects();
  ResetHud();
  ResetMotionGlobals();
  ResetPaylineState();
  ResetReels();
  ResetRiskLadder();
  ResetShowcase();
  ResetPrizeDraw();
  ResetSpinGlobals();
  ResetParticles();
  ResetWinLines();
}

}  // namespace zv
