/*
 * Keeps the timed lists behind a win's show: sheet animations, fading texts and counts that feed
 * an amount step by step. The Add functions and StartCounterAnimation append entries to
 * SlotEffects. An animation's frame is derived from its start tick whenever it is drawn, while a
 * count moves only when AdvanceCounterAnimations is called. A count holds a pointer to its target,
 * so the target must outlive the entry. ClearWinState empties the animation lists but leaves
 * floating texts and queued counts in place.
 */
#include "slot/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/paylines.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

namespace {

int32_t ClockNow() { return static_cast<int32_t>(plat::Ticks()); }

// Differences of clock values wrap like the 32-bit tick itself.
int32_t TimeDiff(int32_t a, int32_t b) {
  // Unsigned subtraction is defined on overflow, where the signed one is not. Just after the wrap,
  // a = -2147483643 and b = 2147483643 give 10, so a plain signed comparison of the two ticks
  // would order them wrongly.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

void AddAnimation(std::vector<HighlightAnimation>& list, int32_t startTime, int32_t frameCount,
                  int32_t framesPerRow, int32_t msPerFrame, int32_t graphic, int32_t x,
                  int32_t y) {
  HighlightAnimation a;
  a.StartTime = startTime;
  a.FrameCount = frameCount;
  a.FramesPerRow = framesPerRow;
  a.StepX = ReelCellBox.Width;
  a.StepY = ReelCellBox.Height;
  a.MsPerFrame = msPerFrame;
  a.Graphic = graphic;
  a.X = x;
  a.Y = y;
  list.push_back(a);
}

}  // namespace

void AddSymbolAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                        int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y) {
  AddAnimation(SlotEffects.SymbolAnimations, startTime, frameCount, framesPerRow, msPerFrame, graphic, x, y);
}

void AddFeatureAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                         int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y) {
  AddAnimation(SlotEffects.FeatureAnimations, startTime, frameCount, framesPerRow, msPerFrame, graphic, x,
               y);
}

void AddRespinAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                        int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y) {
  AddAnimation(SlotEffects.RespinAnimations, startTime, frameCount, framesPerRow, msPerFrame, graphic, x, y);
}

int32_t AnimationFrame(const HighlightAnimation& a, int32_t now) {
  // A zero step or frame count would divide by zero below, so such an entry rests on frame 0.
  if (a.MsPerFrame <= 0 || a.FrameCount <= 0) return 0;
  // With 25 frames of 40 ms, 1100 ms after the start gives 1100 / 40 = 27 and 27 % 25 = frame 2. A
  // start still ahead of now leaves a negative remainder, which is moved up by one round: -100 ms
  // gives -2 and so frame 23.
  int32_t f = (TimeDiff(now, a.StartTime) / a.MsPerFrame) % a.FrameCount;
  return f < 0 ? f + a.FrameCount : f;
}

void AddFloatingText(std::vector<FloatingText>& list, int32_t font, int32_t x, int32_t y,
                     const std::string& text, int32_t colour, int32_t cycles, float startAlpha,
                     int32_t keep, float fadeTime, int32_t /*startTime*/, float size,
                     int32_t backingSprite, int32_t centred) {
  FloatingText t;
  t.X = static_cast<float>(x);
  t.Y = static_cast<float>(y);
  t.BackingSprite = backingSprite;
  t.Centred = centred;
  t.Text = text;
  t.Font = font;
  t.Cycles = cycles;
  t.FadeTime = fadeTime;
  // The alpha change per unit of fadeTime: 1.5 gives 170. A fade time of zero or less takes the
  // full 255 as its step instead of dividing.
  t.AlphaStep = fadeTime > 0 ? 255.0f / fadeTime : 255.0f;
  t.Keep = keep;
  t.Alpha = startAlpha;
  t.Colour = colour;
  t.Size = size;
  // The backing is measured once, from this text at this size, and is 300 wider and 100 higher
  // than the text. Changing Text or Size in the list later would not resize it.
  if (backingSprite != 0) {
    t.SpriteX = t.X;
    t.SpriteY = t.Y;
    t.SpriteWidth = static_cast<int32_t>(std::lround(GetTextWidth(font, text, size) + 300.0f));
    t.SpriteHeight = static_cast<int32_t>(std::lround(GetTextHeight(font, text, size) + 100.0f));
  }
  list.push_back(std::move(t));
}

void AddResultText(const std::string& text, int32_t backingSprite) {
  AddFloatingText(SlotEffects.FloatingTexts, 8, Game.ScreenWidth / 2, Game.ScreenHeight / 2, text, 0xFFFFFF,
                  1, 0.0f, 0, 1.5f, ClockNow(), 2.0f, backingSprite, 1);
}

void StartCounterAnimation(int32_t& target, int32_t amount, int32_t durationMs) {
  const int32_t now = ClockNow();
  CounterAnimation c;
  c.Duration = durationMs;
  c.Amount = static_cast<float>(amount);
  c.Target = &target;
  // Rest is the exact integer still owed to the target. Amount is only the float from which each
  // step's share is computed, so its rounding cannot change the total paid in.
  c.Rest = amount;
  c.EndTime = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(durationMs));
  for (const auto& other : SlotEffects.CounterAnimations)
    c.EndTime = static_cast<int32_t>(static_cast<uint32_t>(c.EndTime) +
                                     static_cast<uint32_t>(TimeDiff(other.EndTime, now)));
  SlotEffects.CounterAnimations.push_back(c);
}

void AddToCount(int32_t& target, int32_t amount) {
  for (auto& c : SlotEffects.CounterAnimations) {
    if (c.Target != &target) continue;
    // Both fields must rise. Halfway through a count of 1000, Rest is 500; adding 200 makes Amount
    // 1200 and Rest 700, and the next step at half time wants a rest of 600, so 100 of the raise
    // lands at once.
    c.Amount += static_cast<float>(amount);
    c.Rest += amount;
    return;
  }
  AddToAmount(target, amount);
}

int32_t RestCountingInto(const int32_t& target) {
  // Summed in 64 bits and clamped at the end, so several large counts cannot overflow on the way.
  int64_t rest = 0;
  for (const auto& c : SlotEffects.CounterAnimations)
    if (c.Target == &target) rest += c.Rest;
  return static_cast<int32_t>(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX));
}

int32_t AdvanceCounterAnimations(int32_t& restOut) {
  if (!SlotEffects.CounterAnimations.empty()) restOut = 0;
  int32_t running = 0;
  bool movedOne = false;
  for (auto it = SlotEffects.CounterAnimations.begin(); it != SlotEffects.CounterAnimations.end();) {
    const int32_t now = ClockNow();
    const int32_t left = TimeDiff(it->EndTime, now);
    // Time is up: the whole remainder goes in, which makes the steps add up to the full amount. At
    // exactly 0 left the entry stays for one more pass and still counts as running.
    if (left < 0) {
      AddToAmount(*it->Target, it->Rest);
      it = SlotEffects.CounterAnimations.erase(it);
      continue;
    }
    // Only the first unfinished count moves in a pass; those behind it keep their Rest but still
    // add it to restOut.
    if (!movedOne) {
      movedOne = true;
      // The rest shrinks linearly with the time left. Amount 1000, Duration 2000 and 500 ms left
      // give r = 250; if Rest was 400, the target gets 150 now.
      const int32_t r = it->Duration > 0
                            ? static_cast<int32_t>(std::lround(static_cast<double>(it->Amount) *
                                                               left / it->Duration))
                            : 0;
      AddToAmount(*it->Target, static_cast<int64_t>(it->Rest) - r);
      it->Rest = r;
    }
    restOut += it->Rest;
    running = 1;
    ++it;
  }
  return running;
}

void ClearWinState() {
  // Lines not yet priced would be thrown away with the list: price them into
  // the pending win first, as taking a win does.
  for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
  Game.Lines = 10;
  SlotLines.Paylines.Clear();
  SlotEffects.SymbolAnimations.clear();
  SlotEffects.FeatureAnimations.clear();
  SlotEffects.RespinAnimations.clear();
  if (Game.FunMode == 1) SlotSpin.WildPicks = 0;
  SlotEffects.WildOverlayAlpha = 0;
  // Outside paid play at level 2 or below the flags survive, so wilds already set stay on their
  // cells for the next spin.
  if (Game.GameMode == kPaidSpinsMode || Game.Level > 2)
    for (bool& flag : SlotLines.WildCellFlags) flag = false;
}

void DrawHighlightAnimation(const HighlightAnimation& a, int32_t width, int32_t height) {
  // The frame comes from the pass's FrameTime, not a fresh tick, so entries with the same start
  // and timing show the same frame. Frame 7 with 5 per row is cut at column 2, row 1.
  const int32_t f = AnimationFrame(a, FrameTime);
  const int32_t perRow = a.FramesPerRow > 0 ? a.FramesPerRow : 1;
  SetSpriteClip(a.Graphic, static_cast<float>((f % perRow) * a.StepX),
                static_cast<float>((f / perRow) * a.StepY), static_cast<float>(width),
                static_cast<float>(height));
  SetSpriteSize(a.Graphic, static_cast<float>(width), static_cast<float>(height));
  DrawSprite(a.Graphic, static_cast<float>(a.X - ReelWindowBox.OffsetX),
             static_cast<float>(a.Y - ReelWindowBox.OffsetY), 255);
}

}  // namespace zv
