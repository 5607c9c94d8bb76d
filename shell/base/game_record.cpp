/*
 * Defines the shell's shared globals and the ways they are set. ResetShellGlobals zeroes them all,
 * ApplyGameRecordStartValues lays playable values over part of the record, and AddToAmount changes
 * a single amount without wrapping.
 */
#include "shell/base/game_record.h"

#include <algorithm>
#include <cstdint>

namespace zv {

GameRecord Game;
int32_t GameState = 0;
float FrameStep = 0.0f;
int32_t FrameTime = 0;
int32_t MouseCaptured = 0;
int32_t HighlightStartTime = 0;
int32_t ShowcaseActive = 0;
int32_t SpinFinished = 0;
std::string StatisticsFileName;
std::string MakerFolderName;

// Runs after the settings are read, so a field loaded from there, such as Language or MusicVolume,
// must not be set here or its loaded value is lost.
void ApplyGameRecordStartValues(GameRecord& g) {
  g.HighscoreListShown = 0;
  g.HighscoreNameEntry = 0;
  g.HighscoreOwnRow = 0;
  g.Level = 1;
  g.CountUpRunning = 0;
  g.ShownWin = 0;
  g.PendingWin = 0;
  g.FreeGamesWin = 0;
  g.BigWinAmount = 0;
  g.Bet = 10;
  g.BetLevel = 1;
  g.ExtraWildStake = 0;
  g.Lines = 10;
  g.BigWinActive = 0;
  g.ExtraWild = 0;
  g.WinScore = 0;
  g.LandedScatters = 0;
  g.RespinPending = 0;
  g.RespinRunning = 0;
  g.LineCycleTime = 1000;
  g.FreeGamesAwarded = 0;
  g.FreeGamesPlayed = 0;
  g.GameMode = kPaidSpinsMode;
  g.NoPointsNoticeArmed = 1;
  g.ScreenOffsetX = 0;
  g.ScreenOffsetY = 0;
  g.ScreenWidth = 1280;
  g.ScreenHeight = 768;
}

// Summing in 64 bits lets the clamp see the overflow: 2147483000 plus 1000 is stored as
// 2147483647.
void AddToAmount(int32_t& amount, int64_t change) {
  const int64_t sum = static_cast<int64_t>(amount) + change;
  amount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void ResetShellGlobals() {
  Game = GameRecord{};
  GameState = 0;
  FrameStep = 0.0f;
  FrameTime = 0;
  MouseCaptured = 0;
  HighlightStartTime = 0;
  ShowcaseActive = 0;
  SpinFinished = 0;
  StatisticsFileName.clear();
  MakerFolderName.clear();
}

}  // namespace zv
