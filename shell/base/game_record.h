#pragma once
// The one global record of the game's state and settings.
#include <cstdint>
#include <string>

namespace zv {

// `GameMode`'s two values.
enum GameModeValue : int32_t {
  kFreeGamesMode = 1,
  kPaidSpinsMode = 2,
};

struct GameRecord {
  int32_t NetworkAvailable = 0;
  int32_t HighscoreListShown = 0;
  int32_t HighscoreNameEntry = 0;
  int32_t HighscoreOwnRow = 0;
  int32_t HighScoreID = 0;
  std::string NickName;
  int32_t TotalBet = 0;
  int32_t TotalWon = 0;
  int32_t Level = 0;
  int32_t Language = 0;
  int32_t CountUpRunning = 0;
  int32_t Points = 0;
  int32_t ShownWin = 0;
  int32_t PendingWin = 0;
  int32_t FunPoints = 0;
  int32_t FreeGamesWin = 0;
  int32_t BigWinAmount = 0;
  int32_t Bet = 0;
  int32_t BetLevel = 0;
  int32_t ExtraWildStake = 0;
  int32_t Lines = 0;
  int32_t BigWinActive = 0;
  int32_t ExtraWild = 0;
  int32_t WinScore = 0;
  int32_t LandedScatters = 0;
  int32_t RespinPending = 0;
  int32_t RespinRunning = 0;
  int32_t LineCycleTime = 0;
  int32_t FreeGamesAwarded = 0;
  int32_t FreeGamesPlayed = 0;
  int32_t GameMode = 0;  // a GameModeValue
  std::string LastDrawDate;
  int32_t DrawAvailable = 0;
  int32_t FunMode = 0;
  int32_t MusicVolume = 0;
  int32_t EffectsVolume = 0;
  int32_t IntroEnabled = 0;
  int32_t GraphicsOption = 0;
  int32_t NoPointsNoticeArmed = 0;
  int32_t ScreenOffsetX = 0;
  int32_t ScreenOffsetY = 0;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t TargetFrameRate = 0;

  bool operator==(const GameRecord&) const = default;
};

// Start values that do not come from the files (the settings load applies
// them; tests use them to get a playable record without any file).
void ApplyGameRecordStartValues(GameRecord& g);

// Adds to an amount of the record (points, fun points, the totals), held at
// the int32 limits instead of wrapping: the file stores what it holds.
void AddToAmount(int32_t& amount, int64_t change);

extern GameRecord Game;

// The main loop's state; no other value occurs.
enum GameStateValue : int32_t {
  kStateSpinning = 0,
  kStateIdle = 1,
  kStateIdleAfterStartUp = 2,
  kStatePlacingWilds = 4,  // fun mode: the player places the three wilds
  kStatePaytable = 6,
  kStateQuit = 9,  // the loop ends at the end of this pass
  kStateDrawReady = 10,
  kStateDrawRunning = 11,
  kStatePrizeWon = 12,
};
extern int32_t GameState;

// Shell globals shared with the slot game.
extern float FrameStep;        // seconds since the previous pass
extern int32_t FrameTime;      // clock read once per pass before drawing
extern int32_t MouseCaptured;  // 1 while the screen holds the mouse
extern int32_t HighlightStartTime;
extern int32_t ShowcaseActive;
extern int32_t SpinFinished;
extern std::string StatisticsFileName;
extern std::string MakerFolderName;

// Puts every global of the shell back to its zeroed process-start value.
void ResetShellGlobals();

}  // namespace zv
