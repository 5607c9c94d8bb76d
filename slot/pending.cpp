// Slot operations the loop calls that are not written yet.
#include "platform/input.h"
#include "shell/game_record.h"
#include "slot/frame.h"
#include "slot/keyboard.h"
#include "slot/prize_draw.h"

namespace zv {

// The prize draw's run comes with that feature.
void BeginPrizeDrawRun() {}

void PickFunModeWilds() {}
void StartPrizeDraw() {}
void ShowPaytable() {}
void ToggleExtraWild() {}
void ToggleFunMode() {}

}  // namespace zv
