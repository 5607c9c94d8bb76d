#pragma once
// The bet level: raised by the bet field and the Up key, lowered by the Down
// key, shown in the bet field.
#include <cstdint>
#include <string>

namespace zv {

// The bet at a bet level over a number of lines, in hundredths.
int32_t BetAt(int32_t betLevel, int32_t lines);
// The one bet rule: Bet from BetLevel and Lines, and the Extra Wild stake
// from Bet (equal to it while Extra Wild is on, else 0). Run wherever either
// input moves, so a stake never outlives the bet it was set for.
void UpdateBet();

// Paid play in state 1 or 2 only: 1..10 by one, then by two up to 20, then 1.
void CycleBetLevel();
// Paid play in state 1 or 2 only: one level down, not below 1.
void LowerBetLevel();
// The bet field's text: the bet, and "+stake" while Extra Wild is on.
std::string BetFieldText();

}  // namespace zv
