#pragma once
// The five reels: their fixed strips, their records and the convention that
// turns a reel position in pixels into visible strip entries.
#include <cstdint>

namespace zv {

inline constexpr int kReelCount = 5;
inline constexpr int kStripLength = 170;
inline constexpr int kRowsVisible = 3;
inline constexpr int kCellCount = kReelCount * kRowsVisible;
inline constexpr int32_t kScatter = 10;
inline constexpr int32_t kWild = 11;

struct ReelRecord {
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  bool Spinning = false;
  bool RespinFlag = false;
  bool Respun = false;
  bool ScatterLanded = false;
  int32_t Travel = 0;
  int32_t StartTime = 0;
  int32_t RestPosition = 0;
  int32_t TargetPosition = 0;
  double TimeConstant = 0.0;
  int32_t Duration = 0;
  int32_t Position = 0;
  float Alpha = 0.0f;
  int32_t Strip[kStripLength + 1] = {};

  bool operator==(const ReelRecord&) const = default;
};

void InitReelStrips();
// One-time set-up at start-up: strips, screen places and a random rest.
void InitReels();

int32_t AbsInt(int32_t value);

// Cell pitch in pixels: cell height plus cell spacing.
int32_t ReelPitch();
// Strip row at the top of a reel at position p: (p - P + 1) / P truncated.
int32_t TopStripRow(int32_t position);
// Strip entry shown by strip row i: |i mod 170|.
int32_t StripIndexOfRow(int32_t row);
// Symbol of visible row k (0 top) of reel r as it stands at `position`.
int32_t VisibleSymbol(const ReelRecord& reel, int32_t position, int32_t row);

// Screen x (x selector >= 1) or y (else y selector >= 1) of a cell's
// top-left corner, without the screen offsets; 0 when neither selector is set.
int32_t GetReelCellPosition(int32_t cell, int32_t xSelector, int32_t ySelector);
// The same corner's x and y (the other selector unset).
int32_t ReelCellX(int32_t cell);
int32_t ReelCellY(int32_t cell);

// Keeps a resting reel's positions within a few strip turns of 0 by whole
// multiples of the strip's length, which changes no visible symbol.
void RebaseReelPosition(ReelRecord& reel);

}  // namespace zv
