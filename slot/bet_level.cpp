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
  return Game.GameMode == kPaidSpinsMode &&
         (GameState == kStateIdle || GameState == kStateIdleAfterStartUp) && !WinOutstanding();
}

// Everything after the level itself has moved: bet, stake, field, level.
void ApplyBetLevel() {
  UpdateBet();
  SetControlVariable(kBetFieldControl, "Text", BetFieldText());
  Game.Level = 1;
}

}  // namespace

int32_t BetAt(int32_t betLevel, int32_t lines) { return betLevel * lines; }

void UpdateBet() {
  const int32_t stake = Game.ExtraWildStake;
  Game.Bet = BetAt(Game.BetLevel, Game.Lines);
  Game.ExtraWildStake = Game.ExtraWild == 1 ? Game.Bet : 0;
  // The showcase's end moves a stake set while it counted the lines.
  if (Game.ExtraWildStake != stake && Game.ExtraWild == 1)
    SetControlVariable(kBetFieldControl, "Text", BetFieldText());
}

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
  if (Game.Points < BetAt(Game.BetLevel, Game.Lines)) Game.BetLevel = 1;
  ApplyBetLevel();
}

void LowerBetLevel() {
  if (!BetChangeAllowed()) return;
  if (Game.BetLevel > 1) Game.BetLevel -= 1;
  ApplyBetLevel();
}

}  // namespace zv
