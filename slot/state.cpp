#include "slot/state.h"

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
