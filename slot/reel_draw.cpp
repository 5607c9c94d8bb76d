/*
 * Draws the reels and the placed wilds, and reads the shown symbols into the grid. ForEachShownRow
 * turns a reel position into rows with pixel offsets, for DrawReel as well as for the scatter
 * sparkle, so both agree on where a symbol is. DrawReel leaves out cells flagged as wild, and
 * DrawWildOverlay paints the wild there with its own fade, which StepWildOverlay advances.
 * CollectVisibleSymbols fills SymbolGrid and ScatterCount from the reel positions.
 */
#include "slot/reel_draw.h"

#include <cmath>

#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/paylines.h"
#include "slot/reels.h"
#include "slot/win_effects.h"
#include "slot/state.h"

namespace zv {

namespace {

// Each strip row a reel at `position` shows within `visibleHeight`, from the
// top: visit(row below the top, symbol, offset of the row's top edge).
template <typename Visit>
void ForEachShownRow(int32_t position, int32_t visibleHeight, const int32_t* strip, Visit visit) {
  const int32_t gap = ReelCellBox.Spacing;
  const int32_t pitch = ReelCellBox.Height + gap;
  // Keeps a layout without cell height from dividing by zero below.
  if (pitch <= 0) return;
  const int32_t top = TopStripRow(position);
  // One row more than fits, since a moving reel shows parts of two. With cells of 100, a gap of 10
  // and a height of 320, last is top + 3; from row 0 at position 50 the offsets are -50, 60, 170
  // and 280.
  const int32_t last = top + (visibleHeight + gap) / pitch;
  // The product is formed in 64 bits, so a far-travelled reel does not overflow before the
  // position is taken off.
  for (int32_t i = top; i <= last; ++i)
    visit(i - top, strip[StripIndexOfRow(i)], static_cast<int32_t>(static_cast<int64_t>(i) * pitch - position));
}

int32_t VisibleReelHeight() { return 3 * ReelCellBox.Height + 2 * ReelCellBox.Spacing; }

}  // namespace

void DrawReel(int32_t position, int32_t x, int32_t y, int32_t visibleHeight,
              const int32_t* strip, int32_t alpha, int32_t reel) {
  const int32_t w = ReelCellBox.Width;
  const int32_t h = ReelCellBox.Height;
  if (reel < 0 || reel >= kReelCount) return;
  ForEachShownRow(position, visibleHeight, strip, [&](int32_t row, int32_t s, int32_t yo) {
    SetSpriteOrigin(s, 0, 0);
    // The row sticks out above the window: at a height of 100 and an offset of -30 the picture is
    // cut from 30 down, 70 high, and drawn at the window's edge.
    if (yo < 0) {
      SetSpriteClip(s, 0, static_cast<float>(-yo), static_cast<float>(w),
                    static_cast<float>(h + yo));
      SetSpriteSize(s, static_cast<float>(w), static_cast<float>(h + yo));
      yo = 0;
    } else if (yo + h > visibleHeight) {
      SetSpriteClip(s, 0, 0, static_cast<float>(w), static_cast<float>(visibleHeight - yo));
      SetSpriteSize(s, static_cast<float>(w), static_cast<float>(visibleHeight - yo));
    } else {
      SetSpriteClip(s, 0, 0, static_cast<float>(w), static_cast<float>(h));
      SetSpriteSize(s, static_cast<float>(w), static_cast<float>(h));
    }
    // Rows further down are drawn a shade lighter (or darker under the big
    // win), counted from the reel's own alpha.
    if (Game.BigWinActive == 1 && alpha > 100)
      --alpha;
    else if (alpha < 250)
      ++alpha;
    // The alpha step above also runs for a cell left out here, so the shade of the rows below does
    // not depend on wilds.
    if (IsWildCell(reel, row) != 1)
      DrawSprite(s, static_cast<float>(x), static_cast<float>(y + yo), alpha);
  });
}

void SparkleLandedScatters() {
  if (GameState != kStateSpinning) return;
  for (int r = 0; r < kReelCount; ++r) {
    const ReelRecord& reel = SlotReels.Reels[r];
    if (reel.Spinning) continue;
    // Rows 0 to 2 are the visible ones; the extra row visited below them must not sparkle.
    ForEachShownRow(reel.Position, VisibleReelHeight(), reel.Strip, [&](int32_t row, int32_t s, int32_t yo) {
      if (row <= 2 && s == kScatter)
        EmitScatterSparkle(static_cast<float>(reel.ScreenX), static_cast<float>(reel.ScreenY),
                           static_cast<float>(yo < 0 ? 0 : yo));
    });
  }
}

void DrawReels() {
  const bool spinning = GameState == kStateSpinning;
  if (!spinning && GameState != kStateIdle && GameState != kStateIdleAfterStartUp &&
      GameState != kStatePlacingWilds)
    return;
  const int32_t visible = VisibleReelHeight();
  for (int r = 0; r < kReelCount; ++r) {
    const ReelRecord& reel = SlotReels.Reels[r];
    // Position is used only while spinning; in the other states the reel is drawn at RestPosition.
    DrawReel(spinning ? reel.Position : reel.RestPosition, reel.ScreenX, reel.ScreenY, visible,
             reel.Strip, static_cast<int32_t>(std::lround(reel.Alpha)), r);
  }
}

namespace {

bool WildOverlayShown() { return Game.Level >= 3 || Game.FunMode == 1 || Game.GameMode == kFreeGamesMode; }

// The overlay's alpha after one flagged cell's share of the frame: it fades
// in by 5 a cell in normal play and shows at once in free games.
int32_t NextWildOverlayAlpha(int32_t alpha) {
  // Steps of 5 from 0 reach 255 exactly after 51 flagged cells, so the test needs no clamp.
  if (Game.GameMode == kPaidSpinsMode) return alpha < 255 ? alpha + 5 : alpha;
  if (Game.GameMode == kFreeGamesMode) return 255;
  return alpha;
}

}  // namespace

void DrawWildOverlay() {
  if (!WildOverlayShown()) return;
  const int32_t w = ReelCellBox.Width;
  const int32_t h = ReelCellBox.Height;
  // Each cell shows the fade as far as its own share of this frame's step.
  int32_t alpha = SlotEffects.WildOverlayAlpha;
  for (int c = 0; c < kCellCount; ++c) {
    if (!SlotLines.WildCellFlags[c]) continue;
    // From a stored alpha of 0, three flagged cells are drawn at 5, 10 and 15. Only the local copy
    // changes, so drawing does not advance the fade.
    alpha = NextWildOverlayAlpha(alpha);
    SetSpriteClip(kWild, 0, 0, static_cast<float>(w), static_cast<float>(h));
    SetSpriteSize(kWild, static_cast<float>(w), static_cast<float>(h));
    DrawSprite(kWild, static_cast<float>(ReelCellX(c) - ReelWindowBox.OffsetX),
               static_cast<float>(ReelCellY(c) - ReelWindowBox.OffsetY), alpha);
  }
}

// Stores the alpha that DrawWildOverlay reached on its last cell, 15 in the case of three cells
// from 0. Both must walk the flags alike, or the fade would jump between frames.
void StepWildOverlay() {
  if (!WildOverlayShown()) return;
  for (int c = 0; c < kCellCount; ++c)
    if (SlotLines.WildCellFlags[c]) SlotEffects.WildOverlayAlpha = NextWildOverlayAlpha(SlotEffects.WildOverlayAlpha);
}

void CollectVisibleSymbols() {
  SlotLines.ScatterCount = 0;
  for (int r = 0; r < kReelCount; ++r) {
    const ReelRecord& reel = SlotReels.Reels[r];
    for (int k = 0; k < kRowsVisible; ++k) {
      const int32_t s = VisibleSymbol(reel, reel.Position, k);
      SlotLines.SymbolGrid[3 * r + k] = s;
      // A scatter under a placed wild is covered and does not count, though its symbol still goes
      // into the grid.
      if (IsWildCell(r, k) == 0 && s == kScatter) ++SlotLines.ScatterCount;
    }
  }
}

}  // namespace zv
