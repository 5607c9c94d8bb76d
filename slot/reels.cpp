/*
 * Turns fixed symbol strips and a reel position in pixels into the symbols on screen. InitReels
 * parses the strips into a shared table, gives each reel record its own column and leaves it at a
 * random rest. From then on a position is divided by the cell pitch to get a strip row, and the
 * row is folded into the strip. Positions run down into negative numbers, and RebaseReelPosition
 * lifts them back by whole turns.
 */
#include "slot/reels.h"

#include <cstring>

#include "render/sprite.h"
#include "shell/base/layout.h"
#include "slot/random_draw.h"
#include "slot/state.h"

namespace zv {

namespace {

// One hexadecimal digit per symbol, position 0 first; A is the scatter and B
// the wild.
constexpr const char* kStrips[kReelCount] = {
    "A123156789B01122334455A67718B91001112223A341455566617711810912B45678917178889A966777118A09B10"
    "0567A000011B2223334445559998887776665554443332277770B2345678910123456789A0000",
    "1111228881A34567891B0100121011191778A6677571666551A244254321221B110001334415556667771181999"
    "888B77660717888919677771B810911005671000178889A96777711810911005671001B00567100",
    "0B234567B23445178911A100121011019138848B57768665955144543212A23114000533444555666777B181091"
    "2345671119B888777666000A11000A9998888777666555B94443331117776665555333999888777",
    "21112231002345678911B000121011A92918321779166A821344475432122221011001A3444555666777B18109"
    "12340008887178889196777711810911005671000178889A967777B181091100567100B100567A00",
    "122B22330A23456789110100B210111921543217A766675432B532133182A22121100133444555666777B18100"
    "A0109998887A788891967777B1777666555444333222111B777666000A999222111000B222111000",
};

int32_t HexDigit(char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }

}  // namespace

void InitReelStrips() {
  for (int p = 0; p < kStripLength; ++p)
    for (int r = 0; r < kReelCount; ++r) SlotReels.ReelStripTable[p][r] = HexDigit(kStrips[r][p]);
}

// Negating as unsigned avoids signed overflow for the lowest int32_t, which comes back unchanged.
int32_t AbsInt(int32_t value) {
  return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int32_t ReelPitch() { return ReelCellBox.Height + ReelCellBox.Spacing; }

// With a pitch of 100, position -200 gives -299 / 100 = -2, and one pixel further, -201 gives -300
// / 100 = -3. The 64-bit sum keeps the subtraction from overflowing at very low positions.
int32_t TopStripRow(int32_t position) {
  const int32_t pitch = ReelPitch();
  if (pitch <= 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(position) - pitch + 1) / pitch);
}

// Rows -3, -2 and -1 read entries 3, 2 and 1, so going down the screen on negative rows walks the
// strip backwards.
int32_t StripIndexOfRow(int32_t row) { return AbsInt(row % kStripLength); }

int32_t VisibleSymbol(const ReelRecord& reel, int32_t position, int32_t row) {
  return reel.Strip[StripIndexOfRow(TopStripRow(position) + row)];
}

void InitReels() {
  InitReelStrips();
  const int32_t pitch = ReelPitch();
  for (int r = 0; r < kReelCount; ++r) {
    ReelRecord& reel = SlotReels.Reels[r];
    for (int p = 0; p < kStripLength; ++p) reel.Strip[p] = SlotReels.ReelStripTable[p][r];
    reel.ScreenX = ReelWindowBox.X + r * (ReelCellBox.Width + ReelCellBox.Spacing);
    reel.ScreenY = ReelWindowBox.Y;
    // Travel is a whole number of pitches, which keeps the rest on a cell edge. Reel 2 with a draw
    // of 7 travels 20 + 7 + 10 = 37 pitches; from a rest of 0 its top row is then strip entry 37.
    reel.Travel = (10 * r + SecureRandomUpTo(kStripLength) + 10) * pitch;
    reel.TargetPosition = reel.RestPosition - reel.Travel;
    reel.RestPosition = reel.TargetPosition;
    reel.Position = reel.RestPosition;
    reel.Spinning = false;
    reel.Alpha = 255.0f;
  }
}

// Cells count down each column before moving right: cell 7 is column 2, row 1. The x selector wins
// when both are set.
int32_t GetReelCellPosition(int32_t cell, int32_t xSelector, int32_t ySelector) {
  if (xSelector >= 1)
    return (cell / 3) * (ReelCellBox.Width + ReelWindowBox.Spacing + ReelCellBox.Spacing) +
           ReelWindowBox.X;
  if (ySelector >= 1)
    return (cell % 3) * (ReelCellBox.Height + ReelCellBox.Spacing) + ReelWindowBox.Y;
  return 0;
}

int32_t ReelCellX(int32_t cell) { return GetReelCellPosition(cell, 1, kUnsetInt); }
int32_t ReelCellY(int32_t cell) { return GetReelCellPosition(cell, kUnsetInt, 1); }

void RebaseReelPosition(ReelRecord& reel) {
  const int64_t turn = static_cast<int64_t>(kStripLength) * ReelPitch();
  // With a turn of 1000 pixels, a rest of -3500 is shifted by (3 - 1) * 1000 to -1500. It stays at
  // least one turn below 0 because strip entries mirror around row 0.
  if (turn <= 0 || reel.RestPosition > -2 * turn) return;
  // Brings the rest position into (-2 turns, -1 turn]; target and drawn
  // position move with it so nothing on screen changes.
  const int64_t shift = (-static_cast<int64_t>(reel.RestPosition) / turn - 1) * turn;
  reel.RestPosition = static_cast<int32_t>(reel.RestPosition + shift);
  reel.TargetPosition = static_cast<int32_t>(reel.TargetPosition + shift);
  reel.Position = static_cast<int32_t>(reel.Position + shift);
}

}  // namespace zv
