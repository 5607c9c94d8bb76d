#pragma once
// The paytable page (game state 6): the paytable picture with the pay of
// every combination for the current bet, and the date and time.
#include <cstdint>
#include <string>

namespace zv {

// The Paytable control: opens the page from state 1 or 2 with no win
// pending and no big win on show.
void ShowPaytable();
// The page's texts, drawn by the HUD over the picture.
void DrawPaytableTexts();

// A pay text: the count prefix, the pay of `halfBets` half-bets at `bet`
// (hundredths) with two decimals, and " P".
std::string PayText(const char* prefix, int32_t bet, int32_t halfBets);

}  // namespace zv
