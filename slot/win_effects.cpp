#include "slot/win_effects.h"

#include <cmath>

#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/paylines.h"
#include "slot/random_draw.h"
#include "slot/reels.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kSparkGraphic = 90;

int32_t Round(float v) { return static_cast<int32_t>(std::lround(v)); }

void ParticleGone() {
  if (SlotEffects.ParticleCount > 0) --SlotEffects.ParticleCount;
}

}  // namespace

float RandomFloatBetween(float from, float to) {
  return from + (to - from) * static_cast<float>(RandomUpTo(10001)) / 10000.0f;
}

int32_t RandomBetween(int32_t a, int32_t b) {
  // The span is taken in 64 bits: b - a of two far-apart ints overflows.
  const int64_t span = static_cast<int64_t>(b) - a;
  const int64_t magnitude = span < 0 ? -span : span;
  const int32_t limit = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  const int64_t r = RandomUpTo(limit);
  return static_cast<int32_t>(span >= 0 ? a + r : a - r);
}

float AddParticle(float life, float limit, int32_t spriteStart, int32_t spriteEnd, float x,
                  float y, float vx, float vy, float growth, float sizeStart, float sizeEnd,
                  int32_t redStart, int32_t greenStart, int32_t blueStart, int32_t redEnd,
                  int32_t greenEnd, int32_t blueEnd, float turnStart, float turnEnd,
                  int32_t alpha) {
  if (life <= 0 || static_cast<float>(SlotEffects.ParticleCount) >= limit) return 0;
  const float k = 1.0f / life;
  Particle p;
  p.Life = life;
  p.Sprite = static_cast<float>(spriteStart);
  p.SpriteStep = static_cast<float>(spriteEnd - spriteStart) * k;
  p.X = x;
  p.Y = y;
  p.Vx = vx;
  p.Vy = vy;
  p.Growth = growth;
  p.Size = sizeStart;
  p.SizeStep = (sizeEnd - sizeStart) * k;
  p.Red = static_cast<float>(redStart);
  p.Green = static_cast<float>(greenStart);
  p.Blue = static_cast<float>(blueStart);
  p.RedStep = static_cast<float>(redEnd - redStart) * k;
  p.GreenStep = static_cast<float>(greenEnd - greenStart) * k;
  p.BlueStep = static_cast<float>(blueEnd - blueStart) * k;
  p.Turn = (turnEnd - turnStart) * k;
  p.Alpha = static_cast<float>(alpha);
  SlotEffects.Particles.push_back(p);
  ++SlotEffects.ParticleCount;
  return static_cast<float>(SlotEffects.ParticleCount);
}

void UpdateParticles(float dt) {
  const float w = static_cast<float>(Game.ScreenWidth);
  const float h = static_cast<float>(Game.ScreenHeight);
  for (auto it = SlotEffects.Particles.begin(); it != SlotEffects.Particles.end();) {
    Particle& p = *it;
    p.Life -= dt;
    if (p.Life <= 0 || p.X < 0 || p.X > w || p.Y < 0 || p.Y > h) {
      ParticleGone();
      it = SlotEffects.Particles.erase(it);
      continue;
    }
    p.X += p.Vx * dt;
    p.Y += p.Vy * dt;
    if (p.Growth > 1) {
      const float f = std::pow(p.Growth, dt);
      p.Vx *= f;
      p.Vy *= f;
    }
    p.Sprite += p.SpriteStep * dt;
    p.Size += p.SizeStep * dt;
    p.Red += p.RedStep * dt;
    p.Green += p.GreenStep * dt;
    p.Blue += p.BlueStep * dt;
    RotatePoint(p.Vx, p.Vy, p.Turn * dt);
    ++it;
  }
}

void DrawParticles() {
  for (const Particle& p : SlotEffects.Particles) {
    const int32_t sprite = Round(p.Sprite);
    SetSpriteSize(sprite, p.Size, p.Size);
    const int64_t colour = (Round(p.Red) & 0xFF) | ((Round(p.Green) & 0xFF) << 8) |
                           ((Round(p.Blue) & 0xFF) << 16);
    SetSpriteColour(sprite, colour);
    DrawSprite(sprite, p.X, p.Y, Round(p.Alpha));
  }
}

void EmitCellParticles(int32_t cell, int32_t limit, int32_t count, int32_t colour) {
  const float w = static_cast<float>(ReelCellBox.Width);
  const float h = static_cast<float>(ReelCellBox.Height);
  const float cx = static_cast<float>(GetReelCellPosition(cell, 1, 0));
  const float cy = static_cast<float>(GetReelCellPosition(cell, 0, 1));
  const int32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  for (int32_t i = 0; i <= count; ++i) {
    // Drawn in the order of the argument list, so scripted numbers land where
    // a reader expects them.
    const float life = RandomFloatBetween(1, 3);
    const float x = RandomFloatBetween(cx + 20, cx + w - 20);
    const float y = RandomFloatBetween(cy + 10, cy + h - 20);
    const float vx = RandomFloatBetween(-20, 20);
    const float vy = RandomFloatBetween(-20, 20);
    const float sizeStart = RandomFloatBetween(0, 20);
    const float sizeEnd = RandomFloatBetween(0, 1);
    AddParticle(life, static_cast<float>(limit), kSparkGraphic, kSparkGraphic, x, y, vx, vy, 2,
                sizeStart, sizeEnd, red, green, blue, 0, 0, 0, 0, 0, 255);
  }
}

void EmitScatterSparkle(float x, float y, float o) {
  const float w = static_cast<float>(ReelCellBox.Width);
  const float h = static_cast<float>(ReelCellBox.Height);
  const float life = RandomFloatBetween(0.3f, 1);
  const float px = RandomFloatBetween(x + 30, x + w - 30);
  const float py = RandomFloatBetween(y + o + 70, y + o + h) - 50;
  const float vx = RandomFloatBetween(-10, 10);
  const float vy = RandomFloatBetween(-10, 10);
  const float sizeStart = RandomFloatBetween(0, 1);
  const float sizeEnd = RandomFloatBetween(0, 20);
  AddParticle(life, 100, kSparkGraphic, kSparkGraphic, px, py, vx, vy, 2, sizeStart, sizeEnd,
              131, 209, 212, 131, 209, 212, 0, 0, 255);
}

namespace {

bool FloatingTextDone(const FloatingText& t) { return t.Keep == 0 && t.CycleCount >= t.Cycles; }

}  // namespace

void AdvanceFloatingTexts(std::vector<FloatingText>& list, float dt) {
  for (FloatingText& t : list) {
    t.AlphaStep = t.FadeTime > 0 ? 255.0f / t.FadeTime : 255.0f;
    t.Alpha += t.AlphaStep * dt;
    if (t.Alpha >= 255) {
      t.Alpha = 0;
      ++t.CycleCount;
    }
  }
}

void DrawFloatingTexts(const std::vector<FloatingText>& list) {
  for (const FloatingText& t : list) {
    const int32_t alpha = Round(t.Alpha);
    if (t.Centred) {
      SetFontAlign(t.Font, 0.5f, 0.5f);
      if (t.BackingSprite != 0) SetSpriteOrigin(t.BackingSprite, 0.5f, 0.5f);
    }
    if (t.BackingSprite != 0) {
      SetSpriteSize(t.BackingSprite, static_cast<float>(t.SpriteWidth),
                    static_cast<float>(t.SpriteHeight));
      DrawSprite(t.BackingSprite, t.SpriteX, t.SpriteY, alpha);
    }
    DrawText(t.Font, t.X, t.Y, t.Text, alpha, t.Colour, t.Size, kUnsetFloat);
    if (t.Centred) {
      SetFontAlign(t.Font, 0, 0);
      if (t.BackingSprite != 0) SetSpriteOrigin(t.BackingSprite, 0, 0);
    }
    if (FloatingTextDone(t)) {
      SetFontAlign(t.Font, 0, 0);
      if (t.BackingSprite != 0) SetSpriteOrigin(t.BackingSprite, 0, 0);
    }
  }
}

void RetireFloatingTexts(std::vector<FloatingText>& list) {
  std::erase_if(list, FloatingTextDone);
}

int32_t AdvanceWinCountUps() {
  if (!SlotLines.Paylines.Empty()) {
    int32_t scratch = 0;
    return AdvanceCounterAnimations(scratch);
  }
  return AdvanceCounterAnimations(Game.ShownWin);
}

}  // namespace zv
