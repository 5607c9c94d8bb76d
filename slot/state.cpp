#include "slot/state.h"

#include "slot/slot_game.h"

namespace zv {

ReelSet SlotReels;
LineState SlotLines;
EffectsState SlotEffects;
LadderState SlotLadder;
PrizeDrawState SlotPrizeDraw;
PresentationTimers SlotTimers;
SpinState SlotSpin;

void ResetSlotGame() {
  SlotReels = {};
  SlotLines = {};
  SlotEffects = {};
  SlotLadder = {};
  SlotPrizeDraw = {};
  SlotTimers = {};
  SlotSpin = {};
}

}  // namespace zv
