#include "slot/bet_level.h"

#include "controls/controls.h"
#include "platform/text.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "slot/risk_ladder.h"

namespace zv {

namespace {

// A win is priced at the bet its spin was charged at: the level stays until
// the win is taken.
bool BetChangeAllowed() {
  return Game.GameMode == 2 &&
         (GameState == kStateIdle || GameState == kStateIdleAfterStartUp) && !WinOutstanding();
}

// Everything after the level itself has moved: bet, stake, field, level.
void ApplyBetLevel() {
  Game.Bet = Game.BetLevel * Game.Lines;
  if (Game.ExtraWild == 1) Game.ExtraWildStake = Game.BetLevel * Game.Lines;
  SetControlVariable(kBetFieldControl, "Text", BetFieldText());
  Game.Level = 1;
}

}  // namespace

std::string BetFieldText() {
  std::string text = plat::FormatAmount(Game.Bet);
  if (Game.ExtraWild == 1) text += "+" + plat::FormatAmount(Game.ExtraWildStake);
  return text;
}

void CycleBetLevel() {
  if (!BetChangeAllowed()) return;
  if (Game.BetLevel < 10)
    Game.BetLevel += 1;
  else if (Game.BetLevel < 20)
    Game.BetLevel += 2;
  else
    Game.BetLevel = 1;
  if (Game.Points < Game.BetLevel * Game.Lines) Game.BetLevel = 1;
  ApplyBetLevel();
}

void LowerBetLevel() {
  if (!BetChangeAllowed()) return;
  if (Game.BetLevel > 1) Game.BetLevel -= 1;
  ApplyBetLevel();
}

}  // namespace zv
