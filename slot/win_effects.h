#pragma once
// Sparks (over winning cells and scatters), the drawing of the floating
// texts, the random helpers the effects use and the frame's count-up step.
#include <cstdint>
#include <list>
#include <vector>

#include "slot/effects.h"

namespace zv {

struct Particle {
  float Life = 0;  // seconds left
  float Sprite = 0, SpriteStep = 0;
  float X = 0, Y = 0;
  float Vx = 0, Vy = 0;
  float Growth = 0;  // velocity factor per second, used above 1
  float Size = 0, SizeStep = 0;
  float Red = 0, Green = 0, Blue = 0;
  float RedStep = 0, GreenStep = 0, BlueStep = 0;
  float Turn = 0;  // radians per second the velocity turns by
  float Alpha = 0;

  bool operator==(const Particle&) const = default;
};

// from + (to - from) * RandomUpTo(10001) / 10000.
float RandomFloatBetween(float from, float to);
// Both ends included, whichever is larger.
int32_t RandomBetween(int32_t a, int32_t b);

// Returns the new particle count, or 0 when nothing was added.
float AddParticle(float life, float limit, int32_t spriteStart, int32_t spriteEnd, float x,
                  float y, float vx, float vy, float growth, float sizeStart, float sizeEnd,
                  int32_t redStart, int32_t greenStart, int32_t blueStart, int32_t redEnd,
                  int32_t greenEnd, int32_t blueEnd, float turnStart, float turnEnd,
                  int32_t alpha);
void UpdateParticles(float frameStep);
void DrawParticles();
// count + 1 sparks over a reel cell; colour is 0xBBGGRR.
void EmitCellParticles(int32_t cell, int32_t limit, int32_t count, int32_t colour);
// One spark over the scatter in the row at y + rowOffset of the reel at x.
void EmitScatterSparkle(float x, float y, float rowOffset);

// The texts' fade for the frame, their drawing, then the removal of those
// whose cycles are over (drawn once more on their last frame).
void AdvanceFloatingTexts(std::vector<FloatingText>& list, float frameStep);
void DrawFloatingTexts(const std::vector<FloatingText>& list);
void RetireFloatingTexts(std::vector<FloatingText>& list);

// The frame's count-up step, run after presenting. Returns what
// CountUpRunning becomes. While lines are on show the counts' rest is not
// written over the pending win: a line priced during a count (a big-win
// count runs for ten seconds) would otherwise be wiped out the next frame.
// Without lines the rest is shown as the win still counting into the points.
int32_t AdvanceWinCountUps();

}  // namespace zv
