#pragma once
// The bet level: raised by the bet field and the Up key, lowered by the Down
// key, shown in the bet field.
#include <cstdint>
#include <string>

namespace zv {

// Paid play in state 1 or 2 only: 1..10 by one, then by two up to 20, then 1.
void CycleBetLevel();
// Paid play in state 1 or 2 only: one level down, not below 1.
void LowerBetLevel();
// The bet field's text: the bet, and "+stake" while Extra Wild is on.
std::string BetFieldText();

}  // namespace zv
