#pragma once
// The daily prize draw as the keys reach it.

namespace zv {

// A start press in state 10: draws the prize, sets state 11 and starts the
// draw's timing.
void BeginPrizeDrawRun();

}  // namespace zv
