/*
 * Draws the screen texts and panels over the reels from Game and the slot state, and turns the
 * information ticker's lines. StepInfoTicker moves the ticker's index, DrawHudTexts draws the
 * labels, amounts and notices, and DrawHudPanels adds the prize picture, the risk ladder and the
 * high-score panel. Positions are mostly given as percentages of the screen and shifted by the
 * reel window's offset. Font size and colour are kept on the shared font objects, so the order of
 * the drawing calls matters.
 */
#include "slot/hud.h"

#include <cmath>

#include "highscore/highscore.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/texts.h"
#include "slot/effects.h"
#include "slot/paytable.h"
#include "slot/prize_draw.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

// A const at namespace scope is internal to its file by default; the extern declaration in the
// included header is what lets other files link to it.
const char* const kCreditLine = "Zorvane v2.5 - made by the Zorvane developers, 2026";

namespace {

constexpr int32_t kSmallFont = 7;
constexpr int32_t kMediumFont = 8;
constexpr int32_t kLargeFont = 11;
constexpr int32_t kWhite = 0xFFFFFF;
// Red sits in the low byte: red 180, green 91 and blue 97 make 0x615BB4.
constexpr int32_t kHighlight = 180 | (91 << 8) | (97 << 16);  // 0xBBGGRR
constexpr int32_t kTickerStepMs = 10000;
constexpr int32_t kPaytablePicture = 19;

// Despite the parameter's name this takes pixels; HudX has already turned the percentage into
// them. On a 1920 wide screen HudX(8) is floor(153.6) = 153, less OffsetX.
float Sx(int32_t percentX) { return static_cast<float>(percentX - ReelWindowBox.OffsetX); }
float Sy(int32_t percentY) { return static_cast<float>(percentY - ReelWindowBox.OffsetY); }
float HudX(float percent) { return Sx(PercentOf(Game.ScreenWidth, percent)); }
float HudY(float percent) { return Sy(PercentOf(Game.ScreenHeight, percent)); }

// The unset markers leave the style to the font object, so the last SetFontSize and SetFontColour
// on that font decide how the text looks.
void DrawOwnStyle(int32_t font, float x, float y, const std::string& text) {
  DrawText(font, x, y, text, kUnsetInt, kUnsetInt, kUnsetFloat, kUnsetFloat);
}

void DrawTickerEntry(const InfoTickerEntry& e) {
  DrawText(e.Font, e.X - static_cast<float>(ReelWindowBox.OffsetX),
           e.Y - static_cast<float>(ReelWindowBox.OffsetY), e.Text, e.Transparency, e.Color,
           static_cast<float>(e.Size), kUnsetFloat);
}

void DrawTopLine() {
  if (GameState == kStatePaytable) {
    if (SlotTimers.InfoTicker.empty()) return;
    DrawTickerEntry(SlotTimers.InfoTicker[0]);
  } else if (Game.GameMode == kPaidSpinsMode) {
    if (SlotTimers.InfoTicker.empty()) return;
    // An index past the end falls back to the first line, so drawing does not depend on
    // StepInfoTicker having run since the list changed.
    DrawTickerEntry(SlotTimers.InfoTicker[SlotTimers.InfoTickerCurrent < SlotTimers.InfoTicker.size() ? SlotTimers.InfoTickerCurrent : 0]);
  } else if (Game.GameMode == kFreeGamesMode) {
    const std::string text = std::to_string(Game.FreeGamesPlayed) + " von " +
                             std::to_string(Game.FreeGamesAwarded) + UiTexts.UiFreeGamesLabel;
    DrawText(kLargeFont, 0.3f * static_cast<float>(Game.ScreenWidth) - ReelWindowBox.OffsetX,
             0.05f * static_cast<float>(Game.ScreenHeight) - ReelWindowBox.OffsetY, text, 255,
             kWhite, 1.0f, kUnsetFloat);
  }
}

void DrawAmounts() {
  if (Game.FunMode == 1) {
    DrawOwnStyle(kSmallFont, HudX(8), HudY(86), UiTexts.UiFunPointsLabel);
    DrawRightAlignedText(HudX(19), HudY(91), plat::FormatAmount(Game.FunPoints), 0, kSmallFont);
  } else {
    DrawOwnStyle(kSmallFont, HudX(8), HudY(86), UiTexts.UiPointMemoryLabel);
    // The amount is highlighted once Points no longer exceed bet and stake together: with 100 +
    // 100, 200 is highlighted and 201 is not.
    const int32_t highlight = Game.Points > Game.Bet + Game.ExtraWildStake ? 0 : 1;
    DrawRightAlignedText(HudX(19), HudY(91), plat::FormatAmount(Game.Points), highlight,
                         kSmallFont);
  }
  DrawOwnStyle(kSmallFont, HudX(27), HudY(86), UiTexts.UiPointsLabel);
  DrawRightAlignedText(HudX(39), HudY(91), plat::FormatAmount(Game.ShownWin), 0, kSmallFont);
  // Only the label is drawn here; the amount itself is the text of the bet field control, set from
  // BetFieldText.
  DrawOwnStyle(kSmallFont, HudX(51), HudY(86), UiTexts.UiBetLabel);
}

void DrawLevelAndClock() {
  SetFontAlign(kMediumFont, 0, 0.5f);
  DrawText(kMediumFont, Sx(0), HudY(96), kCreditLine, 255, kWhite, 1.0f, kUnsetFloat);
  // This shrinks the font shared with the amounts. DrawHudTexts sets it back to 1.0 before it
  // draws them in the next frame.
  SetFontSize(kSmallFont, 0.8f, 1);
  SetFontColour(kSmallFont, kWhite);
  DrawOwnStyle(kSmallFont, HudX(91), HudY(78), "Level: " + std::to_string(Game.Level));
  // The pictures build up with the level, but 99 and 100 share one place: level 3 shows 98 and 99,
  // level 4 shows 98 and 100, and level 5 adds 101 below.
  if (Game.Level >= 2) {
    DrawSprite(98, HudX(88.5f), HudY(36.5f), 255);
    const float x = HudX(Game.GraphicsOption == 0 ? 89.0f : 88.5f);
    if (Game.Level == 3) DrawSprite(99, x, HudY(47.5f), 255);
    if (Game.Level == 4 || Game.Level == 5) DrawSprite(100, x, HudY(47.5f), 255);
    if (Game.Level == 5) DrawSprite(101, x, HudY(58), 255);
  }
  DrawOwnStyle(kSmallFont, HudX(91), HudY(80), plat::DateText());
  DrawOwnStyle(kSmallFont, HudX(91), HudY(82), plat::TimeText());
}

}  // namespace

void InitInfoTicker(int32_t w, int32_t h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Positions are stored in pixels of this w and h, so a new screen size needs another call. Size,
  // colour, transparency and font keep the defaults of InfoTickerEntry.
  SlotTimers.InfoTicker.clear();
  SlotTimers.InfoTicker.push_back({fw * 0.4f, fh * 0.05f, "Zorvane"});
  SlotTimers.InfoTicker.push_back({fw * 0.2f, fh * 0.05f, "3+ Scatter gives Freegames"});
  SlotTimers.InfoTicker.push_back({fw * 0.2f, fh * 0.05f, "You can play with extra Wild"});
  SlotTimers.InfoTickerCurrent = 0;
}

int32_t PercentOf(int32_t value, float percent) {
  return static_cast<int32_t>(std::floor(static_cast<double>(value) * percent / 100.0));
}

void DrawRightAlignedText(float x, float y, const std::string& text, int32_t highlight,
                          int32_t font) {
  if (text.empty()) return;
  const FontObject* f = GetTextObject(font);
  if (!f) return;
  // Measured at the font's current size, so SetFontSize has to come first. The width is rounded to
  // whole pixels: x = 365 and a width of 80.4 start the text at 285.
  const float width = std::round(GetTextWidth(font, text, f->size));
  SetFontColour(font, highlight != 0 ? kHighlight : kWhite);
  DrawText(font, x - width, y, text, kUnsetInt, kUnsetInt, kUnsetFloat, kUnsetFloat);
  // The font is shared with the labels, which would otherwise take over the highlight colour.
  SetFontColour(font, kWhite);
}

void StepInfoTicker() {
  if (SlotTimers.InfoTicker.empty()) return;
  if (GameState == kStatePaytable) {
    SlotTimers.InfoTickerCurrent = 0;
  } else if (Game.GameMode == kPaidSpinsMode) {
    // The first paid-play frame of an interval stores the start, and reaching the limit clears the
    // flag so that the next frame starts a new one. The start is kept during the paytable and free
    // games, so that time counts too and the line may change on the first frame back.
    if (!SlotTimers.TickerStepActive) {
      SlotTimers.TickerStepActive = true;
      SlotTimers.TickerStepStart = FrameTime;
    }
    // Unsigned difference: a wrap of the tick clock keeps the ticker moving.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(FrameTime) -
                                                 static_cast<uint32_t>(SlotTimers.TickerStepStart));
    if (elapsed >= kTickerStepMs) {
      SlotTimers.TickerStepActive = false;
      SlotTimers.InfoTickerCurrent = (SlotTimers.InfoTickerCurrent + 1) % SlotTimers.InfoTicker.size();
    }
    if (SlotTimers.InfoTickerCurrent >= SlotTimers.InfoTicker.size()) SlotTimers.InfoTickerCurrent = 0;
  }
}

void DrawHudTexts() {
  if (GameState == kStatePaytable) {
    // The picture covers the whole screen, so it has to be drawn before the paytable's texts and
    // the top line.
    SetSpriteSize(kPaytablePicture, static_cast<float>(Game.ScreenWidth),
                  static_cast<float>(Game.ScreenHeight));
    DrawSprite(kPaytablePicture, Sx(0), Sy(0), 255);
    DrawPaytableTexts();
  }
  DrawTopLine();
  SetFontSize(kSmallFont, 1.0f, 1);
  switch (GameState) {
    case kStateSpinning: case kStateIdle: case kStateIdleAfterStartUp: case kStatePlacingWilds:
    case kStateDrawReady: case kStateDrawRunning: case kStatePrizeWon:
      DrawAmounts();
      break;
    default:
      break;
  }
  if (GameState == kStatePlacingWilds)
    DrawOwnStyle(kSmallFont, HudX(9), HudY(80), UiTexts.UiChooseWildPositions);
  // A pending win holds the notice back. The extra stake is not counted here, unlike in
  // DrawAmounts: with Points 150, bet 100 and stake 100 the amount is highlighted but no notice
  // appears.
  if (Game.Points < Game.Bet && !SlotSpin.PointsNoticeSuppressed && Game.PendingWin == 0 &&
      Game.NoPointsNoticeArmed == 1)
    DrawOwnStyle(kLargeFont, HudX(15), HudY(40), UiTexts.UiNotEnoughPoints);
  if (GameState != kStatePaytable) DrawLevelAndClock();
}

void DrawHudPanels() {
  DrawPrizeDrawPicture();
  // The ladder stays on screen after its end, as long as LadderEnded is set, with its last lit
  // step and time.
  if (SlotLadder.RiskLadder.LadderActive || SlotLadder.RiskLadder.LadderEnded) {
    DrawRiskLadder();
    DrawRiskLadderStep(SlotLadder.RiskLadder.LitStep);
    DrawRiskLadderTime(SlotLadder.RiskLadder.GambleTimeLeft);
  }
  DrawHighscorePanel();
}

}  // namespace zv
